// SPDX-License-Identifier: MIT
// kelmora-count writes -o, --pdf and a project only when the whole run succeeded, standard
// output included, and a run that is killed leaves the old files whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RunChild.h"
#include "RunTool.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class OutputRulesTest : public testing::Test {
  protected:
    void SetUp() override {
        m_dir.Write("a.c", "x;\n");
        m_dir.Write("old.txt", "old text");
        m_dir.Write("old.pdf", "old pdf");
        m_dir.Write("old.kmr", "old project");
        m_dir.Write("p.kmr", "Lines\tCode\tComment\t\tFile\r\n\r\n1\t1\t0\t\tc:\\a.c\r\n");
    }
    // A device that is always full, as /dev/full is, made in the test's folder.
    int OpenFullDevice() {
        const fs::path full = m_dir.path() / "full";
        if (::mknod(full.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) != 0) {
            return -1;
        }
        return ::open(full.c_str(), O_WRONLY);
    }
    void ExpectOldFilesWhole() const {
        EXPECT_EQ(Slurp(m_dir.path() / "old.txt"), "old text");
        EXPECT_EQ(Slurp(m_dir.path() / "old.pdf"), "old pdf");
        EXPECT_EQ(Slurp(m_dir.path() / "old.kmr"), "old project");
    }
    TempDir m_dir;
};

TEST_F(OutputRulesTest, AFailedStandardOutputLeavesTheFilesAsTheyWere) {
    const int full = OpenFullDevice();
    if (full < 0) {
        GTEST_SKIP() << "no device node can be made here";
    }
    const Ended report = RunInto({"-o", "old.txt", "--pdf", "old.pdf", "a.c"}, m_dir.path(), full);
    EXPECT_EQ(report.status, 2);
    EXPECT_NE(report.err.find("cannot write to standard output: No space left on device"),
              std::string::npos)
        << report.err;
    const Ended project = RunInto({"--project", "p.kmr", "-o", "old.kmr"}, m_dir.path(), full);
    EXPECT_EQ(project.status, 2);
    ::close(full);
    ExpectOldFilesWhole();
    EXPECT_EQ(Names(m_dir.path()),
              (std::vector<std::string>{"a.c", "full", "old.kmr", "old.pdf", "old.txt", "p.kmr"}));
}

TEST_F(OutputRulesTest, HelpAndVersionIntoAFullDiskFail) {
    const int full = OpenFullDevice();
    if (full < 0) {
        GTEST_SKIP() << "no device node can be made here";
    }
    for (const char* option : {"--help", "--version"}) {
        const Ended ended = RunInto({option}, m_dir.path(), full);
        EXPECT_EQ(ended.status, 2) << option;
        EXPECT_NE(ended.err.find("No space left on device"), std::string::npos) << ended.err;
    }
    ::close(full);
}

// A reader that went away ends the run by SIGPIPE: the old files stay whole and no
// temporary file is left behind.
TEST_F(OutputRulesTest, ARunKilledBySigpipeLeavesTheOldFilesWhole) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ::close(pipe[0]);
    const Ended ended =
        RunInto({"-o", "old.txt", "--pdf", "old.pdf", "a.c"}, m_dir.path(), pipe[1]);
    ::close(pipe[1]);
    EXPECT_EQ(ended.signal, SIGPIPE);
    ExpectOldFilesWhole();
    EXPECT_EQ(Names(m_dir.path()),
              (std::vector<std::string>{"a.c", "old.kmr", "old.pdf", "old.txt", "p.kmr"}));
}

TEST_F(OutputRulesTest, AWholeRunWritesEveryFile) {
    const int out = ::open((m_dir.path() / "stdout").c_str(), O_WRONLY | O_CREAT, 0600);
    const Ended ended = RunInto({"-o", "old.txt", "--pdf", "old.pdf", "a.c"}, m_dir.path(), out);
    ::close(out);
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(Slurp(m_dir.path() / "old.txt"), Slurp(m_dir.path() / "stdout"));
    EXPECT_EQ(Slurp(m_dir.path() / "old.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
