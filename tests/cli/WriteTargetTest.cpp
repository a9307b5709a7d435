// SPDX-License-Identifier: MIT
// The one file writer, over every kind of target and for every use: the project save, the
// PDF, the settings file and kelmora-count's -o. Each case writes in a child process that
// runs as the unprivileged user "nobody" when the tests run as root, so that what a user
// may not write is really refused; the parent then looks at what the folder holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WriteUses.h"
#include "platform/files/SaveFile.h"
#include "tests/support/FaultyIo.h"
#include "tests/support/TempDir.h"

namespace {

using namespace writeuses;

// ---- The target kinds ----------------------------------------------------------------

// The folder the cases write in belongs to the user who writes.
struct Place {
    TempDir dir;
    fs::path folder;  // owned by the writing user
    fs::path source;  // a source file for kelmora-count
    uid_t user;

    Place() : folder(dir.path() / "w"), source(dir.path() / "a.c") {
        user = IsRoot() ? kNobody : ::getuid();
        ::chmod(dir.path().c_str(), 0755);
        fs::create_directory(folder);
        Own(folder);
        dir.Write("a.c", "x;\n");
    }
    void Own(const fs::path& path, uid_t owner = static_cast<uid_t>(-1)) const {
        if (IsRoot()) {
            const uid_t uid = owner == static_cast<uid_t>(-1) ? user : owner;
            EXPECT_EQ(::lchown(path.c_str(), uid, uid), 0) << path;
        }
    }
    fs::path File(const std::string& name, const std::string& bytes, mode_t mode) const {
        const fs::path path = folder / name;
        dir.Write("w/" + name, bytes);
        ::chmod(path.c_str(), mode);
        Own(path);
        return path;
    }
};

struct Kind {
    const char* name;
    // Makes the target in the place and gives its path.
    std::function<std::string(const Place&)> make;
    // Whether the write goes through (for the settings file, see settingsWritten).
    bool written;
    // The system's reason a refusal gives.
    const char* reason;
    // Checks the place afterwards; `written` tells what the writer said.
    std::function<void(const Place&, Use, const Outcome&)> check;
    bool asUser = true;
    bool fullDisk = false;  // the disk is full (through the file calls): not for -o
    // The settings file is read before it is written: a FIFO or a device, which it does
    // not read, it leaves alone.
    bool settingsLeftAlone = false;
};

void ExpectNames(const fs::path& folder, std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    EXPECT_EQ(NamesIn(folder), names) << "a temporary file is left behind";
}

// A file of another owner, writable by the writing user's group, in a sticky folder of
// another owner with `mode`.
std::string StickyFile(const Place& p, mode_t mode) {
    const fs::path folder = p.folder / "sticky";
    fs::create_directory(folder);
    p.dir.Write("w/sticky/g.txt", kOld);
    ::chmod((folder / "g.txt").c_str(), 0664);
    if (IsRoot()) {
        EXPECT_EQ(::chown((folder / "g.txt").c_str(), 4321, p.user), 0);
        EXPECT_EQ(::chown(folder.c_str(), 4321, p.user), 0);
    }
    ::chmod(folder.c_str(), mode);
    return (folder / "g.txt").string();
}

void ExpectStickyFileWritten(const Place& p, Use use, const Outcome&) {
    const fs::path file = p.folder / "sticky/g.txt";
    EXPECT_TRUE(LooksWritten(use, Slurp(file)));
    const auto st = Lstat(file);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    if (IsRoot()) {
        EXPECT_EQ(st.st_uid, 4321u);
    }
    ExpectNames(p.folder / "sticky", {"g.txt"});
}

// The text of a command's standard output.
std::string Output(const std::string& command) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return text;
    }
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        text.append(buffer, n);
    }
    ::pclose(pipe);
    return text;
}

// The file's ACL as getfacl shows it, numerically, without the header.
std::string AclOf(const fs::path& file) {
    return Output("getfacl -cn '" + file.string() + "' 2>/dev/null");
}

std::string AttributeOf(const fs::path& file, const char* name) {
    char value[256];
    const ssize_t n = ::lgetxattr(file.c_str(), name, value, sizeof value);
    return n < 0 ? std::string() : std::string(value, static_cast<std::size_t>(n));
}

// Whether the place's file system keeps user attributes and ACLs (tmpfs and ext4 do).
bool TakesAttributes(const fs::path& file) {
    return ::lsetxattr(file.c_str(), "user.probe", "1", 1, 0) == 0 &&
           ::lremovexattr(file.c_str(), "user.probe") == 0 &&
           std::system(("setfacl -m u:4321:r '" + file.string() + "' 2>/dev/null").c_str()) == 0 &&
           std::system(("setfacl -b '" + file.string() + "'").c_str()) == 0;
}

// A file of 0640 that a named user may also write, with an attribute of the user's own, as
// `chmod 640 f; setfacl -m u:4321:rw f; setfattr -n user.note -v keep f` leave it.
const char kAclKept[] = "user::rw-\nuser:4321:rw-\ngroup::r--\nmask::rw-\nother::---\n\n";

const Kind kKinds[] = {
    {"NewFile", [](const Place& p) { return (p.folder / "new").string(); }, true, "",
     [](const Place& p, Use use, const Outcome&) {
         const auto st = Lstat(p.folder / "new");
         EXPECT_TRUE(S_ISREG(st.st_mode));
         EXPECT_EQ(st.st_mode & 07777, 0644u);
         EXPECT_TRUE(LooksWritten(use, Slurp(p.folder / "new")));
         ExpectNames(p.folder, {"new"});
     }},
    {"OwnPrivateFile", [](const Place& p) { return p.File("private", kOld, 0600).string(); }, true,
     "",
     [](const Place& p, Use use, const Outcome&) {
         const auto st = Lstat(p.folder / "private");
         EXPECT_EQ(st.st_mode & 07777, 0600u);
         EXPECT_EQ(st.st_uid, p.user);
         EXPECT_TRUE(LooksWritten(use, Slurp(p.folder / "private")));
         ExpectNames(p.folder, {"private"});
     }},
    {"AnotherOwnersPrivateFile",
     [](const Place& p) {
         const auto path = p.File("theirs", kOld, 0600);
         p.Own(path, 4321);
         return path.string();
     },
     false, "Permission denied",
     [](const Place& p, Use, const Outcome&) {
         if (!IsRoot()) {
             return;  // no other owner can be given without root
         }
         EXPECT_EQ(Slurp(p.folder / "theirs"), kOld);
         EXPECT_EQ(Lstat(p.folder / "theirs").st_uid, 4321u);
         ExpectNames(p.folder, {"theirs"});
     }},
    // Root may write another's file: it is replaced, and keeps its owner and mode.
    {"AnotherOwnersFileWrittenByRoot",
     [](const Place& p) {
         const auto path = p.File("theirs", kOld, 0640);
         p.Own(path, 4321);
         return path.string();
     },
     true, "",
     [](const Place& p, Use use, const Outcome&) {
         const auto st = Lstat(p.folder / "theirs");
         EXPECT_EQ(st.st_uid, 4321u);
         EXPECT_EQ(st.st_gid, 4321u);
         EXPECT_EQ(st.st_mode & 07777, 0640u);
         EXPECT_TRUE(LooksWritten(use, Slurp(p.folder / "theirs")));
         ExpectNames(p.folder, {"theirs"});
     },
     /*asUser=*/false},
    {"ReadOnlyFile", [](const Place& p) { return p.File("ro", kOld, 0444).string(); }, false,
     "Permission denied",
     [](const Place& p, Use, const Outcome&) {
         EXPECT_EQ(Slurp(p.folder / "ro"), kOld);
         EXPECT_EQ(Lstat(p.folder / "ro").st_mode & 07777, 0444u);
         ExpectNames(p.folder, {"ro"});
     }},
    {"Symlink",
     [](const Place& p) {
         p.File("real", kOld, 0640);
         fs::create_symlink("real", p.folder / "link");
         p.Own(p.folder / "link");
         return (p.folder / "link").string();
     },
     true, "",
     [](const Place& p, Use use, const Outcome&) {
         EXPECT_TRUE(fs::is_symlink(p.folder / "link"));
         EXPECT_EQ(fs::read_symlink(p.folder / "link"), "real");
         EXPECT_TRUE(LooksWritten(use, Slurp(p.folder / "real")));
         EXPECT_EQ(Lstat(p.folder / "real").st_mode & 07777, 0640u);
         ExpectNames(p.folder, {"link", "real"});
     }},
    {"DanglingSymlink",
     [](const Place& p) {
         fs::create_symlink("made", p.folder / "dangling");
         p.Own(p.folder / "dangling");
         return (p.folder / "dangling").string();
     },
     true, "",
     [](const Place& p, Use use, const Outcome&) {
         EXPECT_TRUE(fs::is_symlink(p.folder / "dangling"));
         EXPECT_TRUE(S_ISREG(Lstat(p.folder / "made").st_mode));
         EXPECT_TRUE(LooksWritten(use, Slurp(p.folder / "made")));
         ExpectNames(p.folder, {"dangling", "made"});
     }},
    // The FIFO's reader (opened by the test before the write) gets the bytes.
    {"Fifo",
     [](const Place& p) {
         const auto path = p.folder / "fifo";
         ::mkfifo(path.c_str(), 0666);
         p.Own(path);
         return path.string();
     },
     true, "",
     [](const Place& p, Use, const Outcome&) {
         EXPECT_TRUE(S_ISFIFO(Lstat(p.folder / "fifo").st_mode));
         ExpectNames(p.folder, {"fifo"});
     },
     true, false, /*settingsLeftAlone=*/true},
    {"CharacterDevice",
     [](const Place& p) {
         const auto path = p.folder / "null";
         if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
             return std::string();
         }
         ::chmod(path.c_str(), 0666);  // past the umask
         return path.string();
     },
     true, "",
     [](const Place& p, Use, const Outcome&) {
         EXPECT_TRUE(S_ISCHR(Lstat(p.folder / "null").st_mode));
         ExpectNames(p.folder, {"null"});
     },
     true, false, /*settingsLeftAlone=*/true},
    // The other name keeps the old bytes: the file is replaced, not rewritten.
    {"HardLinkedFile",
     [](const Place& p) {
         const auto path = p.File("one", kOld, 0644);
         fs::create_hard_link(path, p.folder / "two");
         return path.string();
     },
     true, "",
     [](const Place& p, Use use, const Outcome&) {
         EXPECT_TRUE(LooksWritten(use, Slurp(p.folder / "one")));
         EXPECT_EQ(Slurp(p.folder / "two"), kOld);
         EXPECT_EQ(Lstat(p.folder / "one").st_mode & 07777, 0644u);
         ExpectNames(p.folder, {"one", "two"});
     }},
    {"Folder",
     [](const Place& p) {
         fs::create_directory(p.folder / "dir");
         p.Own(p.folder / "dir");
         return (p.folder / "dir").string();
     },
     false, "Is a directory",
     [](const Place& p, Use, const Outcome&) {
         EXPECT_TRUE(fs::is_directory(p.folder / "dir"));
         EXPECT_TRUE(fs::is_empty(p.folder / "dir"));
     }},
    // No temporary file can be made beside it: the file is written in place.
    {"FileInAReadOnlyFolder",
     [](const Place& p) {
         fs::create_directory(p.folder / "locked");
         p.dir.Write("w/locked/f", kOld);
         p.Own(p.folder / "locked/f");
         ::chmod((p.folder / "locked").c_str(), 0555);
         p.Own(p.folder / "locked");
         return (p.folder / "locked/f").string();
     },
     true, "",
     [](const Place& p, Use use, const Outcome&) {
         EXPECT_TRUE(LooksWritten(use, Slurp(p.folder / "locked/f")));
         ExpectNames(p.folder / "locked", {"f"});
     }},
    // Another user's file that this user may write, in a sticky folder of another user
    // (group-writable, and world-writable as /tmp is): the folder takes new files but lets
    // no one else's be replaced, so the file is written in place, as the shell's > does.
    {"FileInAStickyFolder", [](const Place& p) { return StickyFile(p, 01775); }, true, "",
     ExpectStickyFileWritten},
    {"FileInAWorldWritableStickyFolder", [](const Place& p) { return StickyFile(p, 01777); }, true,
     "", ExpectStickyFileWritten},
    {"NewFileInAReadOnlyFolder",
     [](const Place& p) {
         fs::create_directory(p.folder / "locked");
         ::chmod((p.folder / "locked").c_str(), 0555);
         p.Own(p.folder / "locked");
         return (p.folder / "locked/new").string();
     },
     false, "Permission denied",
     [](const Place& p, Use, const Outcome&) { ExpectNames(p.folder / "locked", {}); }},
    {"LongestName",
     [](const Place& p) { return p.File(std::string(255, 'n'), kOld, 0644).string(); }, true, "",
     [](const Place& p, Use use, const Outcome&) {
         EXPECT_TRUE(LooksWritten(use, Slurp(p.folder / std::string(255, 'n'))));
         ExpectNames(p.folder, {std::string(255, 'n')});
     }},
    // A device that is always full (as /dev/full): written directly, it says so.
    {"FullDevice",
     [](const Place& p) {
         const auto path = p.folder / "full";
         if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) {
             return std::string();
         }
         ::chmod(path.c_str(), 0666);  // past the umask
         return path.string();
     },
     false, "No space left on device",
     [](const Place& p, Use, const Outcome&) {
         EXPECT_TRUE(S_ISCHR(Lstat(p.folder / "full").st_mode));
         ExpectNames(p.folder, {"full"});
     },
     true, false, /*settingsLeftAlone=*/true},
    // The ACL and the attributes go with the replacement, and the group gains nothing.
    {"FileWithAnAclAndAttributes",
     [](const Place& p) {
         const auto path = p.File("acl", kOld, 0640);
         if (!TakesAttributes(path)) {
             return std::string();
         }
         EXPECT_EQ(std::system(("setfacl -m u:4321:rw '" + path.string() + "'").c_str()), 0);
         ::lsetxattr(path.c_str(), "user.note", "keep", 4, 0);
         return path.string();
     },
     true, "",
     [](const Place& p, Use use, const Outcome&) {
         const fs::path file = p.folder / "acl";
         EXPECT_TRUE(LooksWritten(use, Slurp(file)));
         EXPECT_EQ(AclOf(file), kAclKept);
         EXPECT_EQ(AttributeOf(file, "user.note"), "keep");
         EXPECT_EQ(Lstat(file).st_mode & 07777, 0660u);  // the mask shows as the group's
         ExpectNames(p.folder, {"acl"});
     }},
    // A folder's default ACL is for new files; the replacement of an old one without an ACL
    // gets none.
    {"FileInAFolderWithADefaultAcl",
     [](const Place& p) {
         const auto path = p.File("plain", kOld, 0640);
         if (!TakesAttributes(path)) {
             return std::string();
         }
         EXPECT_EQ(std::system(("setfacl -d -m u:4321:rwx '" + p.folder.string() + "'").c_str()),
                   0);
         return path.string();
     },
     true, "",
     [](const Place& p, Use use, const Outcome&) {
         const fs::path file = p.folder / "plain";
         EXPECT_TRUE(LooksWritten(use, Slurp(file)));
         EXPECT_EQ(AclOf(file), "user::rw-\ngroup::r--\nother::---\n\n");
         EXPECT_EQ(AttributeOf(file, "system.posix_acl_access"), "");
         EXPECT_EQ(Lstat(file).st_mode & 07777, 0640u);
         ExpectNames(p.folder, {"plain"});
     }},
    // The user's own file of a group they are not in: a replacement could not keep the group,
    // so the file is written in place, and keeps it.
    {"OwnFileOfAnotherGroup",
     [](const Place& p) {
         const auto path = p.File("group", kOld, 0664);
         if (!IsRoot() || ::lchown(path.c_str(), p.user, 4321) != 0) {
             return std::string();
         }
         return path.string();
     },
     true, "",
     [](const Place& p, Use use, const Outcome&) {
         const fs::path file = p.folder / "group";
         EXPECT_TRUE(LooksWritten(use, Slurp(file)));
         const auto st = Lstat(file);
         EXPECT_EQ(st.st_uid, p.user);
         EXPECT_EQ(st.st_gid, 4321u);
         EXPECT_EQ(st.st_mode & 07777, 0664u);
         ExpectNames(p.folder, {"group"});
     }},
    {"FullDisk", [](const Place& p) { return p.File("f", kOld, 0644).string(); }, false,
     "No space left on device",
     [](const Place& p, Use, const Outcome&) {
         EXPECT_EQ(Slurp(p.folder / "f"), kOld);
         ExpectNames(p.folder, {"f"});
     },
     true, /*fullDisk=*/true},
};

class WriteTargetTest : public testing::TestWithParam<std::tuple<const Kind*, Use>> {};

TEST_P(WriteTargetTest, FollowsTheRules) {
    const Kind& kind = *std::get<0>(GetParam());
    const Use use = std::get<1>(GetParam());
    if (!kind.asUser && !IsRoot()) {
        GTEST_SKIP() << "only root may write another user's file";
    }
    if (kind.fullDisk && use == Use::output) {
        GTEST_SKIP() << "the file calls of another process cannot be made to fail";
    }
    const Place place;
    const std::string target = kind.make(place);
    if (target.empty()) {
        GTEST_SKIP() << "this kind of target cannot be made here (a device node, user attributes)";
    }
    // A FIFO's reader, there before the writer comes; it takes what is written.
    int reader = -1;
    if (S_ISFIFO(Lstat(target).st_mode)) {
        reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
    }
    const Outcome outcome = Write(use, target, place.source, kind.asUser, kind.fullDisk);
    const bool leftAlone = use == Use::settings && kind.settingsLeftAlone;
    const bool written = kind.written && !leftAlone;
    if (written) {
        EXPECT_TRUE(outcome.written) << outcome.message;
        EXPECT_EQ(outcome.message, "");
    } else {
        EXPECT_FALSE(outcome.written);
        EXPECT_NE(outcome.message.find(target), std::string::npos) << outcome.message;
        if (!leftAlone) {
            EXPECT_NE(outcome.message.find(kind.reason), std::string::npos) << outcome.message;
        }
    }
    if (reader >= 0) {
        std::string got;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(reader, buffer, sizeof buffer)) > 0) {
            got.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(reader);
        if (written) {
            EXPECT_TRUE(LooksWritten(use, got)) << got;
        } else {
            EXPECT_EQ(got, "");
        }
    }
    kind.check(place, use, outcome);
}

std::vector<std::tuple<const Kind*, Use>> AllCases() {
    std::vector<std::tuple<const Kind*, Use>> cases;
    for (const Kind& kind : kKinds) {
        for (const Use use :
             {Use::project, Use::desktopSave, Use::pdf, Use::settings, Use::output}) {
            cases.emplace_back(&kind, use);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, WriteTargetTest, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<std::tuple<const Kind*, Use>>& info) {
                             return std::string(std::get<0>(info.param)->name) +
                                    UseName(std::get<1>(info.param));
                         });

// ---- A run that is killed ------------------------------------------------------------

// A child that writes the new bytes and then waits; it tells the parent the temporary
// file's name (empty for an unnamed one) once the bytes are in.
struct Writer {
    pid_t pid = -1;
    std::string temporary;
};

Writer StartWriter(const std::string& target, bool namedOnly, int signal) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    Writer writer;
    writer.pid = ::fork();
    if (writer.pid == 0) {
        ::close(channel[0]);
        FaultyIo io;
        io.noUnnamedFiles = namedOnly;
        CSaveFile file;
        if (!file.Open(target.c_str())) {
            ::_exit(1);
        }
        file.Write("new bytes", 9);
        const std::string name = file.GetTempPath() + "\n";
        if (::write(channel[1], name.data(), name.size()) < 0) {
            ::_exit(1);
        }
        if (signal != 0) {
            const rlimit noCore{0, 0};  // SIGQUIT would leave a core file
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::raise(signal);
        }
        for (;;) {
            ::pause();
        }
    }
    ::close(channel[1]);
    // One line: the child stays alive, its end of the pipe open, until it is killed.
    char c = 0;
    while (::read(channel[0], &c, 1) == 1 && c != '\n') {
        writer.temporary += c;
    }
    ::close(channel[0]);
    return writer;
}

class KilledWriteTest : public testing::TestWithParam<int> {};

TEST_P(KilledWriteTest, LeavesTheOldFileWholeAndNoTemporaryFile) {
    TempDir dir;
    const auto target = dir.Write("p.kmr", kOld);
    const Writer writer = StartWriter(target.string(), /*namedOnly=*/true, GetParam());
    ASSERT_GT(writer.pid, 0);
    // The temporary file was there while the child wrote.
    EXPECT_EQ(fs::path(writer.temporary).parent_path(), dir.path());
    int status = 0;
    ::waitpid(writer.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_EQ(Slurp(target), kOld);
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"p.kmr"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledWriteTest,
                         testing::Values(SIGTERM, SIGINT, SIGPIPE, SIGHUP, SIGQUIT),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// kill -9 runs no handler: only an unnamed temporary file leaves nothing behind.
TEST(KilledWrite, AnUnnamedTemporaryFileOutlivesNoKill) {
    TempDir dir;
    const auto target = dir.Write("p.kmr", kOld);
    const Writer writer = StartWriter(target.string(), /*namedOnly=*/false, 0);
    ASSERT_GT(writer.pid, 0);
    ::kill(writer.pid, SIGKILL);
    int status = 0;
    ::waitpid(writer.pid, &status, 0);
    if (!writer.temporary.empty()) {
        GTEST_SKIP() << "this file system has no unnamed temporary files";
    }
    EXPECT_EQ(Slurp(target), kOld);
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"p.kmr"}));
}

// A named temporary file is there only until the rename; a longest name gets a short one.
TEST(SaveTarget, TheTemporaryNameIsShortAndGoneAfterCommit) {
    TempDir dir;
    const auto target = dir.Write(std::string(255, 'x'), kOld);
    FaultyIo io;
    io.noUnnamedFiles = true;
    CSaveFile file;
    ASSERT_TRUE(file.Open(target.c_str()));
    EXPECT_LE(fs::path(file.GetTempPath()).filename().string().size(), 16u);
    file.Write("new", 3);
    file.Close();
    EXPECT_EQ(Slurp(target), "new");
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{std::string(255, 'x')}));
}

// A dangling link of another user's in a sticky world-writable folder: root's save follows
// it exactly when the system's own open would (fs.protected_symlinks on: never; off: it
// makes the file the link names). The system's answer comes from the same set-up, opened
// with O_CREAT in a child.
TEST(DanglingLink, OfAnotherUserInAStickyFolderIsFollowedAsTheSystemWould) {
    if (!IsRoot()) {
        GTEST_SKIP() << "the link's owner is another user: root sets it up";
    }
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const auto makeSetUp = [&](const std::string& name) {
        const fs::path sticky = dir.path() / name;
        fs::create_directory(sticky);
        ::chmod(sticky.c_str(), 01777);
        fs::create_symlink(dir.path() / (name + "-made"), sticky / "link");
        EXPECT_EQ(::lchown((sticky / "link").c_str(), kNobody, kNobody), 0);
        return sticky / "link";
    };
    const fs::path systemLink = makeSetUp("system");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(systemLink.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ::_exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const bool systemFollows = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ASSERT_EQ(systemFollows, fs::exists(dir.path() / "system-made"));

    const fs::path ourLink = makeSetUp("ours");
    SaveTarget target;
    const int opened = target.Open(ourLink.string());
    if (systemFollows) {
        ASSERT_EQ(opened, 0);
        ASSERT_EQ(target.Write("new", 3), 0);
        ASSERT_EQ(target.Commit(), 0);
        EXPECT_EQ(Slurp(dir.path() / "ours-made"), "new");
    } else {
        EXPECT_EQ(opened, EACCES);
        EXPECT_FALSE(fs::exists(dir.path() / "ours-made"));
    }
    EXPECT_TRUE(fs::is_symlink(ourLink));
    EXPECT_EQ(NamesIn(dir.path() / "ours"), (std::vector<std::string>{"link"}));
}

}  // namespace
