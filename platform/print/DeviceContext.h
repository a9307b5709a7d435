// SPDX-License-Identifier: MIT
// CDC: the device context that a page is laid out on: the metrics of its current font and
// tabbed text output, both in device units (one unit one dot, x to the right, y downwards,
// (0, 0) the top-left corner of the printable area). Choosing the font, starting and ending
// pages and the drawing itself are left to the device behind it.
#pragma once

struct TEXTMETRIC {
    int tmHeight = 0;  // tmAscent + tmDescent
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
};

struct CSize {
    int cx = 0;
    int cy = 0;
};

class CDC {
  public:
    virtual ~CDC() = default;

    // The metrics of the current font. False when the device has none to give.
    virtual bool GetTextMetrics(TEXTMETRIC* metrics) const = 0;

    // Draws `count` characters of `text` with the top-left corner of the first at (x, y).
    // Each TAB advances to the next of the `tabPositions` stops in `tabStops`, counted from
    // `tabOrigin`; past the last stop, by the rule of TabbedText.h. The extent drawn.
    virtual CSize TabbedTextOut(int x, int y, const char* text, int count, int tabPositions,
                                const int* tabStops, int tabOrigin) = 0;
};
