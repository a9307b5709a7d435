// SPDX-License-Identifier: MIT
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Files smaller than this are read in one or two reads: asking for read-ahead would only cost
// a system call.
constexpr std::int64_t kAdviseFrom = 1 << 20;
}  // namespace

int OpenRegularFile(const char* linuxPath, std::int64_t* size) {
    return OpenRegularFileAt(AT_FDCWD, linuxPath, size);
}

int OpenRegularFileAt(int folderFd, const char* path, std::int64_t* size, bool followLink) {
    // O_NONBLOCK keeps the open itself from waiting for a FIFO's writer.
    const int fd =
        ::openat(folderFd, path,
                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int reason = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        ::close(fd);
        errno = reason;
        return -1;
    }
    // O_NONBLOCK stays: it has no effect on reading a regular file.
#ifdef POSIX_FADV_SEQUENTIAL
    if (st.st_size >= kAdviseFrom) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
#endif
    if (size != nullptr) {
        *size = static_cast<std::int64_t>(st.st_size);
    }
    return fd;
}
