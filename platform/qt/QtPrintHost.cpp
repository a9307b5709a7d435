/*
 * Drives a view through a print job, on paper or in a preview window. DoPreparePrinting settles
 * the printer and leaves the page range in m_fromPage and m_toPage, which Print then uses for a
 * direct job, so it has to run first. The preview ignores that range and draws all the view's
 * pages whenever the dialog asks for a repaint. Both ways end in RenderPages, which brackets the
 * page loop with the view's begin and end calls.
 */
#include "QtPrintHost.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include "platform/framework/Document.h"
#include "platform/qt/QtPrinterDC.h"
#include "platform/qt/QtText.h"

QtPrintHost::QtPrintHost(QWidget* parent, std::function<int()> previewPages)
    : m_parent(parent),
      m_previewPages(std::move(previewPages)),
      m_printer(QPrinter::HighResolution) {}

bool QtPrintHost::DoPreparePrinting(CPrintInfo& info, bool preview) {
    m_fromPage = info.GetMinPage();
    m_toPage = info.GetMaxPage();
    if (preview) {
        return m_printer.isValid();  // the default printer, no dialog
    }
    QPrintDialog dialog(&m_printer, m_parent);
    dialog.setMinMax(static_cast<int>(info.GetMinPage()), static_cast<int>(info.GetMaxPage()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // The range fields already hold the view's limits; they change only if the user chose a page
    // range. Qt numbers pages from 1 and gives 0 for an unset end, hence the lower bounds.
    if (m_printer.printRange() == QPrinter::PageRange) {
        m_fromPage = static_cast<unsigned>(std::max(m_printer.fromPage(), 1));
        m_toPage = static_cast<unsigned>(std::max(m_printer.toPage(), m_printer.fromPage()));
    }
    return true;
}

void QtPrintHost::RenderPages(CFormView& view, CPrintInfo& info, QPrinter& printer, unsigned from,
                              unsigned to) {
    // The job, and a PDF printed from here, are named after the document's title.
    if (const CDocument* document = view.GetDocument()) {
        printer.setDocName(ToQt(document->GetTitle()));
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    const int printableHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    QtPrinterDC dc(painter, printableHeight);
    view.OnBeginPrinting(&dc, &info);
    // The limit is read again after OnBeginPrinting, where a view can still shorten the job. With
    // `to` at 9 and a maximum of now 4, pages stop at 4.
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
    if (!view.OnPreparePrinting(&info)) {
        return;  // cancelled, or no printer
    }
    if (!preview) {
        RenderPages(view, info, m_printer, m_fromPage, m_toPage);
        return;
    }
    QPrintPreviewDialog dialog(&m_printer, m_parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* printer) {
        // Each repaint starts from a fresh copy, because rendering changes the current page and
        // the view may alter the rest.
        CPrintInfo pages = info;
        RenderPages(view, pages, *printer, pages.GetMinPage(), pages.GetMaxPage());
    });
    if (auto* widget = dialog.findChild<QPrintPreviewWidget*>()) {
        const int pages = m_previewPages ? m_previewPages() : 0;
        if (pages == 1) {
            widget->setViewMode(QPrintPreviewWidget::SinglePageView);
        } else if (pages == 2) {
            widget->setViewMode(QPrintPreviewWidget::FacingPagesView);
        } else if (pages > 2) {
            widget->setViewMode(QPrintPreviewWidget::AllPagesView);
        }
    }
    dialog.exec();
}

void QtPrintHost::PrintSetup() {
    QPageSetupDialog dialog(&m_printer, m_parent);
    dialog.exec();
}
