// SPDX-License-Identifier: MIT
// The POSIX side of SaveTarget: stat, open, O_TMPFILE and linkat, rename, and the signal
// handlers that remove a named temporary file when SIGINT, SIGTERM or SIGPIPE ends the
// process before the file is renamed.
#include "SaveTarget.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

#include "engine/PosixPath.h"
#include "platform/files/FileIo.h"

namespace {

// ---- Named temporary files, removed when a signal ends the process --------------------

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGPIPE};

struct PendingName {
    std::atomic<int> state{0};  // 0 free, 1 taken, 2 holding a name to remove
    char path[PATH_MAX] = {};
};
// More files are never open for writing at once; a name beyond them is only not cleaned up.
std::array<PendingName, 8> g_pending;

extern "C" void RemovePendingAndDie(int signal) {
    const int saved = errno;
    for (PendingName& name : g_pending) {
        if (name.state.load() == 2) {
            ::unlink(name.path);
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

int Register(const std::string& path) {
    if (path.size() >= PATH_MAX) {
        return -1;
    }
    for (std::size_t i = 0; i < g_pending.size(); ++i) {
        int expected = 0;
        if (g_pending[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(g_pending[i].path, path.c_str(), path.size() + 1);
            g_pending[i].state.store(2);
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

// The file a chain of links ends at, whether it exists or not (as the shell's '>' follows
// a dangling link to create its target). A path that is no link comes back as it is.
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

// A short name, whatever the target's length: ".km" and six letters or digits, so that a
// target of the longest name the folder allows still has a temporary file beside it.
std::string TemporaryName(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    unsigned v =
        seed ^ (static_cast<unsigned>(::getpid()) << 12) ^ (counter.fetch_add(1) * 2654435761u);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = folder + "/.km";
    for (int i = 0; i < 6; ++i) {
        name += digits[v % 36];
        v /= 36;
    }
    return name;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
bool StickyForOthers(const std::string& folder, const struct stat& file) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || (st.st_mode & S_ISVTX) == 0) {
        return false;
    }
    const uid_t user = ::geteuid();
    return user != 0 && user != file.st_uid && user != st.st_uid;
}

}  // namespace

struct SaveTarget::State {
    Kind kind = Kind::none;
    int fd = -1;
    std::string target;     // the file that Commit replaces or writes
    std::string temporary;  // the temporary file's name, once it has one
    int slot = -1;          // its registration for the signal handlers
    bool unnamed = false;   // an O_TMPFILE file, linked to `temporary` only by Commit
    std::string held;       // direct and in-place writing: the bytes Commit writes

    // Makes the temporary file in `folder`, unnamed where the file system can.
    int MakeTemporary(const std::string& folder);
    int LinkUnnamed();
    void Drop();
};

int SaveTarget::State::MakeTemporary(const std::string& folder) {
    FileIo& io = FileIo::Process();
#ifdef O_TMPFILE
    fd = io.Open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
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
        const std::string name = TemporaryName(folder);
        const SignalsHeld held;
        fd = io.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary = name;
            slot = Register(name);
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

int SaveTarget::State::LinkUnnamed() {
    InstallCleanupHandlers();
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryName(FolderOf(target));
        const SignalsHeld held;
        int result = ::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        if (result != 0 && errno == ENOENT) {
            // No /proc: the same by the descriptor itself, where the process may.
            result = ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        }
        if (result == 0) {
            temporary = name;
            slot = Register(name);
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

void SaveTarget::State::Drop() {
    if (fd >= 0) {
        FileIo::Process().Close(fd);
        fd = -1;
    }
    if (!temporary.empty()) {
        const SignalsHeld held;
        FileIo::Process().Unlink(temporary.c_str());
        Unregister(slot);
        slot = -1;
        temporary.clear();
    }
    unnamed = false;
    held.clear();
    held.shrink_to_fit();
    kind = Kind::none;
}

SaveTarget::SaveTarget() : m_state(std::make_unique<State>()) {}

SaveTarget::~SaveTarget() {
    Discard();
}

int SaveTarget::Open(const std::string& path) {
    Discard();
    State& s = *m_state;
    FileIo& io = FileIo::Process();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            return errno;
        }
        // A new file, or the missing target of a dangling link.
        s.target = FollowLinks(path);
        const int reason = s.MakeTemporary(FolderOf(s.target));
        if (reason != 0) {
            return reason;
        }
        s.kind = Kind::replace;
        return 0;
    }
    if (S_ISDIR(st.st_mode)) {
        return EISDIR;
    }
    if (!S_ISREG(st.st_mode)) {
        // A FIFO or a device: written as it is, through any link, and never replaced.
        s.fd = io.Open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
        if (s.fd < 0) {
            return errno;
        }
        s.target = path;
        s.kind = Kind::direct;
        return 0;
    }
    // A regular file, or one a link leads to: the link stays and its file is replaced.
    s.target = FollowLinks(path);
    // Opening it for writing asks the system whether the user may write it, and gives its
    // reason when not; the file is not changed by it.
    const int file = io.Open(s.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
    if (file < 0) {
        return errno;
    }
    // A folder that takes no new file, or whose sticky bit keeps the file from being
    // replaced, while the file may be written: it is written in place by Commit.
    const int reason =
        StickyForOthers(FolderOf(s.target), st) ? EPERM : s.MakeTemporary(FolderOf(s.target));
    if (reason != 0) {
        if (!MayNotMakeFiles(reason)) {
            io.Close(file);
            return reason;
        }
        s.fd = file;
        s.kind = Kind::inPlace;
        return 0;
    }
    io.Close(file);
    // The old file's owner (where the process may set it) and mode bits, in that order, as
    // a change of owner clears the set-user-ID bit.
    if (::fchown(s.fd, st.st_uid, st.st_gid) != 0) {
        // Another owner cannot be given by this user; the file becomes theirs.
    }
    ::fchmod(s.fd, st.st_mode & 07777);
    s.kind = Kind::replace;
    return 0;
}

int SaveTarget::Write(const void* bytes, std::size_t count) {
    State& s = *m_state;
    if (s.kind == Kind::none) {
        return EBADF;
    }
    if (s.kind != Kind::replace) {
        // Nothing reaches a FIFO, a device or the file itself before Commit.
        s.held.append(static_cast<const char*>(bytes), count);
        return 0;
    }
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t n = FileIo::Process().Write(s.fd, next, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : ENOSPC;
        }
        next += n;
        count -= static_cast<std::size_t>(n);
    }
    return 0;
}

int SaveTarget::Commit() {
    State& s = *m_state;
    FileIo& io = FileIo::Process();
    if (s.kind == Kind::none) {
        return EBADF;
    }
    const auto fail = [&](int reason) {
        Discard();
        return reason;
    };
    if (s.kind != Kind::replace) {
        const char* next = s.held.data();
        std::size_t count = s.held.size();
        while (count > 0) {
            const ssize_t n = io.Write(s.fd, next, count);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return fail(n < 0 ? errno : ENOSPC);
            }
            next += n;
            count -= static_cast<std::size_t>(n);
        }
        if (s.kind == Kind::inPlace) {
            if (::ftruncate(s.fd, static_cast<off_t>(s.held.size())) != 0 || io.Fsync(s.fd) != 0) {
                return fail(errno);
            }
        }
        const int fd = s.fd;
        s.fd = -1;
        if (io.Close(fd) != 0) {
            return fail(errno);
        }
        Discard();
        return 0;
    }
    if (io.Fsync(s.fd) != 0) {
        return fail(errno);
    }
    if (s.unnamed) {
        const int reason = s.LinkUnnamed();
        if (reason != 0) {
            return fail(reason);
        }
    }
    const int fd = s.fd;
    s.fd = -1;
    if (io.Close(fd) != 0) {
        return fail(errno);
    }
    {
        const SignalsHeld held;
        if (io.Rename(s.temporary.c_str(), s.target.c_str()) != 0) {
            return fail(errno);
        }
        Unregister(s.slot);
        s.slot = -1;
        s.temporary.clear();
    }
    SyncFolder(FolderOf(s.target));
    Discard();
    return 0;
}

void SaveTarget::Discard() {
    m_state->Drop();
}

SaveTarget::Kind SaveTarget::GetKind() const {
    return m_state->kind;
}

std::string SaveTarget::GetTemporaryPath() const {
    return m_state->temporary;
}
