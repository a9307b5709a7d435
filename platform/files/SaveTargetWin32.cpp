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

}  // namespace

struct SaveTarget::System {
    std::string target;     // the file that Commit replaces or writes
    std::string temporary;  // the temporary file's name
    DWORD attributes = 0;   // the replaced file's hidden, system and archive marks

    int MakeTemporary(int& fd, const std::string& folder);
    void Drop();
};

int SaveTarget::System::MakeTemporary(int& fd, const std::string& folder) {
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

void SaveTarget::System::Drop() {
    if (!temporary.empty()) {
        FileIo::Process().Unlink(temporary.c_str());
        temporary.clear();
    }
    attributes = 0;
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
        const int made = s.MakeTemporary(m_fd, FolderOf(path));
        if (made != 0) {
            return made;
        }
        m_kind = Kind::replace;
        return 0;
    }
    struct _stat64 st {};
    if (::_fstat64(file, &st) == 0 && (st.st_mode & _S_IFMT) != _S_IFREG) {
        // A device or a pipe: written as it is, never replaced.
        m_fd = file;
        m_kind = Kind::direct;
        return 0;
    }
    const int reason = s.MakeTemporary(m_fd, FolderOf(path));
    if (reason != 0) {
        if (!MayNotMakeFiles(reason)) {
            io.Close(file);
            return reason;
        }
        // The folder takes no new file but the file may be written: it is written in
        // place by Commit.
        m_fd = file;
        m_kind = Kind::inPlace;
        return 0;
    }
    io.Close(file);
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        s.attributes = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    }
    m_kind = Kind::replace;
    return 0;
}

int SaveTarget::CommitReplace() {
    System& s = *m_system;
    FileIo& io = FileIo::Process();
    if (io.Fsync(m_fd) != 0) {
        return errno;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (io.Close(fd) != 0) {
        return errno;
    }
    if (s.attributes != 0) {
        ::SetFileAttributesA(s.temporary.c_str(), s.attributes);
    }
    if (io.Rename(s.temporary.c_str(), s.target.c_str()) != 0) {
        return errno;
    }
    s.temporary.clear();
    return 0;
}

int SaveTarget::CutToLength(std::size_t length) {
    return ::_chsize_s(m_fd, static_cast<long long>(length)) != 0 ? errno : 0;
}

void SaveTarget::DropSystem() {
    m_system->Drop();
}

std::string SaveTarget::SystemTemporaryPath() const {
    return m_system->temporary;
}
