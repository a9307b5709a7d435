// SPDX-License-Identifier: MIT
// Win32GdiDC: a device context over a GDI device context (a printer's, or an enhanced
// metafile's that records one): the metrics of its current font and the system's own
// TabbedTextOut, in its device units; a TAB past the last stop goes to the next multiple of
// eight average character widths, as the system's tabbed output does it. Given the
// printable height, it draws in a fixed-pitch font at the size the report's pages choose
// (page_layout::FitFontSize: a printer's default font would leave the last rows off the
// paper), and puts the device's own font back when it goes.
#pragma once

#include "backends/win32/Win32Handles.h"
#include "platform/print/DeviceContext.h"

class Win32GdiDC : public CDC {
  public:
    // `printableHeight` in device units; 0 keeps the device's current font.
    explicit Win32GdiDC(HDC dc, int printableHeight = 0);
    ~Win32GdiDC() override;
    Win32GdiDC(const Win32GdiDC&) = delete;
    Win32GdiDC& operator=(const Win32GdiDC&) = delete;

    bool GetTextMetrics(TEXTMETRIC* metrics) const override;
    CSize TabbedTextOut(int x, int y, const char* text, int count, int tabPositions,
                        const int* tabStops, int tabOrigin) override;

    HDC hdc() const { return m_dc; }

  private:
    HDC m_dc;
    HFONT m_font = nullptr;
    void* m_previousFont = nullptr;
};
