// SPDX-License-Identifier: MIT
// The page arithmetic: the page count, the pitch, the place of box lines and slots, the
// print markers, and the font height at which a page fits the paper.
#include <gtest/gtest.h>

#include "platform/print/PdfDevice.h"
#include "printing/PageLayout.h"
#include "printing/ReportPrinter.h"

namespace {

using namespace page_layout;

// Pins the arithmetic that places a report on paper, without drawing anything. Tables drive the
// page count and the font height, while two loops check over a range of inputs that no line is
// lost and that the chosen height is the largest that fits. The fixed numbers belong together: a
// height of 60 gives the pitch 70 that the slot positions are built on.
struct CountCase {
    int lines;
    int pages;
};

class PageCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(PageCountTest, FiftyLinesAPageOverAllLines) {
    EXPECT_EQ(ReportPageCount(GetParam().lines), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Lines, PageCountTest,
                         ::testing::Values(CountCase{0, 1}, CountCase{1, 1}, CountCase{4, 1},
                                           CountCase{49, 1}, CountCase{50, 1}, CountCase{51, 2},
                                           CountCase{52, 2}, CountCase{65, 2}, CountCase{100, 2},
                                           CountCase{101, 3}, CountCase{16383, 328}));

TEST(PageLayoutTest, EveryLineFromLineTwoOnIsOnAPage) {
    for (int lines = 1; lines <= 400; ++lines) {
        // Box lines count from 0, so the last one is lines - 1. For 101 lines there are 3 pages,
        // and the third reaches 102 + 50 - 1 = 151.
        const long long last =
            FirstBoxLine(static_cast<unsigned>(ReportPageCount(lines))) + kReportLinesPerPage - 1;
        EXPECT_GE(last, lines - 1) << lines << " lines";
    }
}

TEST(PageLayoutTest, PlacesOfLinesAndSlots) {
    EXPECT_EQ(FirstBoxLine(1), 2);
    EXPECT_EQ(FirstBoxLine(2), 52);
    EXPECT_EQ(FirstBoxLine(10), 452);
    EXPECT_EQ(SlotY(0, 70), 3);
    EXPECT_EQ(SlotY(53, 70), 3713);
    TEXTMETRIC metrics;
    metrics.tmHeight = 60;
    // 60 + 60 / 6 = 70, in whole numbers.
    EXPECT_EQ(LinePitch(metrics), 70);
    EXPECT_EQ(PageBottom(metrics), 3713 + 60);
}

TEST(PageLayoutTest, MarkersAreExactSubstrings) {
    EXPECT_TRUE(IsPrintedLine("c:\\a.c"));
    EXPECT_TRUE(IsPrintedLine("xTotalx"));
    EXPECT_FALSE(IsPrintedLine("total"));
    EXPECT_FALSE(IsPrintedLine("c:/a.c"));
    EXPECT_FALSE(IsPrintedLine(""));
}

struct FitCase {
    int printableHeight;
    int lineHeight;
};

class FontHeightTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FontHeightTest, LargestHeightAtWhichAllSlotsFit) {
    EXPECT_EQ(ChooseFontHeight(GetParam().printableHeight), GetParam().lineHeight);
}

// At 57 units a height of 1 just fits, as its pitch is 1 + 1 / 6 = 1 and the page ends at 3 + 53 +
// 1. Below that the answer is 0, also for a negative height.
INSTANTIATE_TEST_SUITE_P(Heights, FontHeightTest,
                         ::testing::Values(FitCase{3773, 60},  // 3 + 53 * 70 + 60: H = 60 just fits
                                           FitCase{3772, 59}, FitCase{57, 1}, FitCase{56, 0},
                                           FitCase{0, 0}, FitCase{-5, 0},
                                           FitCase{CPdfDevice::kPrintableHeight, 122}));

TEST(PageLayoutTest, ChosenHeightFitsAndTheNextDoesNot) {
    // Starts at 57, the least height that gives a font of at least 1.
    for (int printable = 57; printable < 20000; printable += 37) {
        TEXTMETRIC metrics;
        metrics.tmHeight = ChooseFontHeight(printable);
        EXPECT_LE(PageBottom(metrics), printable);
        ++metrics.tmHeight;
        EXPECT_GT(PageBottom(metrics), printable);
    }
}

}  // namespace
