// SPDX-License-Identifier: MIT
// Windows: the C run time's own descriptors, always in binary mode (its default text mode
// would turn CR LF into LF and stop at Ctrl-Z before the reader sees them).
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>

#include "RegularFile.h"

int OpenRegularFile(const char* path, std::int64_t* size) {
    const int fd = ::_open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        // A folder cannot be opened at all; say what it is, as the POSIX side does.
        const int reason = errno;
        struct _stat64 st {};
        errno = reason == EACCES && ::_stat64(path, &st) == 0 && (st.st_mode & _S_IFDIR) != 0
                    ? EISDIR
                    : reason;
        return -1;
    }
    struct _stat64 st {};
    if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
        const int reason = (st.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : ENXIO;
        ::_close(fd);
        errno = reason;
        return -1;
    }
    if (size != nullptr) {
        *size = static_cast<std::int64_t>(st.st_size);
    }
    return fd;
}
