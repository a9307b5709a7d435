// CSaveFile on Windows: the temporary file beside the target is opened in binary mode,
// flushed with _commit and moved over the target with MoveFileEx, which replaces it.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <random>

#include "SaveFile.h"
#include "platform/FileIo.h"

namespace {

// Both separators count, so a path that mixes backslashes and forward slashes splits at the later
// one.
std::string::size_type LastSlash(const std::string& path) {
    return path.find_last_of("\\/");
}

std::string RandomSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    // The counter varies the value between calls in one process; the seed and process id vary it
    // between processes.
    unsigned v =
        seed ^ (static_cast<unsigned>(::_getpid()) << 12) ^ (counter.fetch_add(1) * 2654435761u);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        // Base 36, lowest digit first and always six characters: 37 gives "110000". 36^6 is below
        // 2^32, so different values can share a suffix, and Open must cope with a name already
        // taken.
        suffix += digits[v % 36];
        v /= 36;
    }
    return suffix;
}

}  // namespace

CSaveFile::CSaveFile(const char* target) {
    CFileException error;
    if (!Open(target, &error)) {
        throw error;
    }
}

CSaveFile::~CSaveFile() {
    CSaveFile::Abort();
}

bool CSaveFile::Open(const char* target, CFileException* error) {
    // Reopening drops an unfinished temporary file before m_tempPath is overwritten.
    Abort();
    m_path = target;
    m_renameTo = m_path;
    m_written = 0;
    const auto fail = [&](int reason) {
        if (error != nullptr) {
            *error = CFileException(CFileException::CauseFromErrno(reason), reason, m_path);
        }
        return false;
    };
    struct _stat64 st {};
    if (::_stat64(m_renameTo.c_str(), &st) == 0) {
        // A folder is not a file to replace; a read-only file is not replaced behind the
        // user's back.
        if ((st.st_mode & _S_IFDIR) != 0) {
            return fail(EISDIR);
        }
        // Mode 2 asks for write permission.
        if (::_access(m_renameTo.c_str(), 2) != 0) {
            return fail(EACCES);
        }
    }
    const std::string::size_type slash = LastSlash(m_renameTo);
    // The folder keeps its trailing slash: "c:\src\a.txt" gives "c:\src\" and "a.txt", so the
    // temporary file is "c:\src\.a.txt.", six characters and "~". Staying in the target's folder
    // keeps the final rename on one volume.
    const std::string folder = slash == std::string::npos ? "" : m_renameTo.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? m_renameTo : m_renameTo.substr(slash + 1);
    int fd = -1;
    int reason = 0;
    // _O_EXCL refuses an existing file, and only that refusal earns another suffix; after 100 of
    // them EEXIST is reported.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_tempPath = folder + "." + name + "." + RandomSuffix() + "~";
        fd = FileIo::Process().Open(m_tempPath.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL,
                                    _S_IREAD | _S_IWRITE);
        reason = errno;
        if (fd < 0 && reason != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        // The name may belong to someone else's file, so it is forgotten before a later Abort
        // could delete it.
        m_tempPath.clear();
        // The C run time says ENOENT for a folder that is a file; POSIX says ENOTDIR, and
        // the framework's message tells the two apart ("incorrect path", "not found").
        struct _stat64 folderInfo {};
        if (reason == ENOENT && !folder.empty() &&
            ::_stat64(folder.substr(0, folder.size() - 1).c_str(), &folderInfo) == 0 &&
            (folderInfo.st_mode & _S_IFDIR) == 0) {
            reason = ENOTDIR;
        }
        return fail(reason);
    }
    m_fd = fd;
    return true;
}

void CSaveFile::Write(const void* buffer, std::size_t count) {
    if (m_fd < 0) {
        Raise(EBADF);
    }
    const char* bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        // A write may be partial: if 4 of 10 bytes are taken, the next pass offers the remaining
        // 6.
        const ssize_t n = FileIo::Process().Write(m_fd, bytes, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // The reason is saved before Abort, whose own calls may change errno. A write of zero
            // bytes is reported as a full disk.
            const int reason = n < 0 ? errno : ENOSPC;
            Abort();
            Raise(reason);
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
        m_written += static_cast<std::uint64_t>(n);
    }
}

// The order is flush, close, rename: the target stays untouched until the complete data has been
// flushed.
void CSaveFile::Close() {
    if (m_fd < 0) {
        Raise(EBADF);
    }
    FileIo& io = FileIo::Process();
    if (io.Fsync(m_fd) != 0) {
        const int reason = errno;
        Abort();
        Raise(reason);
    }
    const int fd = m_fd;
    // Cleared before the close call, so Abort never sees a descriptor that was already handed to
    // it.
    m_fd = -1;
    if (io.Close(fd) != 0) {
        const int reason = errno;
        Abort();
        Raise(reason);
    }
    if (io.Rename(m_tempPath.c_str(), m_renameTo.c_str()) != 0) {
        const int reason = errno;
        Abort();
        Raise(reason);
    }
    // The file now bears the target's name; with the path empty, the destructor's Abort deletes
    // nothing.
    m_tempPath.clear();
}

void CSaveFile::Abort() {
    CFile::Abort();
    if (!m_tempPath.empty()) {
        FileIo::Process().Unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}
