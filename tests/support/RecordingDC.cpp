// SPDX-License-Identifier: MIT
#include "RecordingDC.h"

#include "platform/print/TabbedText.h"

CRecordingDC::CRecordingDC() {
    // A printer-like font: 60 units high with 10 of internal leading, 30 units a character.
    m_metrics.tmHeight = 60;
    // Ascent and descent must add up to tmHeight: 48 + 12 = 60.
    m_metrics.tmAscent = 48;
    m_metrics.tmDescent = 12;
    m_metrics.tmInternalLeading = 10;
    m_metrics.tmExternalLeading = 0;
    m_metrics.tmAveCharWidth = 30;
    m_metrics.tmMaxCharWidth = 30;
}

bool CRecordingDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    *metrics = m_metrics;
    return true;
}

CSize CRecordingDC::TabbedTextOut(int x, int y, const char* text, int count, int tabPositions,
                                  const int* tabStops, int tabOrigin) {
    TextOut call;
    call.x = x;
    call.y = y;
    // A negative count would turn into a huge size in the cast, so zero or less records an empty
    // text.
    call.text.assign(text, count > 0 ? static_cast<std::size_t>(count) : 0);
    if (tabStops != nullptr && tabPositions > 0) {
        call.tabStops.assign(tabStops, tabStops + tabPositions);
    }
    call.tabOrigin = tabOrigin;
    const int width = m_metrics.tmAveCharWidth;
    // Every character measures tmAveCharWidth, so with the default metrics a run of 5 is 150 units
    // wide. The second callback fills call.runs through a reference, so the layout has to come
    // before call is moved into m_calls.
    const int end = LayOutTabbedText(
        x, text, count, tabPositions, tabStops, tabOrigin, width,
        [width](const char*, int length) { return length * width; },
        [&call](int runX, const char* run, int length) {
            call.runs.push_back({runX, std::string(run, static_cast<std::size_t>(length))});
        });
    m_calls.push_back(std::move(call));
    return {end - x, m_metrics.tmHeight};
}
