// SPDX-License-Identifier: MIT
// The PDF device: a well-formed file (every cross-reference offset and stream length right),
// Courier with WinAnsiEncoding, text escaped, runs placed by the tab rule, and an atomic save.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/FileIo.h"
#include "platform/print/PdfDevice.h"
#include "tests/support/FaultyIo.h"
#include "tests/support/TempDir.h"

namespace {

// Draws text on a CPdfDevice, takes the finished bytes and checks them as a reader of the file
// would. PdfFile follows startxref to the cross-reference table and each entry to its object, so a
// wrong offset fails as soon as the file is parsed; the tests then look up objects by number and
// search their text. The later tests cover the choice of font size and Save, where FaultyIo makes
// one step fail and the old file must survive. These stops are passed to the device with each
// drawn text.
constexpr int kStops[10] = {4, 8, 12, 16, 20, 24, 28, 32, 36, 40};

// A PDF file read back through its cross-reference table.
class PdfFile {
  public:
    // The checks here are EXPECT and not ASSERT because the fatal macros return from the function,
    // which a constructor does not allow.
    explicit PdfFile(std::string bytes) : m_bytes(std::move(bytes)) {
        const std::size_t tail = m_bytes.rfind("startxref\n");
        EXPECT_NE(tail, std::string::npos);
        // "startxref\n" is 10 characters long, so the table's offset begins right after it.
        const std::size_t xref = std::strtoull(m_bytes.c_str() + tail + 10, nullptr, 10);
        EXPECT_EQ(m_bytes.compare(xref, 7, "xref\n0 "), 0) << "startxref points elsewhere";
        const std::size_t countAt = xref + 7;
        const int count = std::atoi(m_bytes.c_str() + countAt);
        std::size_t entry = m_bytes.find('\n', countAt) + 1;
        EXPECT_EQ(m_bytes.compare(entry, 20, "0000000000 65535 f \n"), 0);
        // Entry 0 heads the list of free objects and was checked above, so the objects start at 1.
        // Entries are exactly 20 bytes, which lets the loop step by a fixed width: ten digits of
        // offset, then the generation, the letter n and the line end.
        for (int id = 1; id < count; ++id) {
            entry += 20;
            const std::string line = m_bytes.substr(entry, 20);
            EXPECT_EQ(line.size(), 20u);
            EXPECT_EQ(line.substr(10), " 00000 n \n");
            const std::size_t offset = std::strtoull(line.c_str(), nullptr, 10);
            const std::string head = std::to_string(id) + " 0 obj\n";
            EXPECT_EQ(m_bytes.compare(offset, head.size(), head), 0) << "object " << id;
            // The stored position lies past the "N 0 obj" line, so Object returns the body alone.
            m_objects.push_back(offset + head.size());
        }
    }

    int ObjectCount() const { return static_cast<int>(m_objects.size()); }

    // The text of object `id`, up to its "endobj".
    std::string Object(int id) const {
        // Object numbers start at 1 and the vector at 0; at() throws for a number the file does
        // not have.
        const std::size_t begin = m_objects.at(static_cast<std::size_t>(id - 1));
        return m_bytes.substr(begin, m_bytes.find("endobj", begin) - begin);
    }

    // The data of the stream object `id`, checked against its /Length (an end of line may
    // stand between the data and "endstream").
    std::string Stream(int id) const {
        const std::string object = Object(id);
        const std::size_t lengthAt = object.find("/Length ");
        // The number is read after the 8 characters of "/Length " and ends at the first character
        // that is no digit.
        const std::size_t length = std::strtoull(object.c_str() + lengthAt + 8, nullptr, 10);
        const std::size_t data = object.find(">>\nstream\n") + 10;
        // The comparison adds 1 when a line end follows the data, so "endstream" is looked for
        // behind it. A /Length that is too short or too long misses the keyword and fails.
        const std::size_t end = data + length + (object.compare(data + length, 1, "\n") == 0);
        EXPECT_EQ(object.compare(end, 9, "endstream"), 0) << "stream " << id;
        return object.substr(data, length);
    }

    // The content stream of page `index` (from 0): objects 5, 7, ... are the pages.
    std::string Page(int index) const {
        // Four objects come before the pages and each page takes two, so page 0 is object 5 and
        // page 2 is object 9. The content stream is found through the page's own /Contents
        // reference, which checks that link as well.
        const std::string page = Object(5 + 2 * index);
        const std::size_t contents = page.find("/Contents ");
        return Stream(std::atoi(page.c_str() + contents + 10));
    }

    const std::string& bytes() const { return m_bytes; }

  private:
    std::string m_bytes;
    std::vector<std::size_t> m_objects;
};

// The length is passed explicitly, so a text with a NUL inside is drawn whole.
void Draw(CPdfDevice& pdf, int x, int y, const std::string& text) {
    pdf.TabbedTextOut(x, y, text.data(), static_cast<int>(text.size()), 10, kStops, 0);
}

TEST(PdfDeviceTest, FileIsWellFormed) {
    CPdfDevice pdf(100);
    pdf.SetTitle("Kelmor");
    for (int page = 0; page < 3; ++page) {
        pdf.StartPage();
        Draw(pdf, 20, 3, "page " + std::to_string(page));
        pdf.EndPage();
    }
    const PdfFile file(pdf.GetBytes());
    EXPECT_EQ(file.bytes().rfind("%PDF-1.4\n", 0), 0u);
    EXPECT_EQ(file.bytes().substr(file.bytes().size() - 6), "%%EOF\n");
    // The four fixed objects are the catalog, the page tree, the Courier font and the document
    // information; each of the three pages adds itself and its content stream.
    ASSERT_EQ(file.ObjectCount(), 4 + 2 * 3);
    EXPECT_NE(file.Object(1).find("/Type /Catalog /Pages 2 0 R"), std::string::npos);
    EXPECT_NE(file.Object(2).find("/Kids [5 0 R 7 0 R 9 0 R] /Count 3"), std::string::npos);
    EXPECT_NE(file.Object(3).find("/BaseFont /Courier /Encoding /WinAnsiEncoding"),
              std::string::npos);
    EXPECT_NE(file.Object(5).find("/MediaBox [0 0 595.3 841.9]"), std::string::npos);  // A4
    for (int page = 0; page < 3; ++page) {
        EXPECT_NE(file.Page(page).find("(page " + std::to_string(page) + ") Tj"),
                  std::string::npos);
    }
    EXPECT_NE(file.bytes().find("/Root 1 0 R /Info 4 0 R"), std::string::npos);
}

// Viewers expect at least one page, so the count is 4 + 2 objects even though nothing was drawn,
// and the stream shows no text.
TEST(PdfDeviceTest, DocumentWithoutPagesGetsOneEmptyPage) {
    const PdfFile file(CPdfDevice(100).GetBytes());
    ASSERT_EQ(file.ObjectCount(), 6);
    EXPECT_NE(file.Object(2).find("/Count 1"), std::string::npos);
    EXPECT_EQ(file.Page(0).find(" Tj"), std::string::npos);
}

// The raw bytes to draw, and the PDF string they must become, parentheses included.
struct EscapeCase {
    std::string text;
    std::string written;
};

class PdfEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(PdfEscapeTest, TextIsEscaped) {
    CPdfDevice pdf(100);
    // No StartPage comes first: drawing on a new device must open page 0 by itself.
    Draw(pdf, 20, 3, GetParam().text);
    const PdfFile file(pdf.GetBytes());
    EXPECT_NE(file.Page(0).find(GetParam().written + " Tj"), std::string::npos) << file.Page(0);
}

// Parentheses and the backslash get a backslash, and bytes outside printable ASCII become three
// octal digits: 0xE9 is 3 * 64 + 5 * 8 + 1, so \351. The lone high bytes are not valid UTF-8 and
// stand for themselves. The NUL row gives its length, as a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Bytes, PdfEscapeTest,
    ::testing::Values(EscapeCase{"plain", "(plain)"}, EscapeCase{"a(b)c", "(a\\(b\\)c)"},
                      EscapeCase{"c:\\src\\x.c", "(c:\\\\src\\\\x.c)"},
                      EscapeCase{"((", "(\\(\\()"}, EscapeCase{"caf\xE9", "(caf\\351)"},
                      EscapeCase{"\x80 and \xFF", "(\\200 and \\377)"},
                      EscapeCase{"del\x7F", "(del\\177)"},
                      EscapeCase{std::string("nul\0x", 5), "(nul\\000x)"},
                      EscapeCase{"bell\a", "(bell\\007)"}, EscapeCase{"%>]", "(%>])"}));

TEST(PdfDeviceTest, RunsArePlacedByTheTabRuleFromTheBaseline) {
    CPdfDevice pdf(100);  // 10 points: 60 units a character, ascent 81
    TEXTMETRIC metrics;
    ASSERT_TRUE(pdf.GetTextMetrics(&metrics));
    EXPECT_EQ(metrics.tmAveCharWidth, 60);
    EXPECT_EQ(metrics.tmAscent, 81);
    EXPECT_EQ(metrics.tmHeight, 106);
    // "ab" runs from 20 to 140, past the last stop at 40, so the TAB goes to the grid of 8 * 60 =
    // 480. "cd" ends at 600, and the extent is measured from the start at 20.
    const CSize extent = pdf.TabbedTextOut(20, 3, "ab\tcd", 5, 10, kStops, 0);
    EXPECT_EQ(extent.cx, 480 + 120 - 20);
    const std::string page = PdfFile(pdf.GetBytes()).Page(0);
    // y grows upwards in the file: the baseline of a line at y = 3 lies at 7699 - 84.
    EXPECT_NE(page.find("/F1 100 Tf\n1 0 0 1 20 7615 Tm\n(ab) Tj\n1 0 0 1 480 7615 Tm\n(cd) Tj"),
              std::string::npos)
        << page;
    // Device units are tenths of a point, from the printable area's corner, clipped to it.
    EXPECT_EQ(page.rfind("q\n0.1 0 0 0.1 36 36 cm\n0 0 5233 7699 re W n\n", 0), 0u) << page;
}

// The first font file of the device's list that this machine has, or "".
std::string SomeFontFile() {
    for (const std::string& file : CPdfDevice::DefaultFontFiles()) {
        if (std::ifstream(file).good()) {
            return file;
        }
    }
    return {};
}

TEST(PdfDeviceTest, Utf8InTheAnsiCodePageIsDrawnInCourier) {
    CPdfDevice pdf(100);
    Draw(pdf, 20, 3, "c:\\caf\xC3\xA9.c\t\xE2\x82\xAC");  // UTF-8 e acute, and the euro sign
    const PdfFile file(pdf.GetBytes());
    EXPECT_NE(file.Page(0).find("(c:\\\\caf\\351.c) Tj"), std::string::npos) << file.Page(0);
    EXPECT_NE(file.Page(0).find("(\\200) Tj"), std::string::npos) << file.Page(0);
    // Six objects are the four fixed ones and a single page with its stream, so no font was added
    // for these characters.
    EXPECT_EQ(file.ObjectCount(), 6);  // nothing embedded
}

TEST(PdfDeviceTest, OtherCharactersComeFromAnEmbeddedSubsetWithAToUnicodeMap) {
    const std::string font = SomeFontFile();
    if (font.empty()) {
        GTEST_SKIP() << "no TrueType font of the list is installed";
    }
    CPdfDevice pdf(100);
    pdf.SetFontFiles({font});
    // Courier text, then two Greek letters (the second twice), then Courier again.
    const CSize extent = pdf.TabbedTextOut(20, 3, "x\xCE\xB1\xCE\xB2\xCE\xB1y", 8, 10, kStops, 0);
    const PdfFile file(pdf.GetBytes());
    const std::string page = file.Page(0);
    // The codes number the subset's characters in order of first use, so the repeated alpha is
    // 0001 again. The font is switched to F2 for the Greek run and back to F1 for the "y".
    EXPECT_NE(page.find("(x) Tj\n/F2 100 Tf\n<000100020001> Tj\n/F1 100 Tf\n(y) Tj"),
              std::string::npos)
        << page;
    ASSERT_EQ(file.ObjectCount(), 12);  // the font's six objects follow the page
    EXPECT_NE(file.Object(5).find("/F2 7 0 R"), std::string::npos) << file.Object(5);
    EXPECT_NE(file.Object(7).find("/Subtype /Type0"), std::string::npos);
    EXPECT_NE(file.Object(8).find("/Subtype /CIDFontType2"), std::string::npos);
    EXPECT_NE(file.Object(9).find("/FontFile2 10 0 R"), std::string::npos);
    const std::string subset = file.Stream(10);
    // A size limit shows that the used glyphs were embedded and not a large font file as a whole.
    EXPECT_LT(subset.size(), 200000u);
    const std::string map = file.Stream(12);
    // Three Greek letters were drawn but only two differ, so the map has two entries. It is what
    // lets a viewer copy or search the text, since the codes mean nothing by themselves.
    EXPECT_NE(map.find("2 beginbfchar\n<0001> <03B1>\n<0002> <03B2>\n"), std::string::npos) << map;
    // The run advanced by the font's own widths.
    EXPECT_GT(extent.cx, 0);
}

TEST(PdfDeviceTest, WithoutAnyFontFileACharacterReadsRightAsAMarkedQuestionMark) {
    CPdfDevice pdf(100);
    pdf.SetFontFiles({});
    Draw(pdf, 20, 3, "\xE6\x97\xA5.c");
    const PdfFile file(pdf.GetBytes());
    // The three bytes are U+65E5. The page shows "?", while the ActualText around it gives the
    // real character to copying and searching; FEFF marks the text as UTF-16. The mark closes
    // before ".c", which is ordinary text.
    EXPECT_NE(file.Page(0).find("/Span << /ActualText <FEFF65E5> >> BDC\n(?) Tj\nEMC\n(.c) Tj"),
              std::string::npos)
        << file.Page(0);
    EXPECT_EQ(file.ObjectCount(), 6);
}

TEST(PdfDeviceTest, TitleIsWrittenAsUnicode) {
    CPdfDevice pdf(100);
    // These bytes are not valid UTF-8, so they are read in the ANSI code page, where 0x80 is the
    // euro sign, U+20AC.
    pdf.SetTitle("K\x80(\xE9");
    EXPECT_NE(PdfFile(pdf.GetBytes()).Object(4).find("/Title <FEFF004B20AC002800E9>"),
              std::string::npos);
    CPdfDevice utf8(100);
    // The second character, U+1F600, lies beyond 16 bits and is written as the surrogate pair D83D
    // DE00.
    utf8.SetTitle("\xE6\x97\xA5\xF0\x9F\x98\x80");  // valid UTF-8 reads as such
    EXPECT_NE(PdfFile(utf8.GetBytes()).Object(4).find("/Title <FEFF65E5D83DDE00>"),
              std::string::npos);
}

struct SizeCase {
    int lineHeight;
    int fontSize;
};

class FontSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FontSizeTest, LargestSizeWithinTheLineHeight) {
    const int size = CPdfDevice::FontSizeForHeight(GetParam().lineHeight);
    EXPECT_EQ(size, GetParam().fontSize);
    EXPECT_EQ(size % 5, 0);
    // Sizes go in steps of 5, so size + 5 is the next one and must be too tall. Below a height of
    // 6 the result stays at the smallest size, 5, and the fit is not checked.
    if (GetParam().lineHeight >= 6) {
        EXPECT_LE(CPdfDevice::CourierMetrics(size).tmHeight, GetParam().lineHeight);
        EXPECT_GT(CPdfDevice::CourierMetrics(size + 5).tmHeight, GetParam().lineHeight);
    }
}

// Size 100 is 106 units high, so a line of 106 takes it and a line of 105 has to drop to 95.
INSTANTIATE_TEST_SUITE_P(Heights, FontSizeTest,
                         ::testing::Values(SizeCase{106, 100}, SizeCase{105, 95},
                                           SizeCase{122, 115}, SizeCase{3, 5}));

class PdfSaveTest : public ::testing::Test {
  protected:
    // Draws the same as Save does, to give the content expected on disk; this relies on equal
    // drawing giving equal bytes.
    std::string Bytes() {
        CPdfDevice pdf(100);
        Draw(pdf, 20, 3, "new");
        return pdf.GetBytes();
    }
    bool Save(const std::string& path, CFileException* error) {
        CPdfDevice pdf(100);
        Draw(pdf, 20, 3, "new");
        return pdf.Save(path, error);
    }
    TempDir m_dir;
};

TEST_F(PdfSaveTest, WritesTheFileAndReplacesAnOldOne) {
    const std::string path = m_dir.File("report.pdf");
    WriteBytes(path, "old");
    CFileException error;
    ASSERT_TRUE(Save(path, &error));
    EXPECT_EQ(ReadBytes(path), Bytes());
    // The new file is the only name in the folder, so the save has cleaned up whatever it wrote on
    // the way.
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"report.pdf"});
}

// The step of the save that must fail; each row below sets exactly one.
struct Failure {
    bool write;
    bool fsync;
    bool rename;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one from PdfSaveTest.
class PdfSaveFailureTest : public PdfSaveTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(PdfSaveFailureTest, FailedSaveLeavesTheOldFile) {
    const std::string path = m_dir.File("report.pdf");
    WriteBytes(path, "old");
    // Created after the old file is written, so that the faults hit only the save. It is not
    // passed to Save and works by being in scope.
    FaultyIo io;
    io.failWrite = GetParam().write;
    io.failFsync = GetParam().fsync;
    io.failRename = GetParam().rename;
    CFileException error;
    EXPECT_FALSE(Save(path, &error));
    EXPECT_NE(error.m_cause, CFileException::none);
    // The error must name the file the caller asked for, not a temporary one.
    EXPECT_EQ(error.m_strFileName, path);
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"report.pdf"});  // no temporary left
}

INSTANTIATE_TEST_SUITE_P(Steps, PdfSaveFailureTest,
                         ::testing::Values(Failure{true, false, false}, Failure{false, true, false},
                                           Failure{false, false, true}));

TEST_F(PdfSaveTest, MissingFolderIsReported) {
    CFileException error;
    // The folder "gone" is never created, so the save has nowhere to write; it must report that
    // and not create the folder.
    EXPECT_FALSE(Save(m_dir.File("gone/report.pdf"), &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_TRUE(m_dir.Names().empty());
}

}  // namespace
