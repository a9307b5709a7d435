// SPDX-License-Identifier: MIT
// Shared pieces of the printing tests: reports built as a counting run writes them, a
// Results box that logs what the page code asks of it, a page read back slot by slot from
// the recording device context, a temporary folder, and file calls that fail on demand.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Report.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/files/FileIo.h"
#include "platform/print/PrintInfo.h"
#include "printing/PageLayout.h"
#include "printing/ReportPrinter.h"
#include "tests/support/FaultyIo.h"
#include "tests/support/RecordingDC.h"
#include "tests/support/TempDir.h"

// The path of row `row` (from 1) of the reports below.
inline std::string RowPath(int row) {
    char path[64];
    std::snprintf(path, sizeof path, "c:\\src\\file%03d.cpp", row);
    return path;
}

// Paths with UTF-8 names, as a Linux folder gives them: one whose characters all lie in the
// ANSI code page, one in Greek, one in Japanese.
inline const std::vector<std::string> kNonAsciiPaths = {"c:\\src\\caf\xC3\xA9.c",
                                                        "c:\\src\\\xCE\xB1\xCE\xB2\xCE\xB3.c",
                                                        "c:\\src\\\xE6\x97\xA5\xE6\x9C\xAC.c"};

// A report over the non-ASCII paths, one line each.
inline std::string NonAsciiReport() {
    std::string text(report::kHeader);
    for (const std::string& path : kNonAsciiPaths) {
        text += "01\t01\t00\t\t" + path + "\r\n";
    }
    return text + "\r\n03\t03\t00\t\tTotal\r\n";
}

// The file row of row `row`: its counts as the report prints them, then the path.
inline std::string RowText(int row) {
    FileTally tally;
    tally.lines = row;
    tally.code = row / 2;
    tally.comment = row % 7;
    char counts[report::kPieceCapacity];
    report::FormatCounts(tally, counts);
    return counts + RowPath(row);
}

// A run's report over `files` entries; the entries listed in `failed` failed to open.
inline std::string RunReport(int files, const std::vector<int>& failed = {}) {
    std::string text(report::kHeader);
    FileTally totals;
    for (int row = 1; row <= files; ++row) {
        bool failedRow = false;
        for (const int f : failed) {
            failedRow = failedRow || f == row;
        }
        if (failedRow) {
            text += std::string(report::kOpenFailed) + RowPath(row);
        } else {
            text += RowText(row);
            totals += FileTally{row, row / 2, row % 7};
        }
        text += report::kLineEnd;
    }
    char total[report::kPieceCapacity];
    report::FormatTotal(totals, total);
    return text + total;
}

inline std::string TotalRow(const std::string& report) {
    const auto end = report.rfind("\r\n");
    const auto begin = report.rfind("\r\n", end - 1) + 2;
    return report.substr(begin, end - begin);
}

// A Results box that writes down which lines were fetched and how often the number of
// lines was asked for.
class LoggingEdit : public MemoryEdit {
  public:
    int GetLineCount() const override {
        ++lineCountCalls;
        return MemoryEdit::GetLineCount();
    }
    int GetLine(int index, char* buffer) const override {
        fetched.push_back(index);
        return MemoryEdit::GetLine(index, buffer);
    }

    mutable int lineCountCalls = 0;
    mutable std::vector<int> fetched;
};

// One printed page: the text drawn in each slot, by slot number.
using PageSlots = std::map<int, std::string>;

// Lays out pages over a Results box and a recording device context (H = 60, P = 70).
class PageFixture : public ::testing::Test {
  protected:
    PageFixture() { m_results.Attach(&m_box); }

    void SetReport(const std::string& text) { m_box.SetWindowText(text); }

    // Prints `page` on the device context (its earlier calls cleared) and reads it back.
    PageSlots PrintPage(unsigned page, const std::string& title = "Kelmor") {
        m_dc.Clear();
        CPrintInfo info;
        info.m_nCurPage = page;
        PrintReportPage(m_dc, info, m_results, title);
        return Slots();
    }

    // The slots of what the device context holds, checking the place of every call.
    PageSlots Slots() const {
        TEXTMETRIC metrics;
        m_dc.GetTextMetrics(&metrics);
        const int pitch = page_layout::LinePitch(metrics);
        const std::vector<int> stops = {4, 8, 12, 16, 20, 24, 28, 32, 36, 40};
        PageSlots slots;
        for (const CRecordingDC::TextOut& call : m_dc.calls()) {
            EXPECT_EQ(call.x, 20);
            EXPECT_EQ(call.tabStops, stops);
            EXPECT_EQ(call.tabOrigin, 0);
            EXPECT_EQ((call.y - 3) % pitch, 0) << "y " << call.y << " is no slot";
            const int slot = (call.y - 3) / pitch;
            EXPECT_EQ(slots.count(slot), 0u) << "slot " << slot << " drawn twice";
            slots[slot] = call.text;
        }
        return slots;
    }

    static PageSlots Headings(unsigned page, const std::string& title = "Kelmor") {
        return {{0, "Kelmora " + title + " Page " + std::to_string(page)},
                {2, "Lines\tCode\tComment\t\tFile"}};
    }

    LoggingEdit m_box;
    CEdit m_results;
    CRecordingDC m_dc;
};
