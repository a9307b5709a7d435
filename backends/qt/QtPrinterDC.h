// SPDX-License-Identifier: MIT
// QtPrinterDC: a device context over a QPainter on a printer (or a preview of one), in the
// printer's device units. Its current font is a fixed-pitch font at the size the report's
// pages choose for the printable height (page_layout::FitFontSize); TABs follow the shared
// tab rule.
#pragma once

#include <QFont>
#include <QPainter>

#include "platform/print/DeviceContext.h"

class QtPrinterDC : public CDC {
  public:
    // `printableHeight` in device units: the font is chosen to fit it.
    QtPrinterDC(QPainter& painter, int printableHeight);

    bool GetTextMetrics(TEXTMETRIC* metrics) const override;
    CSize TabbedTextOut(int x, int y, const char* text, int count, int tabPositions,
                        const int* tabStops, int tabOrigin) override;

    const QFont& font() const { return m_font; }

  private:
    QPainter& m_painter;
    QFont m_font;
};
