// SPDX-License-Identifier: MIT
// FileIo: the few system calls through which project files are read and written. The
// process uses the plain POSIX calls; a test puts in its own to make a write, a flush or a
// rename fail the way a full disk or a broken device would. Policy (retries, cleanup,
// exceptions) is left to CFile and CSaveFile.
#pragma once

#include <sys/types.h>

class FileIo {
  public:
    virtual ~FileIo() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, size_t count);
    virtual ssize_t Write(int fd, const void* buffer, size_t count);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
#ifndef _WIN32
    // The same relative to the descriptor of a folder; RenameAt renames within it, with
    // renameat2's flags (RENAME_NOREPLACE).
    virtual int OpenAt(int folder, const char* name, int flags, mode_t mode);
    virtual int RenameAt(int folder, const char* from, const char* to, unsigned flags);
#endif

    // The calls in use; the plain ones unless Install put others in.
    static FileIo& Process();
    // Puts `io` in (nullptr: the plain calls again) and gives back what was in before.
    static FileIo* Install(FileIo* io);
};
