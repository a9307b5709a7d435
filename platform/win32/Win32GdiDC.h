// Win32GdiDC: a device context over a GDI device context (a printer's, or an enhanced
// metafile's that records one): the metrics of its current font and the system's own
// TabbedTextOut, in its device units. It selects no font: a page is drawn in the device's
// default font, and a TAB past the last stop goes to the next multiple of eight average
// character widths, as the system's tabbed output does it.
#pragma once

#include "platform/print/DeviceContext.h"
#include "platform/win32/Win32Handles.h"

class Win32GdiDC : public CDC {
  public:
    explicit Win32GdiDC(HDC dc) : m_dc(dc) {}

    bool GetTextMetrics(TEXTMETRIC* metrics) const override;
    CSize TabbedTextOut(int x, int y, const char* text, int count, int tabPositions,
                        const int* tabStops, int tabOrigin) override;

    HDC hdc() const { return m_dc; }

  private:
    HDC m_dc;
};
