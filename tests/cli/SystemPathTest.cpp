// SPDX-License-Identifier: MIT
// Operands are opened as the system resolves them: "link/../a.c" is the file cat reads, not
// the one its text names, and relative operands work in a working folder deeper than a path
// can reach. The report still names them in drive form from their text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunTool.h"
#include "tests/support/TempDir.h"

namespace {

struct ResolvedCase {
    const char* operand;
    const char* lines;  // the total's lines, as TSV writes them
    const char* named;  // the row's path below the temporary folder
};

class SystemPathTest : public testing::TestWithParam<ResolvedCase> {};

// `link` leads to real/sub, so "link/.." is real: its a.c has three lines, the a.c beside
// link has one.
TEST_P(SystemPathTest, OpensWhatTheSystemResolves) {
    TempDir dir;
    dir.Write("a.c", "x;\n");
    dir.Write("real/a.c", "x;\ny;\nz;\n");
    dir.Write("real/sub/b.c", "b;\n");
    std::filesystem::create_directory_symlink(dir.path() / "real/sub", dir.path() / "link");
    const ResolvedCase& c = GetParam();
    const ToolResult run = RunTool({"--format", "tsv", c.operand}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    std::string total = "total\t";
    total += c.lines;
    total += '\t';
    std::string row = "\t";
    row += (dir.path() / c.named).string();
    row += '\n';
    EXPECT_NE(run.out.find(total), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(row), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Operands, SystemPathTest,
                         testing::Values(ResolvedCase{"link/../a.c", "3",
                                                      "a.c"},  // cat link/../a.c
                                         ResolvedCase{"a.c", "1", "a.c"},
                                         ResolvedCase{"link/../sub/b.c", "1", "sub/b.c"},
                                         // A folder: what ls link/.. lists, named from the text.
                                         ResolvedCase{"link/..", "4", "a.c"}));

// Runs kelmora-count with its working folder at the open folder `cwd`.
ToolResult RunIn(int cwd, const std::vector<std::string>& args,
                 const std::filesystem::path& scratch) {
    const auto outPath = scratch / "out", errPath = scratch / "err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (::fchdir(cwd) != 0) {
            ::_exit(127);
        }
        std::string tool = KELMORA_COUNT;
        std::vector<std::string> copies = args;
        std::vector<char*> argv{tool.data()};
        for (std::string& a : copies) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        ::execv(tool.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ToolResult result;
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(DeepWorkingFolderTest, RelativeOperandsWorkBelowPathMax) {
    TempDir dir;
    const std::string name(200, 'd');
    int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    std::size_t length = dir.path().string().size();
    while (fd >= 0 && length <= PATH_MAX + 400) {
        ::mkdirat(fd, name.c_str(), 0755);
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        length += name.size() + 1;
    }
    ASSERT_GE(fd, 0);
    const int file = ::openat(fd, "bottom.c", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(file, "a;\nb;\n", 6), 6);
    ::close(file);
    ::mkdirat(fd, "sub", 0755);
    const int sub = ::openat(fd, "sub", O_RDONLY | O_DIRECTORY);
    const int inSub = ::openat(sub, "in.c", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(inSub, "c;\n", 3), 3);
    ::close(inSub);
    ::close(sub);

    const struct {
        std::vector<std::string> args;
        const char* total;
    } cases[] = {
        {{"--format", "tsv", "bottom.c"}, "total\t2\t"},
        {{"--format", "tsv", "sub/in.c", "bottom.c"}, "total\t3\t"},
        {{"--format", "tsv", "."}, "total\t3\t"},
        {{"--format", "tsv", "sub"}, "total\t1\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ToolResult run = RunIn(fd, c.args, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.total), std::string::npos) << run.out << run.err;
    }
    ::close(fd);
    // remove_all cannot reach so deep; rm can.
    EXPECT_EQ(std::system(("rm -rf '" + (dir.path() / name).string() + "'").c_str()), 0);
}

}  // namespace

// A tree deeper than the walk holds descriptors for: every level is walked, at one job and
// at several, the folders above the deep ones opened again on the way back up.
TEST(DeepTreeTest, EveryLevelIsWalked) {
    TempDir dir;
    constexpr int kLevels = 150;
    std::string path = "tree";
    for (int level = 0; level < kLevels; ++level) {
        dir.Write(path + "/f.c", "x;\n");
        dir.Write(path + "/g/sib.c", "y;\n");  // a sub-folder before the deeper one
        path += "/d";
    }
    for (const char* jobs : {"1", "4"}) {
        const ToolResult run = RunTool({"--format", "tsv", "-j", jobs, "tree"}, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("total\t" + std::to_string(2 * kLevels) + "\t"), std::string::npos)
            << jobs << " jobs: " << run.out.substr(run.out.size() > 300 ? run.out.size() - 300 : 0);
    }
}
