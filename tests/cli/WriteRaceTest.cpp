// SPDX-License-Identifier: MIT
// The writer against a hostile neighbour in a sticky world-writable folder (as /tmp is):
// another user who swaps their own file, the one root is told to write, with a link to a
// file only root may read, or who makes and removes such a link under the name root's save
// is to make, as fast as the system lets them. Whatever root's save follows, no file of
// root's may end up with another owner or mode, no name of the neighbour's becomes root's,
// and nothing is left behind. The neighbour runs as "nobody" in a child process; the tests
// need root to set that up.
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
#include <tuple>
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
    // Root's file as each try begins, and an empty sticky folder.
    void Reset() const {
        for (const auto& entry : fs::directory_iterator(sticky)) {
            fs::remove(entry.path());
        }
        dir.Write("root-only", kRootBytes);
        EXPECT_EQ(::chown(rootOnly.c_str(), 0, 0), 0);
        ::chmod(rootOnly.c_str(), 0600);
    }
    fs::path Out() const { return sticky / "out"; }
};

// What a name of the neighbour's may be after a try: their link, or a file of theirs with
// their mode (the one they had, or root's replacement of it, which keeps both).
bool StillTheirs(const fs::path& name) {
    const auto st = Lstat(name);
    return S_ISLNK(st.st_mode) ||
           (S_ISREG(st.st_mode) && st.st_uid == kNobody && (st.st_mode & 07777) == 0666);
}

// The neighbour: what they put in the sticky folder before each try, what they do as
// "nobody" until they are killed, and whether their names are as they may be afterwards.
struct Neighbour {
    const char* name;
    void (*setUp)(const RacePlace&);
    void (*run)(const RacePlace&);
    bool (*namesFine)(const RacePlace&);
};

void TheirOwn(const fs::path& path) {
    EXPECT_EQ(::lchown(path.c_str(), kNobody, kNobody), 0) << path;
}

const Neighbour kNeighbours[] = {
    // Their file `out` and their link `alt` to root's file, swapped as fast as can be.
    {"SwapsTheirFileAndALink",
     [](const RacePlace& p) {
         p.dir.Write("sticky/out", kTheirBytes);
         ::chmod(p.Out().c_str(), 0666);
         TheirOwn(p.Out());
         fs::create_symlink(p.rootOnly, p.sticky / "alt");
         TheirOwn(p.sticky / "alt");
     },
     [](const RacePlace& p) {
         const fs::path alt = p.sticky / "alt";
         while (::renameat2(AT_FDCWD, p.Out().c_str(), AT_FDCWD, alt.c_str(), RENAME_EXCHANGE) ==
                0) {
         }
         ::_exit(125);  // a name of theirs is no longer theirs
     },
     [](const RacePlace& p) {
         return NamesIn(p.sticky) == std::vector<std::string>{"alt", "out"} &&
                StillTheirs(p.Out()) && StillTheirs(p.sticky / "alt");
     }},
    // No `out` at first: a link of theirs to root's file comes and goes under that name, so
    // that root's save of a new file meets it.
    {"MakesAndRemovesALink", [](const RacePlace&) {},
     [](const RacePlace& p) {
         for (;;) {
             // Made or not (root's file may hold the name), the name is let go again.
             const int made = ::symlink(p.rootOnly.c_str(), p.Out().c_str());
             static_cast<void>(made);
             ::unlink(p.Out().c_str());
         }
     },
     [](const RacePlace& p) {
         // Their link, root's new file (made when the name was free), or nothing.
         const auto names = NamesIn(p.sticky);
         return names.empty() || names == std::vector<std::string>{"out"};
     }},
};

pid_t StartNeighbour(const Neighbour& neighbour, const RacePlace& place) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(126);
        }
        neighbour.run(place);
        ::_exit(125);
    }
    return pid;
}

class WriteRaceTest : public testing::TestWithParam<std::tuple<const Neighbour*, Use>> {};

TEST_P(WriteRaceTest, GetsNoFileOfRoots) {
    if (!IsRoot()) {
        GTEST_SKIP() << "the neighbour is another user: root sets the race up";
    }
    const Neighbour& neighbourKind = *std::get<0>(GetParam());
    const Use use = std::get<1>(GetParam());
    const RacePlace place;
    const bool isProtected = SymlinksProtected();
    int refused = 0;
    int failures = 0;
    for (int attempt = 0; attempt < kTries && failures < 5; ++attempt) {
        // A fresh set-up each time: a lost race can leave the neighbour without their link.
        place.Reset();
        neighbourKind.setUp(place);
        const pid_t neighbour = StartNeighbour(neighbourKind, place);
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
        const bool theirsKept = neighbourKind.namesFine(place);
        if (!rootFileKept || !bytesFine || !theirsKept) {
            ++failures;
            ADD_FAILURE() << "try " << attempt << ": root's file is now " << st.st_uid << ":"
                          << st.st_gid << " " << std::oct << (st.st_mode & 07777) << std::dec
                          << (bytesFine ? "" : " with other bytes")
                          << (theirsKept ? ""
                                         : "; the sticky folder holds " +
                                               testing::PrintToString(NamesIn(place.sticky)) +
                                               ", or a name of the neighbour's is root's");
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
        EXPECT_TRUE(WIFSIGNALED(status)) << "the neighbour stopped: " << status;
        // The temporary files went with each save, in the sticky folder (namesFine) and in
        // root's.
        EXPECT_EQ(NamesIn(place.dir.path()),
                  (std::vector<std::string>{"a.c", "root-only", "sticky"}));
    }
    EXPECT_LT(refused, kTries) << "no save went through";
}

std::vector<std::tuple<const Neighbour*, Use>> AllRaces() {
    std::vector<std::tuple<const Neighbour*, Use>> races;
    for (const Neighbour& neighbour : kNeighbours) {
        for (const Use use : {Use::output, Use::pdf, Use::desktopSave, Use::settings}) {
            races.emplace_back(&neighbour, use);
        }
    }
    return races;
}

INSTANTIATE_TEST_SUITE_P(Neighbours, WriteRaceTest, testing::ValuesIn(AllRaces()),
                         [](const testing::TestParamInfo<std::tuple<const Neighbour*, Use>>& info) {
                             return std::string(std::get<0>(info.param)->name) +
                                    UseName(std::get<1>(info.param));
                         });

// Twenty saves of one file at once: the file ends as one of them wrote it, whole; a save
// refused is refused because another took the name first, and no temporary file is left.
TEST(ConcurrentSaves, OfOneFileLeaveOneWholeAndRefuseTheOthers) {
    TempDir dir;
    const fs::path target = dir.Write("p.kmr", kOld);
    constexpr int kWriters = 20;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> writers;
    for (int i = 0; i < kWriters; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go[1]);
            SaveTarget save;
            if (save.Open(target.string()) != 0) {
                ::_exit(3);
            }
            const std::string bytes(100000, static_cast<char>('a' + i));
            if (save.Write(bytes.data(), bytes.size()) != 0) {
                ::_exit(3);
            }
            char c;
            const ssize_t ended = ::read(go[0], &c, 1);  // all commit together
            static_cast<void>(ended);
            const int reason = save.Commit();
            ::_exit(reason == 0 ? 0 : reason == SaveTarget::kNameChanged ? 1 : 2);
        }
        writers.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);  // the end of the pipe lets every writer go
    std::string written;
    for (int i = 0; i < kWriters; ++i) {
        int status = 0;
        ::waitpid(writers[static_cast<std::size_t>(i)], &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_LE(WEXITSTATUS(status), 1) << "writer " << i;
        if (WEXITSTATUS(status) == 0) {
            written += static_cast<char>('a' + i);
        }
    }
    ASSERT_FALSE(written.empty()) << "every save was refused";
    const std::string bytes = Slurp(target);
    ASSERT_EQ(bytes.size(), 100000u);
    EXPECT_EQ(bytes, std::string(100000, bytes[0]));
    EXPECT_NE(written.find(bytes[0]), std::string::npos) << "the file is a refused save's";
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"p.kmr"}));
}

}  // namespace
