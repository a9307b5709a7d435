// SPDX-License-Identifier: MIT
// The printed page over a recording device context: which box line goes in which slot, and
// what is drawn there.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "engine/Report.h"
#include "platform/files/LineBuffer.h"

namespace {

using ReportPageTest = PageFixture;

TEST_F(ReportPageTest, EmptyBoxIsOnePageOfTwoHeadingLines) {
    SetReport("");
    CPrintInfo info;
    PrepareReportPrinting(info, m_results);
    EXPECT_EQ(info.GetMaxPage(), 1u);
    EXPECT_EQ(info.GetMinPage(), 1u);
    EXPECT_EQ(PrintPage(1), Headings(1));
    EXPECT_TRUE(m_box.fetched.empty());  // line 0 is the only line, and no page shows it
}

TEST_F(ReportPageTest, UnboundBoxIsOnePageOfTwoHeadingLines) {
    CEdit unbound;
    CPrintInfo info;
    PrepareReportPrinting(info, unbound);
    EXPECT_EQ(info.GetMaxPage(), 1u);
    info.m_nCurPage = 1;
    PrintReportPage(m_dc, info, unbound, "Kelmor");
    EXPECT_EQ(Slots(), Headings(1));
}

TEST_F(ReportPageTest, EmptyReportPrintsItsTotalRowInTheFirstReportSlot) {
    SetReport(std::string(report::kEmptyReport));
    CPrintInfo info;
    PrepareReportPrinting(info, m_results);
    EXPECT_EQ(info.GetMaxPage(), 1u);
    PageSlots expected = Headings(1);
    expected[4] = "0\t0\t0\t\tTotal";
    EXPECT_EQ(PrintPage(1), expected);
    EXPECT_EQ(m_box.fetched, (std::vector<int>{2, 3}));  // L = 4: the page ends at line 4
}

TEST_F(ReportPageTest, ThreeFilesWithOneOpenFailure) {
    const std::string text = RunReport(3, {2});
    SetReport(text);
    PageSlots expected = Headings(1);
    expected[4] = RowText(1);
    expected[5] = "File Open Failed\t" + RowPath(2);
    expected[6] = RowText(3);
    // slot 7: the blank line before the total row
    expected[8] = TotalRow(text);
    // slot 9: the empty line after the final CR LF; then the page ends
    EXPECT_EQ(PrintPage(1), expected);
    EXPECT_EQ(m_box.fetched, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(m_box.lineCountCalls, 1);
}

TEST_F(ReportPageTest, SixtyFilesMakeTwoPages) {
    const std::string text = RunReport(60);
    SetReport(text);
    CPrintInfo info;
    PrepareReportPrinting(info, m_results);
    ASSERT_EQ(info.GetMaxPage(), 2u);  // L = 65

    PageSlots first = Headings(1);
    for (int row = 1; row <= 50; ++row) {
        first[3 + row] = RowText(row);
    }
    EXPECT_EQ(PrintPage(1), first);
    EXPECT_EQ(m_dc.calls().back().y, 3 + 53 * 70);  // the last slot of a full page

    PageSlots second = Headings(2);
    for (int row = 51; row <= 60; ++row) {
        second[row - 47] = RowText(row);  // row 51 (box line 52) in slot 4
    }
    second[15] = TotalRow(text);  // after the empty slot 14
    EXPECT_EQ(PrintPage(2), second);
}

TEST_F(ReportPageTest, PageTwoAloneIsPageTwoOfAFullPrint) {
    SetReport(RunReport(120, {7, 77}));
    std::vector<std::vector<CRecordingDC::TextOut>> full;
    for (unsigned page = 1; page <= 3; ++page) {
        PrintPage(page);
        full.push_back(m_dc.calls());
    }
    // Whatever an earlier command left in the line buffer does not show through.
    std::memset(g_szLineBuffer, 'x', kLineBufferBytes);
    PrintPage(2);
    const std::vector<CRecordingDC::TextOut>& alone = m_dc.calls();
    ASSERT_EQ(alone.size(), full[1].size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(alone[i].y, full[1][i].y);
        EXPECT_EQ(alone[i].text, full[1][i].text);
    }
}

TEST_F(ReportPageTest, LongLinePrintsItsFirst2047Characters) {
    std::string path = "c:\\";
    while (path.size() < 3000) {
        path += "deep\\";
    }
    path.resize(3000);
    // A second long line whose "Total" lies beyond the characters fetched.
    const std::string late = std::string(2045, 'y') + "Total";
    SetReport(std::string(report::kHeader) + path + "\r\n" + late + "\r\n");
    PageSlots expected = Headings(1);
    expected[4] = path.substr(0, 2047);
    EXPECT_EQ(PrintPage(1), expected);
}

TEST_F(ReportPageTest, TitleAndPageNumberInTheHeader) {
    SetReport(RunReport(200));
    EXPECT_EQ(PrintPage(4, "demo.kmr")[0], "Kelmora demo.kmr Page 4");
    EXPECT_EQ(PrintPage(1, "")[0], "Kelmora  Page 1");
    // A title longer than the line buffer is cut to what the buffer holds.
    const std::string longTitle(5000, 't');
    const std::string header = PrintPage(1, longTitle)[0];
    EXPECT_EQ(header.size(), kLineBufferBytes - 1);
    EXPECT_EQ(header.substr(0, 10), "Kelmora tt");
}

TEST_F(ReportPageTest, PrintingLeavesTheBoxAsItWas) {
    const std::string text = RunReport(60, {3});
    SetReport(text);
    PrintPage(1);
    PrintPage(2);
    EXPECT_EQ(m_box.text(), text);
}

TEST_F(ReportPageTest, PageBeyondTheBoxHoldsOnlyTheHeadings) {
    // 50 rows and the empty last line: L = 53 gives two pages, and the second has only the
    // empty line left, which takes a slot and is not drawn.
    std::string text(report::kHeader);
    for (int row = 1; row <= 50; ++row) {
        text += RowText(row) + "\r\n";
    }
    SetReport(text);
    CPrintInfo info;
    PrepareReportPrinting(info, m_results);
    EXPECT_EQ(info.GetMaxPage(), 2u);
    EXPECT_EQ(PrintPage(2), Headings(2));
}

// A report line, whether the page prints it, and why.
struct MarkerCase {
    const char* line;
    bool printed;
};

class MarkerTest : public PageFixture, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerTest, LineIsPrintedOnlyWithAPathOrTotalMarker) {
    const MarkerCase& c = GetParam();
    SetReport(std::string(report::kHeader) + c.line + "\r\n");
    PageSlots expected = Headings(1);
    if (c.printed) {
        expected[4] = c.line;
    }
    EXPECT_EQ(PrintPage(1), expected);
}

INSTANTIATE_TEST_SUITE_P(
    OddPlaces, MarkerTest,
    ::testing::Values(MarkerCase{"Total", true}, MarkerCase{"Total at the start", true},
                      MarkerCase{"at the end: Total", true}, MarkerCase{"inTotally", true},
                      MarkerCase{"\tTotal\t", true}, MarkerCase{":\\", true},
                      MarkerCase{"no drive, only a:\\ inside", true},
                      MarkerCase{"File Open Failed\td:\\x.h", true}, MarkerCase{"total", false},
                      MarkerCase{"TOTAL", false}, MarkerCase{"Tota l", false},
                      MarkerCase{"c:/src/a.c", false}, MarkerCase{"c: \\src", false},
                      MarkerCase{"\\:", false}, MarkerCase{"c:", false}, MarkerCase{"", false},
                      MarkerCase{"Lines\tCode\tComment\t\tFile", false}));

// The pitch for fonts of several heights: slot s at 3 + s * (H + H / 6).
struct PitchCase {
    int tmHeight;
    int tmExternalLeading;
    int pitch;
};

class PitchTest : public PageFixture, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, SlotsLieOnePitchApart) {
    const PitchCase& c = GetParam();
    TEXTMETRIC metrics;
    metrics.tmHeight = c.tmHeight;
    metrics.tmExternalLeading = c.tmExternalLeading;
    metrics.tmAveCharWidth = 10;
    m_dc.SetMetrics(metrics);
    SetReport(RunReport(60));
    PrintPage(1);
    const auto& calls = m_dc.calls();
    ASSERT_EQ(calls.size(), 52u);
    EXPECT_EQ(calls[0].y, 3);
    EXPECT_EQ(calls[1].y, 3 + 2 * c.pitch);  // the column header in slot 2
    EXPECT_EQ(calls[2].y, 3 + 4 * c.pitch);  // the first row in slot 4
    EXPECT_EQ(calls.back().y, 3 + 53 * c.pitch);
}

INSTANTIATE_TEST_SUITE_P(Heights, PitchTest,
                         ::testing::Values(PitchCase{60, 0, 70}, PitchCase{50, 10, 70},
                                           PitchCase{100, 6, 123}, PitchCase{5, 0, 5},
                                           PitchCase{6, 0, 7}, PitchCase{11, 1, 14}));

TEST_F(ReportPageTest, TabsPastTheLastStopLineTheColumnsUp) {
    // 30 units a character: the text before the first TAB of every line ends past x = 40, so
    // each TAB goes to the next multiple of 240 units, and rows sit under the header.
    const std::string text = RunReport(3, {2});
    SetReport(text);
    PrintPage(1);
    const auto& calls = m_dc.calls();
    ASSERT_EQ(calls.size(), 6u);
    const auto xs = [](const CRecordingDC::TextOut& call) {
        std::vector<int> x;
        for (const auto& run : call.runs) {
            x.push_back(run.x);
        }
        return x;
    };
    EXPECT_EQ(xs(calls[1]), (std::vector<int>{20, 240, 480, 960}));  // Lines Code Comment File
    EXPECT_EQ(xs(calls[2]), (std::vector<int>{20, 240, 480, 960}));  // counts and the path
    EXPECT_EQ(xs(calls[3]), (std::vector<int>{20, 720}));            // after "File Open Failed"
    EXPECT_EQ(xs(calls[4]), (std::vector<int>{20, 240, 480, 960}));
    EXPECT_EQ(xs(calls[5]), (std::vector<int>{20, 240, 480, 960}));  // the total row
}

}  // namespace
