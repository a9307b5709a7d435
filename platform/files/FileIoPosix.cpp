// SPDX-License-Identifier: MIT
// The plain calls on POSIX.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "FileIo.h"

// Hands the calls straight to the system: a failure comes back as -1 with errno set, and short or
// interrupted transfers are left for the caller to continue.
int FileIo::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t FileIo::Read(int fd, void* buffer, size_t count) {
    return ::read(fd, buffer, count);
}

ssize_t FileIo::Write(int fd, const void* buffer, size_t count) {
    return ::write(fd, buffer, count);
}

int FileIo::Fsync(int fd) {
    return ::fsync(fd);
}

int FileIo::Close(int fd) {
    return ::close(fd);
}

int FileIo::Rename(const char* from, const char* to) {
    return std::rename(from, to);
}

int FileIo::Unlink(const char* path) {
    return ::unlink(path);
}

int FileIo::OpenAt(int folder, const char* name, int flags, mode_t mode) {
    return ::openat(folder, name, flags, mode);
}

int FileIo::RenameAt(int folder, const char* from, const char* to, unsigned flags) {
    // With no flags, plain renameat is enough and replaces an existing target; RENAME_NOREPLACE
    // needs renameat2, which fails with EINVAL where the file system cannot do it.
    return flags == 0 ? ::renameat(folder, from, folder, to)
                      : ::renameat2(folder, from, folder, to, flags);
}
