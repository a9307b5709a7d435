// SPDX-License-Identifier: MIT
// The Windows side of SaveTarget: the C run time's descriptors (always in binary mode,
// through FileIo), _commit to flush, and MoveFileEx to put the temporary file over the
// target, which rename cannot do on Windows. A device (NUL, CON, a COM port, a named pipe)
// is written directly. Windows has no FIFOs in the file system, and the symbolic links
// that only administrators may make are replaced as files.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <random>

#include "SaveTarget.h"
#include "engine/WindowsApi.h"
#include "platform/files/FileIo.h"

namespace {

std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of("\\/");
    if (slash == std::string::npos) {
        // "file.kmr" is in the working folder; "d:file.kmr" in drive d's.
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
    }
    // The root of a drive keeps its backslash: "c:" alone names drive c's working folder.
    return slash == 2 && path[1] == ':' ? path.substr(0, 3) : path.substr(0, slash);
}

std::string TemporaryName(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    unsigned v =
        seed ^ (static_cast<unsigned>(::_getpid()) << 12) ^ (counter.fetch_add(1) * 2654435761u);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = folder;
    if (name.back() != '\\' && name.back() != '/' && name.back() != ':') {
        name += '\\';
    }
    name += ".km";
    for (int i = 0; i < 6; ++i) {
        name += digits[v % 36];
        v /= 36;
    }
    return name;
}

bool MayNotMakeFiles(int reason) {
    return reason == EACCES || reason == EPERM;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Writes all of `count` bytes; 0 or the reason.
int WriteAll(int fd, const char* next, std::size_t count) {
    while (count > 0) {
        const ssize_t n = FileIo::Process().Write(fd, next, count);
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

}  // namespace

struct SaveTarget::State {
    Kind kind = Kind::none;
    int fd = -1;
    std::string target;     // the file that Commit replaces or writes
    std::string temporary;  // the temporary file's name
    DWORD attributes = 0;   // the replaced file's hidden, system and archive marks
    std::string held;       // direct and in-place writing: the bytes Commit writes

    int MakeTemporary(const std::string& folder);
    void Drop();
};

int SaveTarget::State::MakeTemporary(const std::string& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryName(folder);
        fd = FileIo::Process().Open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL,
                                    _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            temporary = name;
            return 0;
        }
        if (errno != EEXIST) {
            // The run time says ENOENT for a "folder" that is a file; the framework's
            // message tells that apart ("incorrect path"), as POSIX's ENOTDIR does.
            if (errno == ENOENT && folder != "." &&
                ::GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES &&
                !IsFolder(folder)) {
                return ENOTDIR;
            }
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
        FileIo::Process().Unlink(temporary.c_str());
        temporary.clear();
    }
    attributes = 0;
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
    s.target = path;
    // A read-only file is not replaced behind the user's back (Windows refuses to open it
    // for writing; Wine, run by root, would not).
    const DWORD marks = ::GetFileAttributesA(path.c_str());
    if (marks != INVALID_FILE_ATTRIBUTES && (marks & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (marks & FILE_ATTRIBUTE_READONLY) != 0) {
        return EACCES;
    }
    // Opening the target for writing (it is not changed by it) tells what it is, and whether
    // the user may write it.
    const int file = io.Open(path.c_str(), _O_WRONLY, 0);
    if (file < 0) {
        const int reason = errno;
        if (IsFolder(path)) {
            return EISDIR;
        }
        if (reason != ENOENT) {
            return reason;
        }
        // A new file.
        const int made = s.MakeTemporary(FolderOf(path));
        if (made != 0) {
            return made;
        }
        s.kind = Kind::replace;
        return 0;
    }
    struct _stat64 st {};
    if (::_fstat64(file, &st) == 0 && (st.st_mode & _S_IFMT) != _S_IFREG) {
        // A device or a pipe: written as it is, never replaced.
        s.fd = file;
        s.kind = Kind::direct;
        return 0;
    }
    const int reason = s.MakeTemporary(FolderOf(path));
    if (reason != 0) {
        if (!MayNotMakeFiles(reason)) {
            io.Close(file);
            return reason;
        }
        // The folder takes no new file but the file may be written: it is written in
        // place by Commit.
        s.fd = file;
        s.kind = Kind::inPlace;
        return 0;
    }
    io.Close(file);
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        s.attributes = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    }
    s.kind = Kind::replace;
    return 0;
}

int SaveTarget::Write(const void* bytes, std::size_t count) {
    State& s = *m_state;
    if (s.kind == Kind::none) {
        return EBADF;
    }
    if (s.kind != Kind::replace) {
        // Nothing reaches a device or the file itself before Commit.
        s.held.append(static_cast<const char*>(bytes), count);
        return 0;
    }
    return WriteAll(s.fd, static_cast<const char*>(bytes), count);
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
        const int written = WriteAll(s.fd, s.held.data(), s.held.size());
        if (written != 0) {
            return fail(written);
        }
        if (s.kind == Kind::inPlace) {
            if (::_chsize_s(s.fd, static_cast<long long>(s.held.size())) != 0 ||
                io.Fsync(s.fd) != 0) {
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
    const int fd = s.fd;
    s.fd = -1;
    if (io.Close(fd) != 0) {
        return fail(errno);
    }
    if (s.attributes != 0) {
        ::SetFileAttributesA(s.temporary.c_str(), s.attributes);
    }
    if (io.Rename(s.temporary.c_str(), s.target.c_str()) != 0) {
        return fail(errno);
    }
    s.temporary.clear();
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
