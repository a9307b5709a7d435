// SPDX-License-Identifier: MIT
#include "QtPrintHost.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>

#include "backends/qt/QtPreviewDialog.h"
#include "backends/qt/QtPrinterDC.h"
#include "backends/qt/QtText.h"
#include "platform/commands/CommandIds.h"
#include "platform/commands/CommandQueue.h"
#include "platform/framework/Document.h"

QtPrintHost::QtPrintHost(QWidget* parent, PreviewPages previewPages)
    : m_parent(parent),
      m_previewPages(std::move(previewPages)),
      m_printDialog([parent](QPrinter& printer, unsigned minPage, unsigned maxPage) {
          QPrintDialog dialog(&printer, parent);
          dialog.setMinMax(static_cast<int>(minPage), static_cast<int>(maxPage));
          dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
          return dialog.exec() == QDialog::Accepted;
      }),
      m_printer(QPrinter::HighResolution) {}

bool QtPrintHost::DoPreparePrinting(CPrintInfo& info, bool preview) {
    m_fromPage = info.GetMinPage();
    m_toPage = info.GetMaxPage();
    if (preview) {
        return m_printer.isValid();  // the default printer, no dialog
    }
    if (!m_printDialog(m_printer, info.GetMinPage(), info.GetMaxPage())) {
        return false;
    }
    if (m_printer.printRange() == QPrinter::PageRange) {
        m_fromPage = static_cast<unsigned>(std::max(m_printer.fromPage(), 1));
        m_toPage = static_cast<unsigned>(std::max(m_printer.toPage(), m_printer.fromPage()));
    }
    return true;
}

void QtPrintHost::NameJob(CFormView& view, QPrinter& printer) {
    // The job, and a PDF printed from here, are named after the document's title; the print
    // dialog suggests a file of that name for printing to a file.
    if (const CDocument* document = view.GetDocument()) {
        printer.setDocName(ToQt(document->GetTitle()));
    }
}

void QtPrintHost::RenderPages(CFormView& view, CPrintInfo& info, QPrinter& printer, unsigned from,
                              unsigned to) {
    NameJob(view, printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    const int printableHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    QtPrinterDC dc(painter, printableHeight);
    view.OnBeginPrinting(&dc, &info);
    to = std::min(to, info.GetMaxPage());
    for (unsigned page = std::max(from, info.GetMinPage()); page <= to; ++page) {
        if (page != std::max(from, info.GetMinPage())) {
            printer.newPage();
        }
        info.m_nCurPage = page;
        view.OnPrint(&dc, &info);
    }
    view.OnEndPrinting(&dc, &info);
    painter.end();
}

void QtPrintHost::Print(CFormView& view, bool preview) {
    CPrintInfo info;
    NameJob(view, m_printer);  // before the print dialog, which shows the name
    if (!view.OnPreparePrinting(&info)) {
        return;  // cancelled, or no printer
    }
    if (!preview) {
        RenderPages(view, info, m_printer, m_fromPage, m_toPage);
        return;
    }
    const int pages = m_previewPages.get ? m_previewPages.get() : 0;
    QtPreviewDialog dialog(
        m_printer, info.GetMaxPage(), pages,
        [&](QPrinter* printer, unsigned from, unsigned to) {
            CPrintInfo shown = info;
            RenderPages(view, shown, *printer, from, to);
        },
        m_parent);
    dialog.exec();
    // The framework keeps the preview's last choice of one or two pages.
    if (m_previewPages.set) {
        m_previewPages.set(dialog.pagesShown());
    }
    if (dialog.printRequested()) {
        CCommandQueue::Process().Post(ID_FILE_PRINT);
    }
}

void QtPrintHost::PrintSetup() {
    QPageSetupDialog dialog(&m_printer, m_parent);
    dialog.exec();
}
