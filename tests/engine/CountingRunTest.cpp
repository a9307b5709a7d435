// SPDX-License-Identifier: MIT
#include "engine/CountingRun.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DriveMap.h"
#include "engine/FileCounter.h"
#include "platform/files/FileException.h"
#include "platform/files/StdioFile.h"
#include "tests/support/StringSink.h"
#include "tests/support/SystemOnly.h"
#include "tests/support/TempDir.h"
#include "tests/support/VectorEntryList.h"

namespace {

// Drive c stands for a temporary folder for the length of one test.
class CountingRunTest : public testing::Test {
  protected:
    void SetUp() override {
        m_saved = DriveMap::Process();
        DriveMap::Process().Map('c', m_dir.path().string());
    }
    void TearDown() override { DriveMap::Process() = m_saved; }

    std::string Run(const std::vector<std::string>& entries, StringSink& sink) {
        VectorEntryList list(entries);
        RunCount(list, m_file, sink, m_fileTally, m_totals, m_lineBuffer);
        return sink.text();
    }
    std::string Run(const std::vector<std::string>& entries) {
        StringSink sink;
        return Run(entries, sink);
    }

    TempDir m_dir;
    DriveMap m_saved;
    CStdioFile m_file;
    FileTally m_fileTally;
    FileTally m_totals;
    char m_lineBuffer[kLineBufferSize] = {};
};

TEST_F(CountingRunTest, ReportOverThreeEntriesOneMissing) {
    m_dir.Write("src/main.cpp", "int main() {\r\n  // hi\r\n  return 0; /* ok */\r\n}\r\n");
    m_dir.Write("src/app.rc", "\n\n/* a\n b */\n");
    StringSink sink;
    const std::string text = Run({"c:\\src\\main.cpp", "c:\\src\\gone.h", "c:\\src\\app.rc"}, sink);
    EXPECT_EQ(text,
              "Lines\tCode\tComment\t\tFile\r\n\r\n"
              "04\t03\t02\t\tc:\\src\\main.cpp\r\n"
              "File Open Failed\tc:\\src\\gone.h\r\n"
              "04\t00\t02\t\tc:\\src\\app.rc\r\n"
              "\r\n08\t03\t04\t\tTotal\r\n");
    EXPECT_EQ(sink.appends(), 3 * 3 + 2);
}

TEST_F(CountingRunTest, EmptyListEmptiesTheSinkAndWritesNothing) {
    StringSink sink;
    sink.SetText("an earlier report");
    EXPECT_EQ(Run({}, sink), "");
    EXPECT_EQ(sink.appends(), 0);
}

TEST_F(CountingRunTest, NothingOpensGivesZeroTotals) {
    EXPECT_EQ(Run({"c:\\a.c", "x:\\b.c"}),
              "Lines\tCode\tComment\t\tFile\r\n\r\n"
              "File Open Failed\tc:\\a.c\r\n"
              "File Open Failed\tx:\\b.c\r\n"
              "\r\n00\t00\t00\t\tTotal\r\n");
}

struct FileCase {
    const char* name;
    std::string bytes;
    const char* counts;  // the row's counts as the report prints them
};

class FileCases : public CountingRunTest, public testing::WithParamInterface<FileCase> {};

TEST_P(FileCases, RowCounts) {
    m_dir.Write("f.c", GetParam().bytes);
    EXPECT_EQ(Run({"c:\\f.c"}), std::string("Lines\tCode\tComment\t\tFile\r\n\r\n") +
                                    GetParam().counts + "\t\tc:\\f.c\r\n\r\n" + GetParam().counts +
                                    "\t\tTotal\r\n");
    // The fast counter of kelmora-count agrees with the run.
    FileCounter counter;
    const FileCounter::Outcome outcome = counter.Count((m_dir.path() / "f.c").string().c_str());
    ASSERT_EQ(outcome.status, FileCounter::Status::Counted);
    EXPECT_EQ(outcome.tally, m_fileTally);
    // So do the same bytes counted from memory, as a blob from a repository is.
    const FileCounter::Outcome fromMemory = counter.CountBytes(GetParam().bytes);
    ASSERT_EQ(fromMemory.status, FileCounter::Status::Counted);
    EXPECT_EQ(fromMemory.tally, m_fileTally);
    EXPECT_EQ(fromMemory.bytes, outcome.bytes);
    // Left out as binary in both, or in neither.
    EXPECT_EQ(counter.CountBytes(GetParam().bytes, true).status,
              counter.Count((m_dir.path() / "f.c").string().c_str(), true).status);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileCases,
    testing::Values(
        FileCase{"empty", "", "00\t00\t00"},
        FileCase{"last_line_without_lf", "a;\nb;", "02\t02\t00"},
        FileCase{"ctrl_z_in_the_middle",
                 "a;\nb; // x\x1A"
                 "c;\nd;\n",
                 "02\t02\t01"},
        FileCase{"starts_with_ctrl_z",
                 "\x1A"
                 "a;\n",
                 "00\t00\t00"},
        FileCase{"line_of_2046", std::string(2046, 'x') + "\n", "02\t01\t00"},
        FileCase{"line_of_2045", std::string(2045, 'x') + "\n", "01\t01\t00"},
        FileCase{"cr_only_line_ends", "a\rb\rc\r", "01\t01\t00"},
        FileCase{"nul_bytes", std::string("ab\0// c\n\0\0\n", 11), "02\t01\t00"},
        FileCase{"count_over_99", std::string(150, '\n'), "150\t00\t00"},
        // Past one 64 KiB block, a comment open across the block's end: the first line reads
        // as 35 pieces, and the empty lines inside the comment are no comment lines.
        FileCase{"several_blocks",
                 std::string(70000, ';') + "/*\n" + std::string(70000, '\n') + "*/\n",
                 "70036\t35\t02"}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST_F(CountingRunTest, OpenBlockCommentDoesNotReachTheNextFile) {
    m_dir.Write("a.c", "/* never closed\n");
    m_dir.Write("b.c", "int x;\n");
    EXPECT_EQ(Run({"c:\\a.c", "c:\\b.c"}),
              "Lines\tCode\tComment\t\tFile\r\n\r\n"
              "01\t00\t01\t\tc:\\a.c\r\n"
              "01\t01\t00\t\tc:\\b.c\r\n"
              "\r\n02\t01\t01\t\tTotal\r\n");
}

TEST_F(CountingRunTest, SamePathTwiceCountsTwice) {
    m_dir.Write("a b.c", "x;\n");
#ifdef _WIN32
    // Windows finds a file whatever the case of its name.
    EXPECT_EQ(Run({"c:\\a b.c", "C:\\A B.C", "c:\\a b.c"}),
              "Lines\tCode\tComment\t\tFile\r\n\r\n"
              "01\t01\t00\t\tc:\\a b.c\r\n"
              "01\t01\t00\t\tC:\\A B.C\r\n"
              "01\t01\t00\t\tc:\\a b.c\r\n"
              "\r\n03\t03\t00\t\tTotal\r\n");
#else
    EXPECT_EQ(Run({"c:\\a b.c", "C:\\A B.C", "c:\\a b.c"}),
              "Lines\tCode\tComment\t\tFile\r\n\r\n"
              "01\t01\t00\t\tc:\\a b.c\r\n"
              "File Open Failed\tC:\\A B.C\r\n"
              "01\t01\t00\t\tc:\\a b.c\r\n"
              "\r\n02\t02\t00\t\tTotal\r\n");
#endif
}

TEST_F(CountingRunTest, OnlyRegularFilesOpen) {
    KELMORA_POSIX_ONLY("FIFOs and /dev/zero");
    std::filesystem::create_directory(m_dir.path() / "dir");
    ASSERT_TRUE(m_dir.MakeFifo("fifo"));
    // A FIFO with no writer would block a plain open, and /dev/zero never ends.
    DriveMap::Process().Map('z', "/dev");
    EXPECT_EQ(Run({"c:\\dir", "c:\\fifo", "z:\\zero"}),
              "Lines\tCode\tComment\t\tFile\r\n\r\n"
              "File Open Failed\tc:\\dir\r\n"
              "File Open Failed\tc:\\fifo\r\n"
              "File Open Failed\tz:\\zero\r\n"
              "\r\n00\t00\t00\t\tTotal\r\n");
}

TEST_F(CountingRunTest, SecondRunReplacesTheFirst) {
    m_dir.Write("a.c", "x;\ny;\n");
    StringSink sink;
    Run({"c:\\a.c", "c:\\a.c"}, sink);
    EXPECT_EQ(Run({"c:\\a.c"}, sink),
              "Lines\tCode\tComment\t\tFile\r\n\r\n"
              "02\t02\t00\t\tc:\\a.c\r\n"
              "\r\n02\t02\t00\t\tTotal\r\n");
}

// A file object over entries of three lines each, which can refuse to open one entry or
// fail while reading one; it counts its opens and closes.
class ScriptedFile : public SourceFile {
  public:
    ScriptedFile(int refuseOpen, int failRead) : m_refuseOpen(refuseOpen), m_failRead(failRead) {}
    bool OpenForCount(const std::string& entry) override {
        ++m_tried;
        if (m_tried == m_refuseOpen) {
            return false;
        }
        m_path = entry;
        m_pieces = 0;
        ++m_opened;
        return true;
    }
    bool ReadPiece(char* buffer, unsigned) override {
        if (m_tried == m_failRead && m_pieces == 1) {
            throw CFileException(CFileException::generic, 5, m_path);
        }
        if (m_pieces++ == 3) {
            return false;
        }
        buffer[0] = 'x';
        buffer[1] = '\n';
        buffer[2] = '\0';
        return true;
    }
    void CloseAfterCount() override { ++m_closed; }

    int m_refuseOpen;
    int m_failRead;
    std::string m_path;
    int m_pieces = 0;
    int m_tried = 0;
    int m_opened = 0;
    int m_closed = 0;
};

// Every file the run opens and reads to its end it closes once; one that does not open is
// not closed; one whose read fails is left open to its owner, and the run ends there.
TEST_F(CountingRunTest, ClosesEachFileItOpenedAndReadToTheEnd) {
    struct Row {
        const char* name;
        int refuseOpen;  // the entry (1-based) that does not open; 0: none
        int failRead;    // the entry whose read fails; 0: none
        int opened;
        int closed;
        bool raises;
        const char* rows;  // what the report holds after its header
    };
    const Row rows[] = {
        {"all open", 0, 0, 3, 3, false,
         "03\t03\t00\t\tc:\\one.c\r\n03\t03\t00\t\tc:\\two.c\r\n03\t03\t00\t\tc:\\three.c\r\n"
         "\r\n09\t09\t00\t\tTotal\r\n"},
        {"second does not open", 2, 0, 2, 2, false,
         "03\t03\t00\t\tc:\\one.c\r\nFile Open Failed\tc:\\two.c\r\n03\t03\t00\t\tc:\\three.c\r\n"
         "\r\n06\t06\t00\t\tTotal\r\n"},
        {"second fails in its read", 0, 2, 2, 1, true, "03\t03\t00\t\tc:\\one.c\r\n"},
    };
    const std::vector<std::string> entries = {"c:\\one.c", "c:\\two.c", "c:\\three.c"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VectorEntryList list(entries);
        ScriptedFile file(row.refuseOpen, row.failRead);
        StringSink sink;
        bool raised = false;
        try {
            RunCount(list, file, sink, m_fileTally, m_totals, m_lineBuffer);
        } catch (const CFileException& e) {
            raised = true;
            EXPECT_EQ(e.m_cause, CFileException::generic);
            EXPECT_EQ(e.GetErrorMessage(), "An unknown error occurred while accessing c:\\two.c.");
        }
        EXPECT_EQ(raised, row.raises) << "the read error must pass through the run";
        EXPECT_EQ(sink.text(), std::string("Lines\tCode\tComment\t\tFile\r\n\r\n") + row.rows);
        EXPECT_EQ(file.m_opened, row.opened);
        EXPECT_EQ(file.m_closed, row.closed);
    }
}

TEST_F(CountingRunTest, RealReadErrorRaisesTheFileException) {
    // Reading a process's memory at address 0 fails with EIO although the file is a
    // regular one that opens.
    DriveMap::Process().Map('p', "/proc/self");
    CStdioFile probe;
    if (!probe.Open("p:\\mem", CStdioFile::modeRead)) {
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    }
    probe.Close();
    m_dir.Write("ok.c", "x;\n");
    StringSink sink;
    EXPECT_THROW(Run({"c:\\ok.c", "p:\\mem", "c:\\ok.c"}, sink), CFileException);
    EXPECT_EQ(sink.text(), "Lines\tCode\tComment\t\tFile\r\n\r\n01\t01\t00\t\tc:\\ok.c\r\n");
    // The run leaves the failed file to its owner, who may open the next one.
    EXPECT_TRUE(m_file.Open("c:\\ok.c", CStdioFile::modeRead));
}

}  // namespace
