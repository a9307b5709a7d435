// SPDX-License-Identifier: MIT
#include "Win32GdiDC.h"

#include <vector>

#include "printing/PageLayout.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

namespace {

// Draws report text on a GDI device context in a font fitted to the page height. The constructor
// tries fonts through FitFontSize, measuring each with GetTextMetrics, and leaves the chosen one
// selected for later output. The destructor undoes that selection, so the HDC must outlive this
// object.
HFONT ReportFont(int height) {
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       FIXED_PITCH | FF_MODERN, "Courier New");
}

}  // namespace

Win32GdiDC::Win32GdiDC(HDC dc, int printableHeight) : m_dc(dc) {
    // Leaving here keeps m_font null, which also tells the destructor that there is nothing to put
    // back.
    if (printableHeight <= 0 || page_layout::ChooseFontHeight(printableHeight) <= 0) {
        return;
    }
    // The size the report's pages choose, measured in the font the device really gives.
    const int height = page_layout::FitFontSize(printableHeight, [this](int size) {
        // Zeroed metrics are the answer when the trial font cannot be made.
        TEXTMETRIC metrics{};
        if (HFONT trial = ReportFont(size)) {
            HGDIOBJ previous = SelectObject(m_dc, trial);
            GetTextMetrics(&metrics);
            // GDI objects must not be deleted while selected, so the previous font goes back
            // first.
            SelectObject(m_dc, previous);
            DeleteObject(trial);
        }
        return metrics;
    });
    m_font = ReportFont(height);
    if (m_font != nullptr) {
        m_previousFont = SelectObject(m_dc, m_font);
    }
}

Win32GdiDC::~Win32GdiDC() {
    if (m_font != nullptr) {
        SelectObject(m_dc, static_cast<HGDIOBJ>(m_previousFont));
        DeleteObject(m_font);
    }
}

bool Win32GdiDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    TEXTMETRICA system{};
    // On failure the caller's structure is left unchanged.
    if (metrics == nullptr || !GetTextMetricsA(m_dc, &system)) {
        return false;
    }
    metrics->tmHeight = system.tmHeight;
    metrics->tmAscent = system.tmAscent;
    metrics->tmDescent = system.tmDescent;
    metrics->tmInternalLeading = system.tmInternalLeading;
    metrics->tmExternalLeading = system.tmExternalLeading;
    metrics->tmAveCharWidth = system.tmAveCharWidth;
    metrics->tmMaxCharWidth = system.tmMaxCharWidth;
    return true;
}

CSize Win32GdiDC::TabbedTextOut(int x, int y, const char* text, int count, int tabPositions,
                                const int* tabStops, int tabOrigin) {
    // The system's stops are INTs, which the project's ints are.
    std::vector<INT> stops(
        tabStops != nullptr && tabPositions > 0 ? tabStops : nullptr,
        tabStops != nullptr && tabPositions > 0 ? tabStops + tabPositions : nullptr);
    const LONG extent = TabbedTextOutA(m_dc, x, y, text, count, static_cast<int>(stops.size()),
                                       stops.empty() ? nullptr : stops.data(), tabOrigin);
    // The result packs the height above the width in 16 bits each: 0x00140190 is 400 wide and 20
    // high.
    return CSize{LOWORD(extent), HIWORD(extent)};
}
