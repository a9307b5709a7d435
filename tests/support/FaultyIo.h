// SPDX-License-Identifier: MIT
// File calls that fail on demand, the way a full disk or a broken device fails them, for the
// tests of everything that writes files through FileIo.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include <fcntl.h>

#include "platform/files/FileIo.h"

// File calls that fail on demand, the way a full disk or a broken device fails them.
class FaultyIo : public FileIo {
  public:
    FaultyIo() : m_previous(FileIo::Install(this)) {}
    ~FaultyIo() override { FileIo::Install(m_previous); }

    ssize_t Write(int fd, const void* buffer, size_t count) override {
        if (failWrite) {
            errno = ENOSPC;
            return -1;
        }
        if (writeRoom >= 0) {
            if (writeRoom == 0) {
                errno = ENOSPC;
                return -1;
            }
            count = std::min<size_t>(count, static_cast<size_t>(writeRoom));
            const ssize_t n = FileIo::Write(fd, buffer, count);
            writeRoom -= n;
            return n;
        }
        return FileIo::Write(fd, buffer, count);
    }
    ssize_t Read(int fd, void* buffer, size_t count) override {
        if (failReads) {
            errno = EIO;
            return -1;
        }
        return FileIo::Read(fd, buffer, count);
    }
    int Fsync(int fd) override {
        if (failFsync) {
            errno = EIO;
            return -1;
        }
        return FileIo::Fsync(fd);
    }
    int Rename(const char* from, const char* to) override {
        if (failRename) {
            errno = EXDEV;
            return -1;
        }
        return FileIo::Rename(from, to);
    }
#ifndef _WIN32
    int OpenAt(int folder, const char* name, int flags, mode_t mode) override {
#ifdef O_TMPFILE
        if (noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;  // as a file system without unnamed files answers
            return -1;
        }
#endif
        return FileIo::OpenAt(folder, name, flags, mode);
    }
    int RenameAt(int folder, const char* from, const char* to, unsigned flags) override {
        if (failRename) {
            errno = EXDEV;
            return -1;
        }
        return FileIo::RenameAt(folder, from, to, flags);
    }
#endif

    long long writeRoom = -1;  // bytes that still fit on the disk; -1: no limit
    bool failWrite = false;    // every write fails, as on a full disk
    bool failReads = false;
    bool failFsync = false;
    bool failRename = false;
    bool noUnnamedFiles = false;  // no O_TMPFILE: temporary files have names

  private:
    FileIo* m_previous;
};
