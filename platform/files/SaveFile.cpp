#include "SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "platform/files/FileIo.h"

namespace {

std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A link is replaced by a file in its place only if it is dangling; otherwise the file it
// leads to is replaced, so that the link stays a link.
std::string ResolveLink(const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved) != nullptr) {
            return resolved;
        }
    }
    return target;
}

std::string RandomSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    const unsigned value =
        seed ^ (static_cast<unsigned>(::getpid()) << 12) ^ (counter.fetch_add(1) * 2654435761u);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    unsigned v = value;
    for (int i = 0; i < 6; ++i) {
        suffix += digits[v % 36];
        v /= 36;
    }
    return suffix;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // the rename itself reaches the disk; a failure here loses nothing
        ::close(fd);
    }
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
    Abort();
    m_path = target;
    m_renameTo = ResolveLink(m_path);
    m_written = 0;
    // A file that could not be opened for writing is not replaced behind its back.
    if (::access(m_renameTo.c_str(), F_OK) == 0 && ::access(m_renameTo.c_str(), W_OK) != 0) {
        const int reason = errno;
        if (error != nullptr) {
            *error = CFileException(CFileException::CauseFromErrno(reason), reason, m_path);
        }
        return false;
    }
    const std::string folder = FolderOf(m_renameTo);
    const std::string stem = folder + "/." + NameOf(m_renameTo) + ".";
    int fd = -1;
    int reason = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_tempPath = stem + RandomSuffix() + "~";
        fd = FileIo::Process().Open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                    0666);
        reason = errno;
        if (fd < 0 && reason != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        m_tempPath.clear();
        if (error != nullptr) {
            *error = CFileException(CFileException::CauseFromErrno(reason), reason, m_path);
        }
        return false;
    }
    // A replaced file keeps its permission bits; a new one gets what the umask leaves.
    struct stat st {};
    if (::stat(m_renameTo.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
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
        const ssize_t n = FileIo::Process().Write(m_fd, bytes, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int reason = n < 0 ? errno : ENOSPC;
            Abort();
            Raise(reason);
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
        m_written += static_cast<std::uint64_t>(n);
    }
}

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
    m_tempPath.clear();
    SyncFolder(FolderOf(m_renameTo));
}

void CSaveFile::Abort() {
    CFile::Abort();
    if (!m_tempPath.empty()) {
        FileIo::Process().Unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}
