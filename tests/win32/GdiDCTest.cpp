// SPDX-License-Identifier: MIT
// The GDI device of printing, recorded through an enhanced metafile: every text piece that
// the system's tabbed output draws, with its place and the font it was drawn in. A page of a
// report lands in its slots, the TABs follow the shared tab rule, and the page is drawn in
// the fixed-pitch font sized to the printable height.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backends/win32/Win32GdiDC.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/print/PrintInfo.h"
#include "platform/print/TabbedText.h"
#include "printing/PageLayout.h"
#include "printing/ReportPrinter.h"

// After every header of the project.
#include "backends/win32/Win32Api.h"

namespace {

struct Piece {
    int x;
    int y;
    std::string text;
};

struct Recording {
    std::vector<Piece> pieces;
    std::vector<LOGFONTW> fonts;
};

int CALLBACK Collect(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto& recording = *reinterpret_cast<Recording*>(data);
    const auto* bytes = reinterpret_cast<const char*>(record);
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* out = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* chars = reinterpret_cast<const WCHAR*>(bytes + out->emrtext.offString);
        std::string text;
        for (DWORD i = 0; i < out->emrtext.nChars; ++i) {
            text += static_cast<char>(chars[i]);
        }
        if (!text.empty()) {
            recording.pieces.push_back(
                {out->emrtext.ptlReference.x, out->emrtext.ptlReference.y, text});
        }
    } else if (record->iType == EMR_EXTTEXTOUTA) {
        const auto* out = reinterpret_cast<const EMREXTTEXTOUTA*>(record);
        std::string text(bytes + out->emrtext.offString, out->emrtext.nChars);
        if (!text.empty()) {
            recording.pieces.push_back(
                {out->emrtext.ptlReference.x, out->emrtext.ptlReference.y, text});
        }
    } else if (record->iType == EMR_EXTCREATEFONTINDIRECTW) {
        recording.fonts.push_back(
            reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record)->elfw.elfLogFont);
    }
    return 1;
}

std::string FaceName(const LOGFONTW& font) {
    std::string name;
    for (const WCHAR* c = font.lfFaceName; *c != 0; ++c) {
        name += static_cast<char>(*c);
    }
    return name;
}

class GdiDCTest : public ::testing::Test {
  protected:
    // Prints page 1 of `report` on a metafile whose printable area is `printableHeight` high.
    void PrintPage(const std::string& report, int printableHeight) {
        MemoryEdit model;
        model.SetWindowText(report);
        CEdit box;
        box.Attach(&model);
        HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(recorder, nullptr);
        {
            Win32GdiDC dc(recorder, printableHeight);
            ASSERT_TRUE(dc.GetTextMetrics(&m_metrics));
            CPrintInfo info;
            info.m_nCurPage = 1;
            PrintReportPage(dc, info, box, "Kelmor");
            m_measure = [recorder](const std::string& text) {
                SIZE size{};
                GetTextExtentPoint32A(recorder, text.c_str(), static_cast<int>(text.size()), &size);
                return static_cast<int>(size.cx);
            };
            // The extents are taken while the page's font is selected.
            for (const std::string& run :
                 {std::string("Lines"), std::string("Code"), std::string("Comment"),
                  std::string("03"), std::string("02"), std::string("01")}) {
                m_extents[run] = m_measure(run);
            }
        }
        HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
        ASSERT_NE(metafile, nullptr);
        EnumEnhMetaFile(nullptr, metafile, Collect, &m_recording, nullptr);
        DeleteEnhMetaFile(metafile);
    }

    int Pitch() const { return page_layout::LinePitch(m_metrics); }
    int SlotY(int slot) const { return page_layout::kTopY + slot * Pitch(); }
    // Where the runs of `runs` (a line split at its TABs, `tabs[i]` TABs before run i + 1)
    // go by the shared rule.
    std::vector<int> ExpectedXs(const std::vector<std::string>& runs,
                                const std::vector<int>& tabs) {
        std::vector<int> xs;
        int pen = page_layout::kLineX;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            xs.push_back(pen);
            pen += m_extents.count(runs[i]) ? m_extents[runs[i]] : 0;
            if (i < tabs.size()) {
                for (int t = 0; t < tabs[i]; ++t) {
                    pen = NextTabX(pen, page_layout::kTabCount, page_layout::kTabStops,
                                   page_layout::kTabOrigin, m_metrics.tmAveCharWidth);
                }
            }
        }
        return xs;
    }
    std::vector<Piece> PiecesAt(int y) const {
        std::vector<Piece> found;
        for (const Piece& p : m_recording.pieces) {
            if (p.y == y) {
                found.push_back(p);
            }
        }
        return found;
    }

    TEXTMETRIC m_metrics;
    Recording m_recording;
    std::function<int(const std::string&)> m_measure;
    std::map<std::string, int> m_extents;
};

const std::string kReport =
    "Lines\tCode\tComment\t\tFile\r\n\r\n03\t02\t01\t\tc:\\a.cpp\r\n\r\n03\t02\t01\t\tTotal\r\n";

TEST_F(GdiDCTest, PageDrawsInAFixedPitchFontSizedToThePrintableHeight) {
    PrintPage(kReport, 6600);
    // The size is tried on the device first (page_layout::FitFontSize); the last font made
    // is the one drawn in.
    ASSERT_FALSE(m_recording.fonts.empty());
    const LOGFONTW& font = m_recording.fonts.back();
    EXPECT_EQ(FaceName(font), "Courier New");
    EXPECT_EQ(font.lfPitchAndFamily & 0x03, FIXED_PITCH);
    EXPECT_EQ(font.lfHeight, page_layout::ChooseFontHeight(6600));
    // All 54 slots fit the printable height in the font the device reports.
    EXPECT_LE(page_layout::PageBottom(m_metrics), 6600);
}

TEST_F(GdiDCTest, LinesLandInTheirSlots) {
    PrintPage(kReport, 6600);
    const std::vector<Piece> header = PiecesAt(SlotY(0));
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0].x, page_layout::kLineX);
    EXPECT_EQ(header[0].text, "Kelmora Kelmor Page 1");
    EXPECT_TRUE(PiecesAt(SlotY(1)).empty());
    EXPECT_EQ(PiecesAt(SlotY(2)).size(), 4u);  // the column header's four runs
    EXPECT_TRUE(PiecesAt(SlotY(3)).empty());
    EXPECT_EQ(PiecesAt(SlotY(4)).size(), 4u);  // the file row
    EXPECT_TRUE(PiecesAt(SlotY(5)).empty());   // the blank line before the total
    EXPECT_EQ(PiecesAt(SlotY(6)).size(), 4u);  // the total row
    EXPECT_EQ(m_recording.pieces.size(), 1u + 4u + 4u + 4u);
}

TEST_F(GdiDCTest, TabsFollowTheSharedRule) {
    PrintPage(kReport, 6600);
    const std::vector<Piece> columns = PiecesAt(SlotY(2));
    ASSERT_EQ(columns.size(), 4u);
    const std::vector<int> xs = ExpectedXs({"Lines", "Code", "Comment", "File"}, {1, 1, 2});
    EXPECT_EQ(columns[0].text, "Lines");
    EXPECT_EQ(columns[3].text, "File");
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].x, xs[i]) << columns[i].text;
    }
    const std::vector<Piece> row = PiecesAt(SlotY(4));
    ASSERT_EQ(row.size(), 4u);
    const std::vector<int> rowXs = ExpectedXs({"03", "02", "01", "c:\\a.cpp"}, {1, 1, 2});
    for (std::size_t i = 0; i < row.size(); ++i) {
        EXPECT_EQ(row[i].x, rowXs[i]) << row[i].text;
    }
}

}  // namespace
