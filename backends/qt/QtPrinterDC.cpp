// SPDX-License-Identifier: MIT
#include "QtPrinterDC.h"

#include <QFontMetrics>

#include "backends/qt/QtText.h"
#include "platform/print/TabbedText.h"
#include "printing/PageLayout.h"

namespace {

TEXTMETRIC Metrics(const QFont& font, QPaintDevice* device) {
    const QFontMetrics fm(font, device);
    TEXTMETRIC tm;
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = fm.ascent() + fm.descent();
    tm.tmExternalLeading = std::max(0, fm.leading());
    tm.tmAveCharWidth = fm.averageCharWidth();
    tm.tmMaxCharWidth = fm.maxWidth();
    return tm;
}

}  // namespace

QtPrinterDC::QtPrinterDC(QPainter& painter, int printableHeight) : m_painter(painter) {
    // Our choice of font: fixed pitch, at the size the report's pages choose (all 54 slots
    // on the printable height, so that no row of a page falls off the paper).
    m_font = QFont(QStringLiteral("Monospace"));
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    const int size = page_layout::FitFontSize(printableHeight, [this](int pixels) {
        m_font.setPixelSize(pixels);
        return Metrics(m_font, m_painter.device());
    });
    m_font.setPixelSize(size);
    m_painter.setFont(m_font);
    m_painter.setPen(Qt::black);
}

bool QtPrinterDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    if (metrics == nullptr) {
        return false;
    }
    *metrics = Metrics(m_font, m_painter.device());
    return true;
}

CSize QtPrinterDC::TabbedTextOut(int x, int y, const char* text, int count, int tabPositions,
                                 const int* tabStops, int tabOrigin) {
    const QFontMetrics fm(m_font, m_painter.device());
    const int ascent = fm.ascent();
    const int end = LayOutTabbedText(
        x, text, count, tabPositions, tabStops, tabOrigin, fm.averageCharWidth(),
        [&fm](const char* run, int length) {
            return fm.horizontalAdvance(
                ToQt(std::string_view(run, static_cast<std::size_t>(length))));
        },
        [this, y, ascent](int runX, const char* run, int length) {
            // The top-left corner of the text at (x, y): the baseline lies one ascent lower.
            m_painter.drawText(runX, y + ascent,
                               ToQt(std::string_view(run, static_cast<std::size_t>(length))));
        });
    return CSize{end - x, fm.height()};
}
