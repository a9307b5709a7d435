// SPDX-License-Identifier: MIT
#include "QtPrinterTarget.h"

#include <QPrinter>

#include "backends/qt/QtText.h"

// Turns a QPrinter into the pages of one document. StartDoc() opens the painter and builds the
// device context on it, StartPage() breaks pages, and EndDoc() closes both. Device() dereferences
// m_dc, so it may be called only between a successful StartDoc() and EndDoc().
QtPrinterTarget::QtPrinterTarget(QPrinter& printer) : m_printer(printer) {}

QtPrinterTarget::~QtPrinterTarget() {
    if (m_painter.isActive()) {
        EndDoc();
    }
}

bool QtPrinterTarget::StartDoc(const std::string& name) {
    // The job, and a PDF printed from here, are named after the document.
    m_printer.setDocName(ToQt(name));
    if (!m_painter.begin(&m_printer)) {
        return false;
    }
    const int printableHeight =
        m_printer.pageLayout().paintRectPixels(m_printer.resolution()).height();
    m_dc = std::make_unique<QtPrinterDC>(m_painter, printableHeight);
    m_firstPage = true;
    return true;
}

bool QtPrinterTarget::StartPage() {
    // Beginning the painter has already opened the first sheet; a newPage() here would leave it
    // blank.
    if (m_firstPage) {
        m_firstPage = false;
        return true;
    }
    return m_printer.newPage();
}

void QtPrinterTarget::EndDoc() {
    // The device context refers to m_painter, so it goes before the painter is ended.
    m_dc.reset();
    m_painter.end();
}
