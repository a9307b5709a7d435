// SPDX-License-Identifier: MIT
// Load and Store of the project serializer, over the form view's two controls and a file
// held in memory.
#include "document/FileSerial.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "DocumentFixture.h"
#include "engine/Edition.h"
#include "platform/commands/CommandIds.h"
#include "platform/files/Archive.h"
#include "platform/files/MemFile.h"

namespace {

using namespace std::string_literals;

// A list box that records the order of its refill and redraw calls.
class SpyListBox : public MemoryListBox {
  public:
    void ResetContent() override {
        events.push_back("reset");
        MemoryListBox::ResetContent();
    }
    int AddString(std::string_view text) override {
        events.push_back("add");
        return MemoryListBox::AddString(text);
    }
    void SetRedraw(bool redraw) override {
        events.push_back(redraw ? "redraw on" : "redraw off");
        MemoryListBox::SetRedraw(redraw);
    }
    std::vector<std::string> events;
};

class FileSerialTest : public ProjectTest {
  protected:
    // Serialize loading `bytes`; true unless the archive came back refused.
    bool Load(const std::string& bytes) {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        view.m_fileSerial.Serialize(ar);
        return !ar.IsRefused();
    }
    std::string Store() {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        view.m_fileSerial.Serialize(ar);
        return file.bytes();
    }
};

TEST_F(FileSerialTest, TheOneSerializerIsKnownWhileItLives) {
    EXPECT_EQ(g_pFileSerial, &view.m_fileSerial);
    {
        CFileView second;
        EXPECT_EQ(g_pFileSerial, &second.m_fileSerial);
    }
    EXPECT_EQ(g_pFileSerial, nullptr);
}

TEST_F(FileSerialTest, LoadPutsTheTextInTheBoxAndRebuildsTheSelectionInReportOrder) {
    const std::string report = MakeReport({
        {"C:\\SRC\\MAIN.CPP", true, {120, 85, 30}},
        {"C:\\SRC\\GONE.H", false},
        {"c:\\my projects\\app one\\app.rc", true, {7, 5, 0}},
    });
    selected.AddString("c:\\stale.c");
    ASSERT_TRUE(Load(report));
    EXPECT_EQ(results.text(), report);
    EXPECT_EQ(selected.Texts(),
              (Texts{"C:\\SRC\\MAIN.CPP", "C:\\SRC\\GONE.H", "c:\\my projects\\app one\\app.rc"}));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(CCommandQueue::Process().IsEmpty());
}

TEST_F(FileSerialTest, TheSelectionIsRebuiltWithRedrawingOff) {
    SpyListBox spy;
    view.m_selectedFiles.Attach(&spy);
    ASSERT_TRUE(Load(MakeReport({{"c:\\a.c"}, {"c:\\b.c"}})));
    EXPECT_EQ(spy.events, (Texts{"redraw off", "reset", "add", "add", "redraw on"}));
}

struct RefusalCase {
    const char* name;
    std::string bytes;
};

class RefusalTest : public FileSerialTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, EmptiesBothControlsTellsTheUserAndPostsNew) {
    results.SetWindowText(MakeReport({{"c:\\old.c"}}));
    selected.AddString("c:\\old.c");
    EXPECT_FALSE(Load(GetParam().bytes));
    EXPECT_EQ(results.text(), "");
    EXPECT_EQ(selected.GetCount(), 0);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Unrecognized File Format!");
    EXPECT_EQ(prompts.shown[0].caption, "Kelmora");
    EXPECT_EQ(prompts.shown[0].type, MB_OK | MB_ICONEXCLAMATION);
    unsigned id = 0;
    ASSERT_TRUE(CCommandQueue::Process().Pop(id));
    EXPECT_EQ(id, ID_FILE_NEW);
    EXPECT_TRUE(CCommandQueue::Process().IsEmpty());
}

const std::string kRows = "\r\n07\t05\t00\t\tc:\\a.c\r\n\r\n07\t05\t00\t\tTotal\r\n";

INSTANTIATE_TEST_SUITE_P(
    NotAProject, RefusalTest,
    testing::Values(RefusalCase{"OtherCase", "lines\tcode\tcomment\t\tfile\r\n" + kRows},
                    RefusalCase{"SpacesForTabs", "Lines Code Comment  File\r\n" + kRows},
                    RefusalCase{"EmptyFirstLine", "\r\nLines\tCode\tComment\t\tFile\r\n" + kRows},
                    RefusalCase{"NulInFirstLine", "Lines\tCode\0\tComment\t\tFile\r\n"s + kRows},
                    RefusalCase{"ShortHeader", "Lines\tCode\tComment\t\tFil"},
                    RefusalCase{"LeadingNul", "\0Lines\tCode\tComment\t\tFile\r\n"s + kRows},
                    RefusalCase{"HeaderAfterLoneLf", "x\nLines\tCode\tComment\t\tFile\r\n"},
                    RefusalCase{"SomeOtherFile",
                                "#include <stdio.h>\r\nint main(void) { return 0; }\r\n"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(FileSerialTest, AHeaderFollowedByMoreTextOnItsLineIsAccepted) {
    const std::string bytes = "Lines\tCode\tComment\t\tFile and more, even c:\\x\r\n" + kRows;
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(results.text(), bytes);
    // The header line's own colon counts like any other.
    EXPECT_EQ(selected.Texts(), (Texts{"c:\\x", "c:\\a.c"}));
}

TEST_F(FileSerialTest, EveryLineWithAColonGivesTheTextFromJustBeforeIt) {
    const std::string bytes =
        "Lines\tCode\tComment\t\tFile\r\n"
        "note: see below\r\n"         // text before the colon: one character of it is kept
        ":leading colon\r\n"          // no character before the colon: nothing is added
        "x:\r\n"                      // the colon ends the line
        "10\t10\t0\t\td:\\a:b.c\r\n"  // only the first colon counts
        "no colon here\r\n"
        "\tq:\\tab\tin\\path\r\n"
        "a lone\rcr: inside\r\n"  // a lone CR does not end a line
        "last line without end z:";
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(selected.Texts(),
              (Texts{"e: see below", "x:", "d:\\a:b.c", "q:\\tab\tin\\path", "r: inside", "z:"}));
}

TEST_F(FileSerialTest, APathNamedTwiceGivesTwoEntries) {
    ASSERT_TRUE(Load(MakeReport({{"c:\\a.c"}, {"C:\\A.C"}, {"c:\\a.c", false}})));
    EXPECT_EQ(selected.Texts(), (Texts{"c:\\a.c", "C:\\A.C", "c:\\a.c"}));
}

TEST_F(FileSerialTest, TheTextEndsAtItsFirstNulByte) {
    const std::string report = MakeReport({{"c:\\a.c"}, {"c:\\b.c"}});
    const std::string cut = report.substr(0, report.find("c:\\b.c") + 4);
    ASSERT_TRUE(Load(cut + "\0c:\\hidden.c\r\n"s));
    EXPECT_EQ(results.text(), cut);
    EXPECT_EQ(selected.Texts(), (Texts{"c:\\a.c", "c:\\b"}));
}

TEST_F(FileSerialTest, OnlyTheFirst2047CharactersOfALineAreSeen) {
    const std::string longName = "c:\\" + std::string(3000, 'n') + ".c";
    const std::string late = std::string(2047, 'x') + ":late";  // its colon lies past 2047
    ASSERT_TRUE(Load(MakeReport({{longName}}) + late + "\r\n"));
    ASSERT_EQ(selected.GetCount(), 1);
    std::string entry;
    selected.GetText(0, entry);
    EXPECT_EQ(entry.size(), 2047u - std::string("00\t00\t00\t\t").size());
    EXPECT_EQ(entry, longName.substr(0, entry.size()));
}

TEST_F(FileSerialTest, ALongProjectIsReadWhole) {
    std::vector<ReportRow> rows;
    for (int i = 0; i < 4000; ++i) {
        rows.push_back({"c:\\src\\file" + std::to_string(i) + ".c", true, {i, i, 0}});
    }
    const std::string report = MakeReport(rows);
    ASSERT_GT(report.size(), 32765u);
    ASSERT_TRUE(Load(report));
    if constexpr (edition::kProjectLoadIsLimited) {
        // The 16-bit edition stops after 32,765 bytes.
        EXPECT_EQ(results.text(), report.substr(0, 32765));
        EXPECT_LT(selected.GetCount(), 4000);
    } else {
        EXPECT_EQ(results.text(), report);
        EXPECT_EQ(selected.GetCount(), 4000);
        std::string last;
        selected.GetText(3999, last);
        EXPECT_EQ(last, "c:\\src\\file3999.c");
    }
}

// A file in memory that counts what is read from it, and may say it is longer or shorter
// than it is.
class CountingFile : public CMemFile {
  public:
    explicit CountingFile(std::string_view bytes, std::uint64_t length)
        : CMemFile(bytes), m_length(length) {}
    std::size_t Read(void* buffer, std::size_t count) override {
        ++reads;
        const std::size_t n = CMemFile::Read(buffer, count);
        bytesRead += n;
        return n;
    }
    std::uint64_t GetLength() const override { return m_length; }

    int reads = 0;
    std::size_t bytesRead = 0;

  private:
    std::uint64_t m_length;
};

// Loads `bytes` through a counting file that says it is `length` bytes long.
struct CountedLoad {
    bool loaded;
    int reads;
    std::size_t bytesRead;
};
CountedLoad LoadCounting(const std::string& bytes, std::uint64_t length, CEdit& results,
                         CListBox& selected) {
    CountingFile file(bytes, length);
    CArchive ar(&file, CArchive::load);
    const bool loaded = CFileSerial::Load(ar, results, selected);
    return {loaded, file.reads, file.bytesRead};
}

TEST_F(FileSerialTest, AFileThatIsNoProjectIsRefusedOnItsFirstBlock) {
    const std::string notAProject(8 << 20, 'x');
    const CountedLoad load =
        LoadCounting(notAProject, notAProject.size(), view.m_results, view.m_selectedFiles);
    EXPECT_FALSE(load.loaded);
    EXPECT_EQ(load.reads, 1);
    EXPECT_LE(load.bytesRead, 64u * 1024);
    EXPECT_EQ(results.text(), "");
}

TEST_F(FileSerialTest, AProjectIsReadIntoABufferSizedFromItsLength) {
    std::vector<ReportRow> rows(20000, {"c:\\src\\a.c"});
    const std::string report = MakeReport(rows);
    const CountedLoad load =
        LoadCounting(report, report.size(), view.m_results, view.m_selectedFiles);
    ASSERT_TRUE(load.loaded);
    if constexpr (!edition::kProjectLoadIsLimited) {
        EXPECT_EQ(load.reads, 2);  // the first block, then the rest at once
        EXPECT_EQ(load.bytesRead, report.size());
        EXPECT_EQ(results.text(), report);
    }
}

TEST_F(FileSerialTest, AProjectLongerThanItsLengthSaidIsReadWhole) {
    std::vector<ReportRow> rows(20000, {"c:\\src\\a.c"});
    const std::string report = MakeReport(rows);
    ASSERT_TRUE(LoadCounting(report, 100, view.m_results, view.m_selectedFiles).loaded);
    EXPECT_EQ(results.text(),
              report.substr(
                  0, edition::kProjectLoadIsLimited ? edition::kProjectLoadLimit : report.size()));
}

// No buffer can be as long as the file says: the load is refused with the file exception,
// not ended by the lack of memory.
TEST_F(FileSerialTest, AProjectTooLargeForMemoryRaisesTheFileException) {
    if constexpr (edition::kProjectLoadIsLimited) {
        GTEST_SKIP() << "the 16-bit edition reads no more than its limit";
    }
    const std::string report = MakeReport({{"c:\a.c"}});
    try {
        LoadCounting(report, ~std::uint64_t{0} - 8, view.m_results, view.m_selectedFiles);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, ENOMEM);
        EXPECT_EQ(e.GetSystemReason(), "Cannot allocate memory");
    }
}

TEST_F(FileSerialTest, StoreWritesTheBoxByteForByte) {
    const std::string report = MakeReport({{"c:\\with space\\a b.c"}, {"c:\\gone.h", false}});
    results.SetWindowText(report);
    EXPECT_EQ(Store(), report);
    EXPECT_EQ(results.text(), report);
}

TEST_F(FileSerialTest, StoringAnEmptyBoxWritesAndShowsTheEmptyReport) {
    const std::string written = Store();
    EXPECT_EQ(written, "Lines\tCode\tComment\t\tFile\r\n\r\n0\t0\t0\t\tTotal\r\n");
    EXPECT_EQ(written.size(), 42u);
    EXPECT_EQ(results.text(), written);
    // Opened again, it gives an empty selection.
    selected.AddString("c:\\a.c");
    ASSERT_TRUE(Load(written));
    EXPECT_EQ(selected.GetCount(), 0);
}

TEST_F(FileSerialTest, UnboundControlsRefuseQuietlyAndStoreTheEmptyReport) {
    CFileView unbound;
    CMemFile file(MakeReport({{"c:\\a.c"}}));
    CArchive ar(&file, CArchive::load);
    unbound.m_fileSerial.Serialize(ar);
    // An unbound box reads back empty, so the file cannot be checked: it is refused.
    EXPECT_TRUE(ar.IsRefused());
    CMemFile out;
    CArchive store(&out, CArchive::store);
    unbound.m_fileSerial.Serialize(store);
    EXPECT_EQ(out.bytes(), report::kEmptyReport);
}

}  // namespace
