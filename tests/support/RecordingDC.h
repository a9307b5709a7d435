// SPDX-License-Identifier: MIT
// CRecordingDC: a device context for tests. It reports the metrics it was given, draws in a
// fixed-pitch font of their average character width, and writes down every TabbedTextOut
// call with the runs of text it placed between the TABs, so that a test can read a page
// slot by slot. It draws nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/print/DeviceContext.h"

class CRecordingDC : public CDC {
  public:
    struct Run {
        int x = 0;
        std::string text;
    };
    struct TextOut {
        int x = 0;
        int y = 0;
        std::string text;  // the `count` characters passed
        std::vector<int> tabStops;
        int tabOrigin = 0;
        std::vector<Run> runs;  // where each run between TABs went
    };

    CRecordingDC();
    explicit CRecordingDC(const TEXTMETRIC& metrics) : m_metrics(metrics) {}

    bool GetTextMetrics(TEXTMETRIC* metrics) const override;
    CSize TabbedTextOut(int x, int y, const char* text, int count, int tabPositions,
                        const int* tabStops, int tabOrigin) override;

    void SetMetrics(const TEXTMETRIC& metrics) { m_metrics = metrics; }
    const std::vector<TextOut>& calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

  private:
    TEXTMETRIC m_metrics;
    std::vector<TextOut> m_calls;
};
