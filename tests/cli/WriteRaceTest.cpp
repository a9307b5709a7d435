// SPDX-License-Identifier: MIT
// The writer against a hostile neighbour: in a sticky world-writable folder (as /tmp is),
// another user owns the file root is told to write and a link to a file only root may read,
// and swaps the two names as fast as the system lets them. Whatever root's save follows, no
// file of root's may end up with the neighbour's owner or mode, and nothing is left behind.
// The neighbour runs as "nobody" in a child process; the tests need root to set that up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WriteUses.h"
#include "platform/files/SaveTarget.h"
#include "tests/support/TempDir.h"

namespace {

using namespace writeuses;

constexpr int kTries = 300;
const std::string kRootBytes = "root's own bytes\n";
const std::string kTheirBytes = "their bytes\n";

// fs.protected_symlinks: on, root may not follow a link of another user's in a sticky
// world-writable folder at all; off, it may, and the save writes the file the link leads to
// (as the shell's > does), which must keep root's owner and mode.
bool SymlinksProtected() {
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int value = 0;
    return setting >> value && value != 0;
}

// The neighbour: swaps `one` and `two` until it is killed.
pid_t StartSwapping(const fs::path& one, const fs::path& two) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(126);
        }
        for (;;) {
            if (::renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, two.c_str(), RENAME_EXCHANGE) != 0) {
                ::_exit(125);
            }
        }
    }
    return pid;
}

struct RacePlace {
    TempDir dir;
    fs::path sticky;
    fs::path rootOnly;
    fs::path source;

    RacePlace()
        : sticky(dir.path() / "sticky"),
          rootOnly(dir.path() / "root-only"),
          source(dir.path() / "a.c") {
        ::chmod(dir.path().c_str(), 0755);
        fs::create_directory(sticky);
        ::chmod(sticky.c_str(), 01777);
        dir.Write("a.c", "x;\n");
    }
    // The neighbour's file and link, and root's file, as each try begins.
    void Reset() const {
        for (const auto& entry : fs::directory_iterator(sticky)) {
            fs::remove(entry.path());
        }
        dir.Write("root-only", kRootBytes);
        ::chown(rootOnly.c_str(), 0, 0);
        ::chmod(rootOnly.c_str(), 0600);
        dir.Write("sticky/out", kTheirBytes);
        ::chmod((sticky / "out").c_str(), 0666);
        ::chown((sticky / "out").c_str(), kNobody, kNobody);
        fs::create_symlink(rootOnly, sticky / "alt");
        ::lchown((sticky / "alt").c_str(), kNobody, kNobody);
    }
};

// What a name of the neighbour's may be after a try: their link, or a file of theirs with
// their mode (the one they had, or root's replacement of it, which keeps both).
bool StillTheirs(const fs::path& name) {
    const auto st = Lstat(name);
    return S_ISLNK(st.st_mode) ||
           (S_ISREG(st.st_mode) && st.st_uid == kNobody && (st.st_mode & 07777) == 0666);
}

class WriteRaceTest : public testing::TestWithParam<Use> {};

TEST_P(WriteRaceTest, ANeighbourSwappingNamesGetsNoFileOfRoots) {
    if (!IsRoot()) {
        GTEST_SKIP() << "the neighbour is another user: root sets the race up";
    }
    const Use use = GetParam();
    const RacePlace place;
    const bool isProtected = SymlinksProtected();
    int refused = 0;
    int failures = 0;
    for (int attempt = 0; attempt < kTries && failures < 5; ++attempt) {
        // A fresh set-up each time: a lost race can leave the neighbour without their link.
        place.Reset();
        const pid_t neighbour = StartSwapping(place.sticky / "out", place.sticky / "alt");
        ASSERT_GT(neighbour, 0);
        const Outcome outcome = Write(use, (place.sticky / "out").string(), place.source,
                                      /*asUser=*/false, /*fullDisk=*/false);
        ::kill(neighbour, SIGKILL);
        int status = 0;
        ::waitpid(neighbour, &status, 0);
        const auto st = Lstat(place.rootOnly);
        const std::string bytes = Slurp(place.rootOnly);
        const bool rootFileKept =
            S_ISREG(st.st_mode) && st.st_uid == 0 && st.st_gid == 0 && (st.st_mode & 07777) == 0600;
        // Off: the link may be followed and root's file written, never anything else.
        // On: the system refuses the link, and root's file keeps its bytes.
        const bool bytesFine = bytes == kRootBytes || (!isProtected && LooksWritten(use, bytes));
        const bool theirsKept =
            StillTheirs(place.sticky / "out") && StillTheirs(place.sticky / "alt");
        if (!rootFileKept || !bytesFine || !theirsKept) {
            ++failures;
            ADD_FAILURE() << "try " << attempt << ": root's file is now " << st.st_uid << ":"
                          << st.st_gid << " " << std::oct << (st.st_mode & 07777) << std::dec
                          << (bytesFine ? "" : " with other bytes")
                          << (theirsKept ? "" : "; a name of the neighbour's is root's now");
        }
        if (!outcome.written) {
            ++refused;
            // A refusal names the file and says why: the name changed under the save, or
            // (links protected) the link may not be followed.
            EXPECT_NE(outcome.message.find("out"), std::string::npos) << outcome.message;
            const bool changed =
                outcome.message.find(SaveTarget::Describe(SaveTarget::kNameChanged)) !=
                std::string::npos;
            const bool denied = outcome.message.find("Permission denied") != std::string::npos;
            EXPECT_TRUE(changed || (isProtected && denied)) << outcome.message;
        }
        EXPECT_TRUE(WIFSIGNALED(status)) << "the neighbour stopped swapping: " << status;
        // The temporary files went with each save, in the sticky folder and in root's.
        const auto names = NamesIn(place.sticky);
        EXPECT_EQ(names, (std::vector<std::string>{"alt", "out"}));
        EXPECT_EQ(NamesIn(place.dir.path()),
                  (std::vector<std::string>{"a.c", "root-only", "sticky"}));
    }
    EXPECT_LT(refused, kTries) << "no save went through";
}

INSTANTIATE_TEST_SUITE_P(Uses, WriteRaceTest,
                         testing::Values(Use::output, Use::pdf, Use::desktopSave, Use::settings),
                         [](const testing::TestParamInfo<Use>& info) {
                             return std::string(UseName(info.param));
                         });

}  // namespace
