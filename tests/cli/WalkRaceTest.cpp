// SPDX-License-Identifier: MIT
// A neighbour who swaps a sub-folder of the walked tree with a link to a folder that only
// root may read, over and over, while root walks the tree a few hundred times: the walk never
// lists that folder, and the counter never counts a file of it, even one that has the name
// of a file the walk did list.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunTool.h"
#include "tests/support/TempDir.h"

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kFiles = 12;

// Swaps `a` and `b` until it is killed, as nobody when the test runs as root.
pid_t StartSwapping(const std::filesystem::path& a, const std::filesystem::path& b) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(126);
        }
        for (;;) {
            ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
        }
    }
    return pid;
}

void Own(const std::filesystem::path& path) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(path.c_str(), kNobody, kNobody), 0) << path;
    }
}

TEST(WalkRaceTest, ASwappedSubFolderNeverLeadsTheWalkOutside) {
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    // The neighbour's tree: a folder of one-line files, and a link beside it.
    for (int i = 0; i < kFiles; ++i) {
        dir.Write("tree/sub/f" + std::to_string(i) + ".c", "x;\n");
    }
    // Root's own folder: files of the same names, of 50 lines, and one of its own.
    const std::string fifty(50, '\n');
    for (int i = 0; i < kFiles; ++i) {
        dir.Write("secret/f" + std::to_string(i) + ".c", fifty);
    }
    dir.Write("secret/secret.c", fifty);
    std::filesystem::permissions(dir.path() / "secret", std::filesystem::perms(0700));
    std::filesystem::create_directory_symlink(dir.path() / "secret", dir.path() / "tree/alt");
    for (const char* owned : {"tree", "tree/sub", "tree/alt"}) {
        Own(dir.path() / owned);
    }
    for (int i = 0; i < kFiles; ++i) {
        Own(dir.path() / ("tree/sub/f" + std::to_string(i) + ".c"));
    }

    const pid_t swapper = StartSwapping(dir.path() / "tree/sub", dir.path() / "tree/alt");
    ASSERT_GT(swapper, 0);
    int named = 0;
    int counted = 0;
    int walks = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string jobs = round % 2 == 0 ? "1" : "4";
        const ToolResult run = RunTool({"--format", "tsv", "-j", jobs, "tree"}, dir.path());
        ++walks;
        if (run.out.find("secret") != std::string::npos ||
            run.err.find("secret") != std::string::npos) {
            ++named;
        }
        if (run.out.find("file\t50\t") != std::string::npos) {
            ++counted;
        }
    }
    ::kill(swapper, SIGKILL);
    int status = 0;
    ::waitpid(swapper, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the neighbour could not start swapping";
    EXPECT_EQ(named, 0) << "of " << walks << " walks";
    EXPECT_EQ(counted, 0) << "of " << walks << " walks";
}

}  // namespace
