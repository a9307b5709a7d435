/*
 * Carries out the device context's text calls on the GDI handle m_dc, converting between the
 * project's types and the system's. Metrics are copied field by field, and tab stops are passed as
 * an INT array.
 */
#include "Win32GdiDC.h"

#include <vector>

// After every header of the project (see Win32Api.h).
#include "platform/win32/Win32Api.h"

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
    // Without usable stops the vector is empty, and a count of 0 with a null pointer selects the
    // system's default tab spacing.
    const LONG extent = TabbedTextOutA(m_dc, x, y, text, count, static_cast<int>(stops.size()),
                                       stops.empty() ? nullptr : stops.data(), tabOrigin);
    return CSize{LOWORD(extent), HIWORD(extent)};
}
