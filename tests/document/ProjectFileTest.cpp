// SPDX-License-Identifier: MIT
// Project files on disk: what Save writes comes back from Open byte for byte, and the
// reading and writing that kelmora-count does give what the program's Open and Save give.
#include "document/ProjectFile.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>
#include <vector>

#include "DocumentFixture.h"
#include "document/FileSerial.h"
#include "engine/Edition.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/controls/MemoryListBox.h"
#include "platform/files/Archive.h"
#include "platform/files/FileException.h"
#include "platform/files/MemFile.h"

namespace {

using namespace std::string_literals;

class RoundTripTest : public ProjectTest {
  protected:
    // Saves `report` as Save does, opens it again as Open does, and checks both the file
    // and the reloaded box against it.
    void RoundTrip(const std::string& report, const Texts& paths) {
        CountingRun(report);
        prompts.saveNames = {Path("round.kmr")};
        ASSERT_TRUE(document.DoFileSave());
        EXPECT_EQ(ReadBytes(Path("round.kmr")), report);
        results.SetWindowText("");
        selected.ResetContent();
        ASSERT_NE(docTemplate.OpenDocumentFile(Path("round.kmr").c_str()), nullptr);
        EXPECT_EQ(results.text(), report);
        EXPECT_EQ(selected.Texts(), paths);
        // kelmora-count reads the same entries.
        const ProjectEntries read = ReadProjectEntries(Path("round.kmr"));
        EXPECT_EQ(read.status, ProjectEntries::Status::loaded);
        EXPECT_EQ(read.entries, paths);
    }
};

TEST_F(RoundTripTest, FileRowsOpenFailureRowsAndPathsWithSpaces) {
    const Texts paths = {"C:\\SRC\\MAIN.CPP", "c:\\my projects\\gone away.h",
                         "d:\\work tree\\a b\\c d.rc", "c:\\src\\main.cpp"};
    RoundTrip(MakeReport({{paths[0], true, {120, 85, 30}},
                          {paths[1], false},
                          {paths[2], true, {7, 5, 0}},
                          {paths[3], true, {1234567, 0, 99}}}),
              paths);
}

TEST_F(RoundTripTest, AHundredThousandLineReport) {
    std::vector<ReportRow> rows;
    Texts paths;
    for (int i = 0; i < 100000; ++i) {
        paths.push_back("c:\\tree " + std::to_string(i % 97) + "\\file" + std::to_string(i) +
                        ".cpp");
        rows.push_back({paths.back(), i % 10 != 3, {i, i / 2, i % 7}});
    }
    const std::string report = MakeReport(rows);
    ASSERT_GT(report.size(), 32765u);
    if constexpr (edition::kProjectLoadIsLimited) {
        CountingRun(report);
        prompts.saveNames = {Path("round.kmr")};
        ASSERT_TRUE(document.DoFileSave());
        EXPECT_EQ(ReadBytes(Path("round.kmr")), report);  // saved whole, read back in part
    } else {
        RoundTrip(report, paths);
    }
}

TEST_F(RoundTripTest, TheEmptyReport) {
    prompts.saveNames = {Path("round.kmr")};
    ASSERT_TRUE(document.DoFileSave());
    ASSERT_NE(docTemplate.OpenDocumentFile(Path("round.kmr").c_str()), nullptr);
    EXPECT_EQ(results.text(), report::kEmptyReport);
    EXPECT_EQ(selected.GetCount(), 0);
}

struct EntriesCase {
    const char* name;
    std::string bytes;
    ProjectEntries::Status status;
    Texts entries;
};

// Where an empty file is not loaded at all, the list keeps what it held: nothing.
constexpr ProjectEntries::Status kEmptyFileStatus =
    edition::kEmptyFileLoads ? ProjectEntries::Status::refused : ProjectEntries::Status::loaded;

class ProjectEntriesTest : public testing::TestWithParam<EntriesCase> {};

TEST_P(ProjectEntriesTest, GivesWhatOpeningWouldPutInTheList) {
    TempDir dir;
    const ProjectEntries read = ReadProjectEntries(dir.Write("p.kmr", GetParam().bytes).string());
    EXPECT_EQ(read.status, GetParam().status);
    EXPECT_EQ(read.entries, GetParam().entries);
    EXPECT_EQ(read.message,
              read.status == ProjectEntries::Status::refused ? "Unrecognized File Format!" : "");
    // The bytes in memory give the same.
    const ProjectEntries loaded = LoadProjectEntries(GetParam().bytes);
    EXPECT_EQ(loaded.status, read.status);
    EXPECT_EQ(loaded.entries, read.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProjectEntriesTest,
    testing::Values(EntriesCase{"Report",
                                MakeReport({{"c:\\a.c"}, {"c:\\gone.h", false}, {"c:\\a.c"}}),
                                ProjectEntries::Status::loaded,
                                {"c:\\a.c", "c:\\gone.h", "c:\\a.c"}},
                    EntriesCase{"EmptyReport",
                                std::string(report::kEmptyReport),
                                ProjectEntries::Status::loaded,
                                {}},
                    EntriesCase{"EmptyFile", "", kEmptyFileStatus, {}},
                    EntriesCase{"WrongCase",
                                "LINES\tCODE\tCOMMENT\t\tFILE\r\nc:\\a.c\r\n",
                                ProjectEntries::Status::refused,
                                {}},
                    EntriesCase{"NulInTheMiddle",
                                "Lines\tCode\tComment\t\tFile\r\nc:\\a.c\r\n\0c:\\b.c"s,
                                ProjectEntries::Status::loaded,
                                {"c:\\a.c"}}),
    [](const testing::TestParamInfo<EntriesCase>& info) { return std::string(info.param.name); });

// kelmora-count streams a project through its own reader; what it gives must be exactly
// what the program's loader puts in the Selected Files list, at every edge of a line: the
// 2047 characters a line fetch sees, a CR LF split by the 64 KiB blocks the file is read in,
// lone CRs and LFs, a NUL, and the 16-bit edition's 32,765-byte cut.
struct StreamCase {
    const char* name;
    std::string bytes;
};

class ProjectStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(ProjectStreamTest, GivesWhatTheLoaderGives) {
    const std::string& bytes = GetParam().bytes;
    MemoryEdit resultsBox;
    MemoryListBox selectedBox;
    CEdit results;
    CListBox selected;
    results.Attach(&resultsBox);
    selected.Attach(&selectedBox);
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    const bool loaded = CFileSerial::Load(ar, results, selected);

    TempDir dir;
    const ProjectEntries read = ReadProjectEntries(dir.Write("p.kmr", bytes).string());
    EXPECT_EQ(read.status,
              loaded ? ProjectEntries::Status::loaded : ProjectEntries::Status::refused);
    EXPECT_EQ(read.entries, selectedBox.Texts());
    EXPECT_EQ(LoadProjectEntries(bytes).entries, selectedBox.Texts());
}

const std::string kHead = "Lines\tCode\tComment\t\tFile\r\n";

// A line of `length` characters with a drive path whose ':' is at `colon`.
std::string LineWithColonAt(std::size_t length, std::size_t colon) {
    std::string line(length, 'x');
    line[colon - 1] = 'c';
    line[colon] = ':';
    return line;
}

// The head, then filler lines so that the next byte is at `offset`.
std::string PaddedTo(std::size_t offset) {
    std::string text = kHead;
    while (text.size() + 102 <= offset) {
        text += "01\t01\t00\t\tc:\\" + std::string(88, 'p') + ".c\r\n";  // 100 + CR LF
    }
    return text + std::string(offset - text.size(), 'q');
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ProjectStreamTest,
    testing::Values(
        StreamCase{"ShortLines", kHead + "\r\n01\t01\t00\t\tc:\\a.c\r\n:first\r\nab:c\r\n"},
        StreamCase{"ColonAtTheLastSeenCharacter", kHead + LineWithColonAt(3000, 2046) + "\r\n"},
        StreamCase{"ColonJustBeyondWhatIsSeen", kHead + LineWithColonAt(3000, 2047) + "\r\n"},
        StreamCase{"LineOf2046", kHead + LineWithColonAt(2046, 5) + "\r\nc:\\z\r\n"},
        StreamCase{"LineOf2047", kHead + LineWithColonAt(2047, 5) + "\r\nc:\\z\r\n"},
        StreamCase{"LineOf2048", kHead + LineWithColonAt(2048, 5) + "\r\nc:\\z\r\n"},
        StreamCase{"CrAsThe2047thCharacter",
                   kHead + LineWithColonAt(2046, 5) + "\r\r\n" + LineWithColonAt(2046, 9) + "\r"},
        StreamCase{"LoneCrAndLf", kHead + "c:\\a\rb\nc:\\d\r\r\n\n\nc:\\e\r"},
        StreamCase{"CrLfSplitByTheBlock", PaddedTo(65535) + "c:\\x\r\nc:\\y\r\n"},
        StreamCase{"CrEndsTheFirstBlock", PaddedTo(65535 - 4) + "c:\\x\r\nc:\\y"},
        StreamCase{"LongLineAcrossBlocks",
                   PaddedTo(65000) + LineWithColonAt(200000, 70000) + "\r\nc:\\after\r\n"},
        StreamCase{"NulEndsTheText", kHead + "c:\\a\r\nc:\\b\0c:\\c\r\n"s},
        StreamCase{"CutByThe16BitLimit", PaddedTo(32760) + "c:\\path\\past\\the\\cut\r\n"},
        StreamCase{"HeaderWithoutLineEnd", "Lines\tCode\tComment\t\tFile and more"},
        StreamCase{"HeaderCutShort", "Lines\tCode\tComment\t\tFil"},
        StreamCase{"HeaderAfterABlankLine", "\r\n" + kHead}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

#ifdef __linux__
TEST(ProjectEntries, AFileWhoseLengthSaysZeroIsReadToItsEnd) {
    // The system's /proc files give their size as 0 and their bytes when read: such a file
    // is read (and here refused, holding no report), not taken for an empty one.
    const ProjectEntries read = ReadProjectEntries("/proc/self/status");
    EXPECT_EQ(read.status, ProjectEntries::Status::refused);
    EXPECT_EQ(read.message, "Unrecognized File Format!");
}
#endif

TEST(ProjectEntries, AFileThatCannotBeReadSaysWhy) {
    TempDir dir;
    const std::string missing = (dir.path() / "missing.kmr").string();
    const ProjectEntries read = ReadProjectEntries(missing);
    EXPECT_EQ(read.status, ProjectEntries::Status::unreadable);
    EXPECT_EQ(read.message, missing + " was not found.");
    const ProjectEntries folder = ReadProjectEntries(dir.path().string());
    EXPECT_EQ(folder.status, ProjectEntries::Status::unreadable);
    EXPECT_EQ(folder.message, "Access to " + dir.path().string() + " was denied. (Is a directory)");
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.kmr").c_str(), 0600), 0);
    EXPECT_EQ(ReadProjectEntries((dir.path() / "fifo.kmr").string()).message,
              "An unknown error occurred while accessing " + (dir.path() / "fifo.kmr").string() +
                  ". (not a regular file)");
#endif
    FaultyIo io;
    io.failReads = true;
    const ProjectEntries broken = ReadProjectEntries(dir.Write("p.kmr", "x").string());
    EXPECT_EQ(broken.status, ProjectEntries::Status::unreadable);
    EXPECT_EQ(broken.message, "A hardware I/O error was reported while accessing " +
                                  (dir.path() / "p.kmr").string() + ". (Input/output error)");
}

TEST(WriteProjectFile, WritesWhatSaveWrites) {
    TempDir dir;
    const std::string path = (dir.path() / "out.kmr").string();
    const std::string report = MakeReport({{"c:\\a b.c"}, {"c:\\gone.h", false}});
    WriteProjectFile(path, report);
    EXPECT_EQ(ReadBytes(path), report);
    WriteProjectFile(path, "");
    EXPECT_EQ(ReadBytes(path), report::kEmptyReport);
    EXPECT_EQ(FolderNames(dir.path()), (Texts{"out.kmr"}));
}

TEST(WriteProjectFile, AFailedWriteRaisesAndKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.Write("out.kmr", "old").string();
    FaultyIo io;
    io.writeRoom = 5;
    try {
        WriteProjectFile(path, MakeReport({{"c:\\a.c"}}));
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.GetErrorMessage(), "Disk full while accessing " + path + ".");
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(FolderNames(dir.path()), (Texts{"out.kmr"}));
    EXPECT_THROW(WriteProjectFile((dir.path() / "no such folder" / "x.kmr").string(), "x"),
                 CFileException);
}

}  // namespace
