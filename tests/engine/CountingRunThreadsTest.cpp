// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "engine/CountingRun.h"
#include "engine/DriveMap.h"
#include "platform/files/FileException.h"
#include "platform/files/StdioFile.h"
#include "tests/support/StringSink.h"
#include "tests/support/TempDir.h"
#include "tests/support/VectorEntryList.h"

namespace {

// A real file object whose reads fail part way through every entry named "...bad.c", after
// one line has been counted.
class FailingFile : public SourceFile {
  public:
    bool OpenForCount(const std::string& entry) override {
        m_bad = entry.size() >= 5 && entry.compare(entry.size() - 5, 5, "bad.c") == 0;
        return m_file.OpenForCount(entry);
    }
    bool ReadPiece(char* buffer, unsigned limit) override {
        return m_file.ReadPiece(buffer, limit);
    }
    void CountToEnd(FileTally& tally, char* lineBuffer) override {
        if (m_bad) {
            ++tally.lines;
            ++tally.code;
            throw CFileException(CFileException::generic, EIO, m_file.GetFilePath());
        }
        m_file.CountToEnd(tally, lineBuffer);
    }
    void CloseAfterCount() override { m_file.CloseAfterCount(); }

  private:
    CStdioFile m_file;
    bool m_bad = false;
};

// What one run left behind.
struct Outcome {
    std::string text;
    int appends = 0;
    FileTally fileTally;
    FileTally totals;
    std::string raised;  // the message of the exception, once; empty when none
    int raisedCount = 0;
};

template <typename Run>
Outcome Capture(Run run) {
    Outcome outcome;
    StringSink sink;
    sink.SetText("an earlier report");
    outcome.fileTally.lines = 99;  // what an earlier run left
    try {
        run(sink, outcome.fileTally, outcome.totals);
    } catch (CFileException& e) {
        outcome.raised = e.GetErrorMessage();
        ++outcome.raisedCount;
    }
    outcome.text = sink.text();
    outcome.appends = sink.appends();
    return outcome;
}

struct TreeCase {
    const char* name;
    std::vector<std::string> entries;
    unsigned threads;
};

class CountingRunThreads : public testing::Test {
  protected:
    void SetUp() override {
        m_saved = DriveMap::Process();
        DriveMap::Process().Map('c', m_dir.path().string());
        m_dir.Write("src/main.cpp", "int main() {\r\n  // hi\r\n  return 0; /* ok */\r\n}\r\n");
        m_dir.Write("src/app.rc", "\n\n/* a\n b */\n");
        m_dir.Write("src/open.c", "/* never closed\nint x;\n");
        m_dir.Write("src/bad.c", "int y;\nint z;\n");
        m_dir.Write("src/empty.c", "");
        m_dir.Write("src/long.c", std::string(5000, 'x') + "\n// end\n");
        // Deep enough that the block-comment depth wraps in the 16-bit edition.
        std::string deep;
        for (int i = 0; i < 40000; ++i) {
            deep += "/*";
        }
        m_dir.Write("src/deep.c", deep + "\nx\n" + "*/ y\n");
        for (int i = 0; i < 40; ++i) {
            m_dir.Write("many/f" + std::to_string(i) + ".c",
                        std::string(static_cast<std::size_t>(i), '\n') + "int f;\n/* c */\n");
        }
    }
    void TearDown() override { DriveMap::Process() = m_saved; }

    TempDir m_dir;
    DriveMap m_saved;
};

class CountingRunThreadsTest : public CountingRunThreads,
                               public testing::WithParamInterface<TreeCase> {};

std::vector<std::string> Many(int copies, int failAt) {
    std::vector<std::string> entries;
    for (int i = 0; i < copies; ++i) {
        entries.push_back(i == failAt ? "c:\\src\\bad.c"
                                      : "c:\\many\\f" + std::to_string(i % 40) + ".c");
    }
    return entries;
}

const TreeCase kTrees[] = {
    {"Empty", {}, 4},
    {"OneFile", {"c:\\src\\main.cpp"}, 4},
    {"MixedWithMissingAndFolder",
     {"c:\\src\\main.cpp", "c:\\src\\gone.h", "c:\\src\\app.rc", "c:\\src", "x:\\nowhere.c",
      "c:\\src\\open.c", "c:\\src\\empty.c", "c:\\src\\long.c", "c:\\src\\deep.c",
      "c:\\src\\main.cpp"},
     3},
    {"MoreThreadsThanEntries", {"c:\\src\\app.rc", "c:\\src\\deep.c"}, 16},
    {"OneThread", {"c:\\src\\open.c", "c:\\src\\app.rc", "c:\\src\\gone.c"}, 1},
    {"LastEntryMissing", {"c:\\src\\main.cpp", "c:\\src\\gone.c"}, 2},
    {"ReadErrorInTheMiddle",
     {"c:\\src\\main.cpp", "c:\\src\\app.rc", "c:\\src\\bad.c", "c:\\src\\long.c"},
     4},
    {"ReadErrorFirst", {"c:\\src\\bad.c", "c:\\src\\main.cpp"}, 2},
    {"TwoReadErrorsTheFirstWins",
     {"c:\\src\\app.rc", "c:\\src\\bad.c", "c:\\src\\main.cpp", "c:\\src\\bad.c"},
     4},
    {"ManyEntries", Many(3000, -1), 8},
    {"ManyEntriesReadErrorLate", Many(3000, 2500), 8},
    {"ManyEntriesReadErrorEarly", Many(3000, 3), 8},
};

// The report, its appends, what the tallies are left holding and the exception raised are
// the same as the run on one thread gives, whatever the number of threads.
TEST_P(CountingRunThreadsTest, SameAsTheRunOnOneThread) {
    const TreeCase& row = GetParam();
    const VectorEntryList entries(row.entries);
    const Outcome one = Capture([&](ResultSink& sink, FileTally& fileTally, FileTally& totals) {
        FailingFile file;
        char buffer[kLineBufferSize] = {};
        RunCount(entries, file, sink, fileTally, totals, buffer);
    });
    const Outcome many = Capture([&](ResultSink& sink, FileTally& fileTally, FileTally& totals) {
        char buffer[kLineBufferSize] = {};
        RunCountOnThreads(
            entries, [] { return std::make_unique<FailingFile>(); }, sink, fileTally, totals,
            buffer, row.threads);
    });
    EXPECT_EQ(many.text, one.text);
    EXPECT_EQ(many.appends, one.appends);
    EXPECT_TRUE(many.fileTally == one.fileTally);
    EXPECT_TRUE(many.totals == one.totals);
    EXPECT_EQ(many.raised, one.raised);
    EXPECT_EQ(many.raisedCount, one.raisedCount);
    // The rows are really there: every entry up to a failed one has its row.
    if (!row.entries.empty() && one.raisedCount == 0) {
        EXPECT_NE(many.text.find("Total\r\n"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, CountingRunThreadsTest, testing::ValuesIn(kTrees),
                         [](const testing::TestParamInfo<TreeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CountingRunThreads, RowsBeforeAReadErrorAndTheErrorOnce) {
    const std::vector<std::string> list = {"c:\\src\\app.rc", "c:\\src\\bad.c",
                                           "c:\\src\\main.cpp"};
    const VectorEntryList entries(list);
    const Outcome many = Capture([&](ResultSink& sink, FileTally& fileTally, FileTally& totals) {
        char buffer[kLineBufferSize] = {};
        RunCountOnThreads(
            entries, [] { return std::make_unique<FailingFile>(); }, sink, fileTally, totals,
            buffer, 3);
    });
    EXPECT_EQ(many.text, "Lines\tCode\tComment\t\tFile\r\n\r\n04\t00\t02\t\tc:\\src\\app.rc\r\n");
    EXPECT_EQ(many.raisedCount, 1);
    EXPECT_EQ(many.raised, "An unknown error occurred while accessing c:\\src\\bad.c.");
    EXPECT_EQ(many.fileTally.lines, 1);
}

// A real read error, from a regular file that opens but cannot be read.
TEST_F(CountingRunThreads, RealReadErrorAsOnOneThread) {
    DriveMap::Process().Map('p', "/proc/self");
    CStdioFile probe;
    if (!probe.Open("p:\\mem", CStdioFile::modeRead)) {
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    }
    probe.Close();
    const std::vector<std::string> list = {"c:\\src\\main.cpp", "c:\\src\\app.rc", "p:\\mem",
                                           "c:\\src\\open.c"};
    const VectorEntryList entries(list);
    const Outcome one = Capture([&](ResultSink& sink, FileTally& fileTally, FileTally& totals) {
        CStdioFile file;
        char buffer[kLineBufferSize] = {};
        RunCount(entries, file, sink, fileTally, totals, buffer);
    });
    const Outcome many = Capture([&](ResultSink& sink, FileTally& fileTally, FileTally& totals) {
        char buffer[kLineBufferSize] = {};
        RunCountOnThreads(
            entries, [] { return std::make_unique<CStdioFile>(); }, sink, fileTally, totals, buffer,
            4);
    });
    ASSERT_EQ(one.raisedCount, 1);
    EXPECT_EQ(many.raisedCount, 1);
    EXPECT_EQ(many.raised, one.raised);
    EXPECT_EQ(many.text, one.text);
    EXPECT_EQ(many.appends, one.appends);
}

}  // namespace
