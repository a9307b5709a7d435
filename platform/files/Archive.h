// SPDX-License-Identifier: MIT
// CArchive: the framework's archive over a file, as a document's Serialize sees it: loading
// or storing, and raw reads and writes of bytes. It adds no format of its own: what a
// document writes is exactly what the file holds. Errors are the file's (CFileException).
#pragma once

#include <cstddef>
#include <string>

class CFile;

class CArchive {
  public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, Mode mode) : m_pFile(file), m_mode(mode) {}
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    // Up to `count` bytes; fewer only at the end of the file, without an error.
    std::size_t Read(void* buffer, std::size_t count);
    // Whether no byte is left to read, found by reading (a file's length may say 0 of a file
    // that has bytes, as the system's /proc files do); the byte looked at is the next one
    // that Read gives.
    bool AtEnd();
    // Reads on to the end of the file, or until `bytes` holds `limit` bytes, appending to
    // `bytes`; the buffer is sized once from the file's length (and grows only if the file
    // does). A lack of memory raises CFileException (ENOMEM) naming the file, rather than
    // ending the program.
    void ReadRest(std::string& bytes, std::size_t limit);
    // Every byte, or CFileException.
    void Write(const void* buffer, std::size_t count);
    // Nothing is held back: writes go to the file as they come.
    void Flush() {}
    void Close() { m_pFile = nullptr; }

    CFile* GetFile() const { return m_pFile; }

    // The loader says that what it read is not a document of this kind; the framework then
    // does not count the file as opened, though the load itself ended normally.
    void Refuse() { m_refused = true; }
    bool IsRefused() const { return m_refused; }

  private:
    CFile* m_pFile;
    Mode m_mode;
    bool m_refused = false;
    bool m_havePeeked = false;  // m_peeked was read by AtEnd and not yet given out
    char m_peeked = 0;
};
