// SPDX-License-Identifier: MIT
// CFile: a project file opened for reading, with the framework's file operations that the
// archive uses (Read, Write, GetLength, Close, Abort). Read errors raise CFileException; a
// failed open only reports its reason. Paths are Linux paths, as the file dialogs give them.
// Writing a project is CSaveFile's; CMemFile holds the bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/FileException.h"

class CFile {
  public:
    enum OpenFlags : unsigned { modeRead = 0 };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens `path` for reading; only a regular file (or a link to one) opens. False when it
    // cannot be opened, with the reason in `error`; nothing is raised.
    bool Open(const char* path, unsigned openFlags, CFileException* error = nullptr);

    // Up to `count` bytes into `buffer`; fewer only at the end of the file. Raises
    // CFileException on a read error.
    virtual std::size_t Read(void* buffer, std::size_t count);
    // All `count` bytes, or CFileException. A file opened for reading takes no writes.
    virtual void Write(const void* buffer, std::size_t count);
    virtual std::uint64_t GetLength() const;
    // Ends the work on the file. A writer raises CFileException when it cannot finish.
    virtual void Close();
    // Closes without finishing; never raises.
    virtual void Abort();

    const std::string& GetFilePath() const { return m_path; }
    bool IsOpen() const { return m_fd >= 0; }

    // The whole file at `path` into `bytes`. False, with the reason in `error`, when it
    // cannot be opened or read; nothing is raised.
    static bool ReadWholeFile(const char* path, std::string& bytes, CFileException* error);

  protected:
    // Raises the exception for the errno value `reason` on this file.
    [[noreturn]] void Raise(int reason) const;

    int m_fd = -1;
    std::string m_path;
};
