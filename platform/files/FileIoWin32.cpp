// SPDX-License-Identifier: MIT
// The plain calls on Windows: the C run time's descriptors, always opened in binary mode;
// _commit flushes to the disk; a rename replaces an existing target, as it does on POSIX.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "FileIo.h"
#include "engine/WindowsApi.h"

namespace {

// MoveFileExA reports its failure through GetLastError, while callers of FileIo read errno, so
// Rename translates the code here. A code without a case becomes EIO.
int ErrnoFromLastError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return EEXIST;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return EINVAL;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        default:
            return EIO;
    }
}

}  // namespace

int FileIo::Open(const char* path, int flags, mode_t mode) {
    // Binary mode keeps the C run time from writing \n as \r\n; _O_NOINHERIT keeps the descriptor
    // out of child processes.
    return ::_open(path, flags | _O_BINARY | _O_NOINHERIT, mode);
}

ssize_t FileIo::Read(int fd, void* buffer, size_t count) {
    // _read returns an int, so a larger count is cut to INT_MAX: a request for 3000000000 bytes
    // gets at most 2147483647, and the caller must ask again for the rest.
    return ::_read(fd, buffer, count > INT_MAX ? INT_MAX : static_cast<unsigned>(count));
}

ssize_t FileIo::Write(int fd, const void* buffer, size_t count) {
    // A cut request shows up as a short count, from which SaveTarget's write loop goes on.
    return ::_write(fd, buffer, count > INT_MAX ? INT_MAX : static_cast<unsigned>(count));
}

int FileIo::Fsync(int fd) {
    return ::_commit(fd);
}

int FileIo::Close(int fd) {
    return ::_close(fd);
}

int FileIo::Rename(const char* from, const char* to) {
    // The C run time's rename fails on Windows when the target exists, hence this call.
    if (::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        errno = ErrnoFromLastError(::GetLastError());
        return -1;
    }
    return 0;
}

int FileIo::Unlink(const char* path) {
    return ::_unlink(path);
}
