// SPDX-License-Identifier: MIT
// The tab rule that every device context shares: the given stops first, then a grid of
// eight average character widths from the tab origin.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/print/TabbedText.h"
#include "tests/support/RecordingDC.h"

namespace {

constexpr int kStops[10] = {4, 8, 12, 16, 20, 24, 28, 32, 36, 40};

struct TabCase {
    int x;
    int tabPositions;  // of kStops, or with `single` as the one stop
    int single;
    int origin;
    int aveCharWidth;
    int expected;
};

class NextTabTest : public ::testing::TestWithParam<TabCase> {};

TEST_P(NextTabTest, TabMovesToTheNextStop) {
    const TabCase& c = GetParam();
    const int* stops = c.single != 0 ? &c.single : (c.tabPositions > 0 ? kStops : nullptr);
    EXPECT_EQ(NextTabX(c.x, c.tabPositions, stops, c.origin, c.aveCharWidth), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, NextTabTest,
    ::testing::Values(
        // Within the ten stops: the first stop right of the pen.
        TabCase{0, 10, 0, 0, 30, 4}, TabCase{3, 10, 0, 0, 30, 4}, TabCase{4, 10, 0, 0, 30, 8},
        TabCase{20, 10, 0, 0, 30, 24}, TabCase{39, 10, 0, 0, 30, 40},
        // Past the last stop: the next multiple of 8 x 30 units from the origin.
        TabCase{40, 10, 0, 0, 30, 240}, TabCase{41, 10, 0, 0, 30, 240},
        TabCase{239, 10, 0, 0, 30, 240}, TabCase{240, 10, 0, 0, 30, 480},
        TabCase{5000, 10, 0, 0, 60, 5280},
        // The stops and the grid count from the origin.
        TabCase{50, 10, 0, 100, 30, 104}, TabCase{140, 10, 0, 100, 30, 340},
        TabCase{-10, 10, 0, 100, 30, 104},
        // No stops: the grid alone; one stop: TABs that many units apart.
        TabCase{0, 0, 0, 0, 30, 240}, TabCase{-10, 0, 0, 0, 30, 0},
        TabCase{-250, 0, 0, 0, 30, -240}, TabCase{150, 1, 100, 0, 30, 200},
        TabCase{200, 1, 100, 0, 30, 300},
        // A font that reports no width still moves the pen.
        TabCase{40, 10, 0, 0, 0, 48}));

TEST(TabbedTextTest, RunsBetweenTabsAndTheEnd) {
    struct Placed {
        int x;
        std::string run;
        bool operator==(const Placed&) const = default;
    };
    const std::string text = "ab\t\tcdef\t";
    std::vector<Placed> placed;
    const int end = LayOutTabbedText(
        20, text.data(), static_cast<int>(text.size()), 10, kStops, 0, 10,
        [](const char*, int length) { return length * 10; },
        [&](int x, const char* run, int length) {
            placed.push_back({x, std::string(run, static_cast<std::size_t>(length))});
        });
    // "ab" ends at 40, past the last stop: 80, then 160; "cdef" ends at 200: 240.
    EXPECT_EQ(placed, (std::vector<Placed>{{20, "ab"}, {160, "cdef"}}));
    EXPECT_EQ(end, 240);
}

TEST(TabbedTextTest, RecordingContextPlacesRunsAndReportsTheExtent) {
    TEXTMETRIC metrics;
    metrics.tmHeight = 60;
    metrics.tmAveCharWidth = 30;
    CRecordingDC dc(metrics);
    const std::string text = "\tx\t12";
    const CSize extent =
        dc.TabbedTextOut(20, 3, text.data(), static_cast<int>(text.size()), 10, kStops, 0);
    ASSERT_EQ(dc.calls().size(), 1u);
    const auto& runs = dc.calls()[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].x, 24);  // a TAB at x = 20 still has stops ahead of it
    EXPECT_EQ(runs[0].text, "x");
    EXPECT_EQ(runs[1].x, 240);  // "x" ends at 54, past the last stop
    EXPECT_EQ(runs[1].text, "12");
    EXPECT_EQ(extent.cx, 240 + 60 - 20);
    EXPECT_EQ(extent.cy, 60);
}

}  // namespace
