// SPDX-License-Identifier: MIT
// The one file writer, over every kind of target and for every use: the project save, the
// PDF, the settings file and kelmora-count's -o. Each case writes in a child process that
// runs as the unprivileged user "nobody" when the tests run as root, so that what a user
// may not write is really refused; the parent then looks at what the folder holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/ProjectFile.h"
#include "engine/Report.h"
#include "platform/files/Archive.h"
#include "platform/files/FileException.h"
#include "platform/files/SaveFile.h"
#include "platform/framework/Document.h"
#include "platform/framework/UserPrompts.h"
#include "platform/settings/ProfileFile.h"
#include "printing/ReportPdf.h"
#include "tests/support/FaultyIo.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
const std::string kOld = "old bytes\n";
const std::string kReport =
    "Lines\tCode\tComment\t\tFile\r\n\r\n1\t1\t0\t\tc:\\a.c\r\n\r\n1\t1\t0\t\tTotal\r\n";

bool IsRoot() {
    return ::geteuid() == 0;
}

std::string Slurp(const fs::path& file) {
    std::string bytes;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return bytes;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct stat Lstat(const fs::path& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// ---- The uses ------------------------------------------------------------------------

enum class Use { project, desktopSave, pdf, settings, output };

const char* UseName(Use use) {
    switch (use) {
        case Use::project:
            return "Project";
        case Use::desktopSave:
            return "DesktopSave";
        case Use::pdf:
            return "Pdf";
        case Use::settings:
            return "Settings";
        case Use::output:
            return "Output";
    }
    return "";
}

// Whether `bytes` are what `use` writes.
bool LooksWritten(Use use, const std::string& bytes) {
    switch (use) {
        case Use::project:
        case Use::desktopSave:
            return bytes == kReport;
        case Use::output:
            return bytes.rfind("Lines\tCode\tComment\t\tFile\r\n", 0) == 0 &&
                   bytes.find("\tTotal\r\n") != std::string::npos;
        case Use::pdf:
            return bytes.rfind("%PDF-", 0) == 0;
        case Use::settings:
            return bytes.find("[Test]\nKey=new\n") != std::string::npos;
    }
    return false;
}

struct Outcome {
    bool written = false;
    std::string message;  // the error the writer gave, with the system's reason
};

// The desktop's document: Save writes the report through the framework's save, which shows
// a failure in a message box.
class ReportDocument : public CDocument {
  public:
    void Serialize(CArchive& ar) override { ar.Write(kReport.data(), kReport.size()); }
};

class ShownPrompts : public UserPrompts {
  public:
    int MessageBox(std::string_view text, std::string_view, unsigned) override {
        shown += text;
        return 1;
    }
    bool PromptFileName(std::string&, bool, std::string_view, std::string_view) override {
        return false;
    }
    std::string shown;
};

// What the child does: write `target` by `use`, and say how it went on `report`.
[[noreturn]] void WriteInChild(Use use, const std::string& target, const fs::path& source,
                               bool fullDisk, int report) {
    std::string message;
    bool ok = false;
    if (use == Use::output) {
        // kelmora-count: its standard error is the report, its output goes nowhere.
        ::dup2(report, STDERR_FILENO);
        int output[2];
        if (::pipe(output) == 0) {
            ::dup2(output[1], STDOUT_FILENO);  // the pipe takes the small report whole
        }
        std::string tool = KELMORA_COUNT;
        std::string o = "-o";
        std::string t = target;
        std::string s = source.string();
        char* argv[] = {tool.data(), o.data(), t.data(), s.data(), nullptr};
        ::execv(tool.c_str(), argv);
        ::_exit(127);
    }
    FaultyIo io;
    if (fullDisk) {
        io.writeRoom = 0;
    }
    CFileException error;
    switch (use) {
        case Use::project:
            try {
                WriteProjectFile(target, kReport);
                ok = true;
            } catch (const CFileException& e) {
                error = e;
            }
            break;
        case Use::desktopSave: {
            ShownPrompts prompts;
            UserPrompts::Install(&prompts);
            ReportDocument document;
            ok = document.OnSaveDocument(target.c_str());
            UserPrompts::Install(nullptr);
            message = prompts.shown;
            break;
        }
        case Use::pdf:
            ok = WriteReportPdf(target, kReport, "p.kmr", &error);
            break;
        case Use::settings: {
            CProfileFile profile;
            profile.Load(target);
            profile.WriteProfileString("Test", "Key", "new");
            ok = profile.Save(&error);
            break;
        }
        case Use::output:
            break;
    }
    if (use != Use::desktopSave) {
        message = ok ? "" : error.GetMessageWithReason();
    }
    const ssize_t n = ::write(report, message.data(), message.size());
    (void)n;
    ::_exit(ok ? 0 : 1);
}

Outcome Write(Use use, const std::string& target, const fs::path& source, bool asUser,
              bool fullDisk) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        ::umask(022);
        if (asUser && IsRoot() && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(126);
        }
        WriteInChild(use, target, source, fullDisk, channel[1]);
    }
    ::close(channel[1]);
    Outcome outcome;
    char buffer[1024];
    ssize_t n;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        outcome.message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.written = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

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
        GTEST_SKIP() << "no device node can be made here";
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

INSTANTIATE_TEST_SUITE_P(Signals, KilledWriteTest, testing::Values(SIGTERM, SIGINT, SIGPIPE),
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

}  // namespace
