// SPDX-License-Identifier: MIT
// The POSIX side of SaveTarget. The target is resolved once: the system opens the path
// (following links by its own rules, fs.protected_symlinks among them), and everything after
// works from what was opened: the file's descriptor gives its owner, mode and extended
// attributes, the descriptor of the folder its name is in takes the temporary file (O_TMPFILE,
// or a short name of our own), and the rename happens in that same folder, after checking that
// the name still names the device and inode that were opened. Signal handlers remove a named
// temporary file when SIGINT, SIGTERM, SIGPIPE, SIGHUP or SIGQUIT ends the process before
// the file is renamed.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <vector>

#include "SaveTarget.h"
#include "engine/PosixPath.h"
#include "platform/files/FileIo.h"

namespace {

// ---- Named temporary files, removed when a signal ends the process --------------------

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGPIPE, SIGHUP, SIGQUIT};

// A temporary file's name in its folder's descriptor, and its path as a second way to it: a
// signal may reach a thread with a descriptor table of its own, where the number names
// something else. Either is used only while it still leads to the same device and inode.
struct PendingName {
    std::atomic<int> state{0};  // 0 free, 1 taken, 2 holding a name to remove
    int folder = -1;
    dev_t device = 0;
    ino_t inode = 0;
    char name[32] = {};
    char path[PATH_MAX] = {};
};
// More files are never open for writing at once; a name beyond them is only not cleaned up.
std::array<PendingName, 8> g_pending;

bool Names(int folder, const char* name, dev_t device, ino_t inode) {
    struct stat st {};
    return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == device &&
           st.st_ino == inode;
}

extern "C" void RemovePendingAndDie(int signal) {
    const int saved = errno;
    for (PendingName& pending : g_pending) {
        if (pending.state.load() != 2) {
            continue;
        }
        if (Names(pending.folder, pending.name, pending.device, pending.inode)) {
            ::unlinkat(pending.folder, pending.name, 0);
        } else if (pending.path[0] != '\0' &&
                   Names(AT_FDCWD, pending.path, pending.device, pending.inode)) {
            ::unlink(pending.path);
        }
    }
    errno = saved;
    // SA_RESETHAND put the default action back; the raised signal is delivered as soon as
    // this handler returns, and ends the process as it would have without us.
    ::raise(signal);
}

void InstallCleanupHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : kCleanupSignals) {
            struct sigaction current {};
            // A program that handles or ignores the signal itself keeps its own way.
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO) != 0) {
                continue;
            }
            struct sigaction action {};
            action.sa_handler = RemovePendingAndDie;
            action.sa_flags = SA_RESETHAND;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
    });
}

// Holds the cleanup signals back for its lifetime, so that a name and its registration
// change together.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : kCleanupSignals) {
            sigaddset(&set, signal);
        }
        ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t m_previous;
};

int Register(int folder, const std::string& name, const std::string& path, int fd) {
    struct stat st {};
    if (name.size() >= sizeof PendingName::name || ::fstat(fd, &st) != 0) {
        return -1;
    }
    for (std::size_t i = 0; i < g_pending.size(); ++i) {
        PendingName& pending = g_pending[i];
        int expected = 0;
        if (pending.state.compare_exchange_strong(expected, 1)) {
            pending.folder = folder;
            pending.device = st.st_dev;
            pending.inode = st.st_ino;
            std::memcpy(pending.name, name.c_str(), name.size() + 1);
            const bool fits = path.size() < sizeof pending.path;
            std::memcpy(pending.path, fits ? path.c_str() : "", fits ? path.size() + 1 : 1);
            pending.state.store(2);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Unregister(int slot) {
    if (slot >= 0) {
        g_pending[static_cast<std::size_t>(slot)].state.store(0);
    }
}

// ---- Paths -----------------------------------------------------------------------------

// Whether fs.protected_symlinks is on: then a link in a sticky world-writable folder is
// followed only by its owner or where the folder's owner made it. Where the setting cannot
// be read, it counts as on.
bool SymlinksProtected() {
    static const bool on = [] {
        std::ifstream setting("/proc/sys/fs/protected_symlinks");
        int value = 1;
        setting >> value;
        return value != 0;
    }();
    return on;
}

// Whether the system would follow `link`, a link in `folder`, for this process: the rule of
// fs.protected_symlinks, for the one link we follow ourselves (a dangling last one).
bool MayFollow(const struct stat& link, const struct stat& folder) {
    const bool openToAll = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !SymlinksProtected() || !openToAll || link.st_uid == ::geteuid() ||
           link.st_uid == folder.st_uid;
}

std::string NameOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Where the system says the opened file `fd` is: its absolute path, or empty where /proc
// cannot tell (no /proc, a path past PATH_MAX, a file no longer linked).
std::string WhereOpened(int fd) {
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer || buffer[0] != '/') {
        return {};
    }
    std::string path(buffer, static_cast<std::size_t>(n));
    if (path.size() > 10 && path.compare(path.size() - 10, 10, " (deleted)") == 0) {
        return {};
    }
    return path;
}

// The file a chain of links ends at, as text, where /proc cannot say. A path that is no
// link comes back as it is. Only a guess: what it finds is checked against what was opened.
std::string FollowLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) {
            return path;
        }
        const std::string to(buffer, static_cast<std::size_t>(n));
        path = to.front() == '/' ? to : FolderOf(path) + "/" + to;
    }
    return path;
}

int OpenFolder(int base, const std::string& path) {
    return ::openat(base, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// A short name, whatever the target's length: ".km" and six letters or digits, so that a
// target of the longest name the folder allows still has a temporary file beside it.
std::string TemporaryName() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    unsigned v =
        seed ^ (static_cast<unsigned>(::getpid()) << 12) ^ (counter.fetch_add(1) * 2654435761u);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = ".km";
    for (int i = 0; i < 6; ++i) {
        name += digits[v % 36];
        v /= 36;
    }
    return name;
}

void SyncFolder(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // the rename itself reaches the disk; a failure here loses nothing
        ::close(fd);
    }
}

bool MayNotMakeFiles(int reason) {
    return reason == EACCES || reason == EPERM;
}

// Whether `folder` lets no one but the owner of `file` (a file in it), its own owner and
// root replace the file or take its name: the sticky bit, as /tmp has it.
bool StickyForOthers(const struct stat& folder, const struct stat& file) {
    const uid_t user = ::geteuid();
    return (folder.st_mode & S_ISVTX) != 0 && user != 0 && user != file.st_uid &&
           user != folder.st_uid;
}

// ---- Extended attributes ---------------------------------------------------------------

// The names of `fd`'s extended attributes; false with errno where they cannot be listed. A
// file system without them has none.
bool ListAttributes(int fd, std::vector<std::string>& names) {
    names.clear();
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::flistxattr(fd, buffer.data(), buffer.size());
        if (n >= 0) {
            for (std::size_t at = 0; at < static_cast<std::size_t>(n);) {
                const std::string name(buffer.data() + at);
                at += name.size() + 1;
                if (!name.empty()) {
                    names.push_back(name);
                }
            }
            return true;
        }
        if (errno == ENOTSUP) {
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
        const ssize_t needed = ::flistxattr(fd, nullptr, 0);
        if (needed < 0) {
            return false;
        }
        buffer.resize(static_cast<std::size_t>(needed) + 256);
    }
}

// Gives `to` exactly the extended attributes of `from` (the POSIX ACL, system.posix_acl_access,
// among them), dropping any `to` was given at its making (a folder's default ACL, a
// security label). 0, or the reason one could not be carried over.
int CopyAttributes(int from, int to) {
    std::vector<std::string> names;
    if (!ListAttributes(from, names)) {
        return errno;
    }
    std::vector<char> value(256);
    for (const std::string& name : names) {
        ssize_t n;
        for (;;) {
            n = ::fgetxattr(from, name.c_str(), value.data(), value.size());
            if (n >= 0 || errno != ERANGE) {
                break;
            }
            const ssize_t needed = ::fgetxattr(from, name.c_str(), nullptr, 0);
            if (needed < 0) {
                return errno;
            }
            value.resize(static_cast<std::size_t>(needed) + 256);
        }
        if (n < 0 ||
            ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(n), 0) != 0) {
            return errno;
        }
    }
    std::vector<std::string> given;
    if (!ListAttributes(to, given)) {
        return errno;
    }
    for (const std::string& name : given) {
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            ::fremovexattr(to, name.c_str()) != 0) {
            return errno;
        }
    }
    return 0;
}

// Gives the temporary file `to` the owner, mode and extended attributes of `file`: the
// owner first, as a change of owner clears the set-user-ID bit and file capabilities. False
// where any of them could not be kept: the replacement would then give someone access the
// file did not give, or take some away.
bool CarryOver(int to, int file, const struct stat& st) {
    if (::fchown(to, st.st_uid, st.st_gid) != 0 || ::fchmod(to, st.st_mode & 07777) != 0 ||
        CopyAttributes(file, to) != 0) {
        return false;
    }
    struct stat now {};
    return ::fstat(to, &now) == 0 && now.st_uid == st.st_uid && now.st_gid == st.st_gid &&
           (now.st_mode & 07777) == (st.st_mode & 07777);
}

}  // namespace

struct SaveTarget::System {
    int folder = -1;         // the folder the target's name is in (O_PATH)
    std::string folderPath;  // the same as text, for the temporary file's path
    std::string name;        // the target's name in it
    bool exists = false;     // whether the name named a file when the save began
    dev_t device = 0;        // and which one
    ino_t inode = 0;
    std::string temporary;  // the temporary file's name in the folder, once it has one
    int slot = -1;          // its registration for the signal handlers
    bool unnamed = false;   // an O_TMPFILE file, linked to `temporary` only by Commit

    // Makes the temporary file in the folder, unnamed where the file system can; `fd` is
    // its descriptor.
    int MakeTemporary(int& fd, mode_t mode);
    int LinkUnnamed(int fd);
    void DropTemporary();
    void Drop();
};

int SaveTarget::System::MakeTemporary(int& fd, mode_t mode) {
    FileIo& io = FileIo::Process();
#ifdef O_TMPFILE
    fd = io.OpenAt(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        unnamed = true;
        return 0;
    }
    // Only a file system without unnamed files goes on to a named one.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOTSUP) {
        return errno;
    }
#endif
    InstallCleanupHandlers();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryName();
        const SignalsHeld held;
        fd = io.OpenAt(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       mode);
        if (fd >= 0) {
            temporary = name;
            slot = Register(folder, name, JoinPath(folderPath, name), fd);
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

int SaveTarget::System::LinkUnnamed(int fd) {
    InstallCleanupHandlers();
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryName();
        const SignalsHeld held;
        int result = ::linkat(AT_FDCWD, fdPath.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW);
        if (result != 0 && errno == ENOENT) {
            // No /proc: the same by the descriptor itself, where the process may.
            result = ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH);
        }
        if (result == 0) {
            temporary = name;
            slot = Register(folder, name, JoinPath(folderPath, name), fd);
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

void SaveTarget::System::DropTemporary() {
    if (!temporary.empty()) {
        const SignalsHeld held;
        ::unlinkat(folder, temporary.c_str(), 0);
        Unregister(slot);
        slot = -1;
        temporary.clear();
    }
    unnamed = false;
}

void SaveTarget::System::Drop() {
    DropTemporary();
    if (folder >= 0) {
        ::close(folder);
        folder = -1;
    }
    folderPath.clear();
    name.clear();
    exists = false;
}

SaveTarget::System* SaveTarget::NewSystem() {
    return new System;
}

void SaveTarget::SystemDeleter::operator()(System* system) const {
    delete system;
}

int SaveTarget::OpenOnSystem(const std::string& path) {
    System& s = *m_system;
    FileIo& io = FileIo::Process();
    // Opening for writing asks the system whether the user may write the file, and follows
    // links as the system does (fs.protected_symlinks refuses another user's link in a
    // sticky world-writable folder here). The file is not changed by it.
    const int file = io.Open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
    if (file < 0 && errno != ENOENT) {
        return errno;
    }
    if (file < 0) {
        // A new file, or the missing target of a dangling link: the name is looked up from
        // the folder's descriptor, one link at a time.
        s.folderPath = FolderOf(path);
        s.name = NameOf(path);
        s.folder = OpenFolder(AT_FDCWD, s.folderPath);
        for (int hop = 0;; ++hop) {
            if (s.folder < 0) {
                return errno;
            }
            if (s.name.empty() || s.name == "." || s.name == "..") {
                return EISDIR;
            }
            struct stat st {};
            if (::fstatat(s.folder, s.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    return errno;
                }
                break;
            }
            if (!S_ISLNK(st.st_mode)) {
                return kNameChanged;  // made by someone else since the open
            }
            struct stat folderSt {};
            if (hop == 40) {
                return ELOOP;
            }
            if (::fstat(s.folder, &folderSt) != 0 || !MayFollow(st, folderSt)) {
                return EACCES;
            }
            char buffer[PATH_MAX];
            const ssize_t n = ::readlinkat(s.folder, s.name.c_str(), buffer, sizeof buffer);
            if (n < 0 && (errno == ENOENT || errno == EINVAL)) {
                return kNameChanged;  // the link went, or became a file, since the look
            }
            if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) {
                return n < 0 ? errno : ENAMETOOLONG;
            }
            const std::string to(buffer, static_cast<std::size_t>(n));
            const std::string toFolder = FolderOf(to);
            const int next = OpenFolder(s.folder, toFolder);
            ::close(s.folder);
            s.folder = next;
            s.folderPath = to.front() == '/' ? toFolder : JoinPath(s.folderPath, toFolder);
            s.name = NameOf(to);
        }
        const int reason = s.MakeTemporary(m_fd, 0666);
        if (reason != 0) {
            return reason;
        }
        m_kind = Kind::replace;
        return 0;
    }
    struct stat st {};
    if (::fstat(file, &st) != 0) {
        const int reason = errno;
        io.Close(file);
        return reason;
    }
    if (!S_ISREG(st.st_mode)) {
        // A FIFO or a device: written as it is, through any link, and never replaced.
        m_fd = file;
        m_kind = Kind::direct;
        return 0;
    }
    // A regular file, or one a link leads to: the link stays and its file is replaced. Its
    // name and folder are where the system says the opened file is (or, without /proc, where
    // the links lead as text), and they count only while that name names the opened file.
    std::string where = WhereOpened(file);
    if (where.empty()) {
        where = FollowLinks(path);
    }
    s.folderPath = FolderOf(where);
    s.name = NameOf(where);
    s.folder = OpenFolder(AT_FDCWD, s.folderPath);
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    struct stat folderSt {};
    if (s.folder < 0 || ::fstat(s.folder, &folderSt) != 0 ||
        !Names(s.folder, s.name.c_str(), s.device, s.inode)) {
        io.Close(file);
        return kNameChanged;
    }
    // A folder that takes no new file, or whose sticky bit keeps the file from being
    // replaced, while the file may be written: it is written in place by Commit. So is a
    // file whose owner, mode or attributes the replacement could not keep.
    int reason = StickyForOthers(folderSt, st) ? EPERM : s.MakeTemporary(m_fd, 0600);
    if (reason == 0 && !CarryOver(m_fd, file, st)) {
        io.Close(m_fd);
        m_fd = -1;
        s.DropTemporary();
        reason = EPERM;
    }
    if (reason != 0) {
        if (!MayNotMakeFiles(reason)) {
            io.Close(file);
            return reason;
        }
        s.Drop();
        m_fd = file;
        m_kind = Kind::inPlace;
        return 0;
    }
    io.Close(file);
    m_kind = Kind::replace;
    return 0;
}

int SaveTarget::CommitReplace() {
    System& s = *m_system;
    FileIo& io = FileIo::Process();
    if (io.Fsync(m_fd) != 0) {
        return errno;
    }
    if (s.unnamed) {
        const int reason = s.LinkUnnamed(m_fd);
        if (reason != 0) {
            return reason;
        }
    }
    const int fd = m_fd;
    m_fd = -1;
    if (io.Close(fd) != 0) {
        return errno;
    }
    // The name must still name the file the save began with (or nothing, for a new file).
    // Between this look and the rename the name could change once more, but only within
    // this folder, to a name its writers could have put there themselves; the file itself,
    // and its owner and mode, are the ones that were opened.
    const SignalsHeld held;
    if (s.exists) {
        if (!Names(s.folder, s.name.c_str(), s.device, s.inode)) {
            return kNameChanged;
        }
        if (io.RenameAt(s.folder, s.temporary.c_str(), s.name.c_str(), 0) != 0) {
            return errno;
        }
    } else if (io.RenameAt(s.folder, s.temporary.c_str(), s.name.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) {
            return kNameChanged;
        }
        if (errno != EINVAL) {
            return errno;
        }
        // A file system that cannot rename without replacing: a link cannot replace either.
        if (::linkat(s.folder, s.temporary.c_str(), s.folder, s.name.c_str(), 0) != 0) {
            return errno == EEXIST ? kNameChanged : errno;
        }
        ::unlinkat(s.folder, s.temporary.c_str(), 0);
    }
    Unregister(s.slot);
    s.slot = -1;
    s.temporary.clear();
    SyncFolder(s.folder);
    return 0;
}

int SaveTarget::CutToLength(std::size_t length) {
    return ::ftruncate(m_fd, static_cast<off_t>(length)) != 0 ? errno : 0;
}

void SaveTarget::DropSystem() {
    m_system->Drop();
}

std::string SaveTarget::SystemTemporaryPath() const {
    const System& s = *m_system;
    return s.temporary.empty() ? std::string() : JoinPath(s.folderPath, s.temporary);
}
