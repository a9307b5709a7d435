// SPDX-License-Identifier: MIT
#include "QtPrintHost.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <algorithm>

#include "backends/qt/QtPreviewDialog.h"
#include "backends/qt/QtPrinterTarget.h"
#include "backends/qt/QtText.h"
#include "platform/print/PrintInfo.h"

// Supplies the dialogs and the single QPrinter shared by printing, preview and page setup, so
// settings made in one are seen by the others. ChoosePrinter() prepares the printer and the page
// range, OpenPrinter() wraps the same printer in a target, and RunPreview() blocks until the
// preview window closes. The print dialog is held as a function, so SetPrintDialog() can replace
// the window with another way of answering.
QtPrintHost::QtPrintHost(QWidget* parent, PreviewPages previewPages)
    : CPrintHostBase(std::move(previewPages)),
      m_parent(parent),
      m_printDialog([parent](QPrinter& printer, unsigned minPage, unsigned maxPage) {
          QPrintDialog dialog(&printer, parent);
          dialog.setMinMax(static_cast<int>(minPage), static_cast<int>(maxPage));
          dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
          return dialog.exec() == QDialog::Accepted;
      }),
      m_printer(QPrinter::HighResolution) {}

bool QtPrintHost::ChoosePrinter(CPrintInfo& info, bool preview, const std::string& jobName,
                                unsigned& from, unsigned& to) {
    // The print dialog suggests a file of the job's name for printing to a file.
    m_printer.setDocName(ToQt(jobName));
    if (preview) {
        return m_printer.isValid();  // the default printer, no dialog
    }
    if (!m_printDialog(m_printer, info.GetMinPage(), info.GetMaxPage())) {
        return false;
    }
    // The caller's from and to are overwritten only when the user picked a range; otherwise they
    // stand. A last page before the first is raised to it, so 5 to 3 becomes 5 to 5.
    if (m_printer.printRange() == QPrinter::PageRange) {
        from = static_cast<unsigned>(std::max(m_printer.fromPage(), 1));
        to = static_cast<unsigned>(std::max(m_printer.toPage(), m_printer.fromPage()));
    }
    return true;
}

std::unique_ptr<PrintTarget> QtPrintHost::OpenPrinter() {
    return std::make_unique<QtPrinterTarget>(m_printer);
}

void QtPrintHost::RunPreview(CPreviewPager& pager, const RenderPages& render) {
    QtPreviewDialog dialog(m_printer, pager, render, m_parent);
    dialog.exec();
}

void QtPrintHost::PrintSetup() {
    QPageSetupDialog dialog(&m_printer, m_parent);
    dialog.exec();
}
