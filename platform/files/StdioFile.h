// SPDX-License-Identifier: MIT
// CStdioFile: a source file opened read-only and read in text mode, piece by piece, as the
// framework's ReadString(buffer, limit) reads it. Paths are in drive form and opened through
// the process's drive map. Only regular files open. A read error raises CFileException with
// the cause "generic"; the counting run uses it through the SourceFile interface.
#pragma once

#include <string>

#include "engine/ByteSource.h"
#include "engine/CountingRun.h"
#include "engine/TextModeReader.h"
#include "platform/files/FileException.h"

class CStdioFile : public SourceFile {
  public:
    enum OpenFlags : unsigned { modeRead = 0 };

    CStdioFile() = default;
    ~CStdioFile() override;
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // False when the file cannot be opened; the reason goes into `error`, nothing is raised.
    bool Open(const char* fileName, unsigned openFlags, CFileException* error = nullptr);
    // The next piece (at most max - 1 characters) and a NUL in `buffer`; nullptr when no
    // character is left. Raises CFileException on a read error.
    char* ReadString(char* buffer, unsigned max);
    void Close();

    const std::string& GetFilePath() const { return m_path; }
    bool IsOpen() const { return m_fd >= 0; }

    bool OpenForCount(const std::string& entry) override;
    bool ReadPiece(char* buffer, unsigned limit) override;
    void CloseAfterCount() override { Close(); }
    // The pieces classified in place, by the same path as kelmora-count; a read error raises
    // CFileException as ReadString does.
    void CountToEnd(FileTally& tally, char* lineBuffer) override;

  private:
    int m_fd = -1;
    std::string m_path;
    FdByteSource m_source{-1};
    TextModeReader m_reader;
};
