// SPDX-License-Identifier: MIT
// The report as a PDF file, read back with pdftotext: the page headers and rows on their
// pages, in columns, and a failed write that leaves the old file.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "printing/ReportPdf.h"

namespace {

// Writes reports with WriteReportPdf and reads them back through the external pdftotext program,
// so the checks see the text a reader of the PDF would get. The helpers fetch a range of pages as
// laid-out text and look for pieces and their columns in it. Tests on the ReportPdfTest fixture
// are skipped where the tool is missing; the failed-write test needs no tool and runs regardless.
bool HavePdfToText() {
    return std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

// The text of pages `first` to `last` as `pdftotext -layout` gives it.
std::string PdfText(const std::string& path, int first, int last) {
    // The quotes keep a path with spaces one shell word, and "-" sends the text to standard
    // output. Error messages are dropped, so a page that does not exist reads as empty text, which
    // the tests use to prove where a document ends.
    const std::string command = "pdftotext -layout -f " + std::to_string(first) + " -l " +
                                std::to_string(last) + " '" + path + "' - 2>/dev/null";
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[4096];
        std::size_t n;
        // fread does not end the chunk with a zero, so exactly n bytes are appended.
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
            text.append(chunk, n);
        }
        ::pclose(pipe);
    }
    return text;
}

bool Has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// The column at which `piece` starts on its line of `text`.
int ColumnOf(const std::string& text, const std::string& piece) {
    // Finds the first occurrence only. The column is counted in bytes, so two columns compare
    // fairly only when the text before both pieces on their lines is ASCII.
    const std::size_t at = text.find(piece);
    if (at == std::string::npos) {
        return -1;
    }
    // On the first line there is no earlier newline, and the line then starts at 0.
    const std::size_t lineStart = text.rfind('\n', at);
    return static_cast<int>(at - (lineStart == std::string::npos ? 0 : lineStart + 1));
}

class ReportPdfTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HavePdfToText()) {
            // A skip raised in SetUp also keeps the test body from running.
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        }
    }
    TempDir m_dir;
};

TEST_F(ReportPdfTest, TwoPagesWithTheirHeadersAndRows) {
    const std::string path = m_dir.File("report.pdf");
    // Row 55 is the failed one so that its message falls on page 2, which holds rows 51 to 60 and
    // the total row.
    const std::string text = RunReport(60, {55});
    ASSERT_TRUE(WriteReportPdf(path, text));

    const std::string first = PdfText(path, 1, 1);
    const std::string second = PdfText(path, 2, 2);
    EXPECT_TRUE(PdfText(path, 3, 3).empty());  // there is no page 3

    EXPECT_TRUE(Has(first, "Kelmora Kelmor Page 1")) << first;
    EXPECT_TRUE(Has(second, "Kelmora Kelmor Page 2")) << second;
    for (const std::string* page : {&first, &second}) {
        EXPECT_TRUE(Has(*page, "Lines")) << *page;
        EXPECT_TRUE(Has(*page, "Comment")) << *page;
    }
    for (int row = 1; row <= 60; ++row) {
        // The three-digit numbers in the paths keep one row from being found inside another: row 5
        // is "file005.cpp", no part of "file055.cpp".
        const std::string& on = row <= 50 ? first : second;
        const std::string& off = row <= 50 ? second : first;
        EXPECT_TRUE(Has(on, RowPath(row))) << "row " << row;
        EXPECT_FALSE(Has(off, RowPath(row))) << "row " << row;
    }
    EXPECT_TRUE(Has(second, "File Open Failed"));
    EXPECT_TRUE(Has(second, "Total"));
    EXPECT_FALSE(Has(first, "Total"));
    // The paths stand in one column under "File".
    EXPECT_EQ(ColumnOf(first, RowPath(1)), ColumnOf(first, "File"));
    // "File" is found in the column header, which stands above the rows, and not in the "File Open
    // Failed" of row 55.
    EXPECT_EQ(ColumnOf(second, RowPath(60)), ColumnOf(second, "File"));
    EXPECT_EQ(ColumnOf(second, "Total"), ColumnOf(second, "File"));
}

TEST_F(ReportPdfTest, TitleAndAnsiText) {
    const std::string path = m_dir.File("report.pdf");
    // A lone E9 byte is not valid UTF-8, so this path can only be read in the ANSI code page.
    const std::string text = std::string(report::kHeader) + "01\t01\t00\t\tc:\\caf\xE9.c\r\n";
    ASSERT_TRUE(WriteReportPdf(path, text, "demo.kmr"));
    const std::string page = PdfText(path, 1, 1);
    EXPECT_TRUE(Has(page, "Kelmora demo.kmr Page 1")) << page;
    EXPECT_TRUE(Has(page, "c:\\caf\xC3\xA9.c")) << page;  // read back as UTF-8
}

TEST_F(ReportPdfTest, Utf8NamesReadBackAsTheResultsBoxShowsThem) {
    const std::string path = m_dir.File("names.pdf");
    ASSERT_TRUE(WriteReportPdf(path, NonAsciiReport(), "caf\xC3\xA9.kmr"));
    const std::string page = PdfText(path, 1, 1);
    EXPECT_TRUE(Has(page, "Kelmora caf\xC3\xA9.kmr Page 1")) << page;
    for (const std::string& name : kNonAsciiPaths) {
        EXPECT_TRUE(Has(page, name)) << name << "\n" << page;
    }
    // The names stand in the File column like any other.
    EXPECT_EQ(ColumnOf(page, kNonAsciiPaths[1]), ColumnOf(page, "File"));
}

TEST_F(ReportPdfTest, EmptyBoxGivesOnePage) {
    const std::string path = m_dir.File("empty.pdf");
    ASSERT_TRUE(WriteReportPdf(path, ""));
    EXPECT_TRUE(Has(PdfText(path, 1, 1), "Kelmora Kelmor Page 1"));
    EXPECT_TRUE(PdfText(path, 2, 2).empty());
}

TEST(ReportPdfWriteTest, FailedWriteLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("report.pdf");
    // Gives the failing write an existing file to lose.
    WriteBytes(path, "old");
    FaultyIo io;
    io.failFsync = true;
    CFileException error;
    EXPECT_FALSE(WriteReportPdf(path, RunReport(3), kUntitledProjectTitle, &error));
    EXPECT_EQ(error.m_cause, CFileException::hardIO);
    EXPECT_EQ(ReadBytes(path), "old");
    // Nothing but the old report may remain in the folder, so a partly written file left beside it
    // would fail here.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"report.pdf"});
}

}  // namespace
