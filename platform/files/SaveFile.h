// CSaveFile: a project file being written. The bytes go into a temporary file in the
// target's folder; Close flushes it to the disk and renames it over the target, so the
// target is replaced whole or not at all. Abort (and the destructor, unless Close ran)
// removes the temporary file and leaves the target as it was. What is written is the
// caller's; a failure raises CFileException naming the target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/File.h"

class CSaveFile : public CFile {
  public:
    CSaveFile() = default;
    // Opens at once, as Open does; raises CFileException when the temporary file cannot be
    // made.
    explicit CSaveFile(const char* target);
    ~CSaveFile() override;

    // Makes the temporary file beside `target`. False when it cannot be made, with the
    // reason in `error`; nothing is raised and the target is not touched.
    bool Open(const char* target, CFileException* error = nullptr);

    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetLength() const override { return m_written; }
    // Flushes the temporary file and renames it over the target. On a failure the temporary
    // file is removed and CFileException is raised; the target stays as it was.
    void Close() override;
    void Abort() override;

    const std::string& GetTempPath() const { return m_tempPath; }

  private:
    std::string m_tempPath;
    std::string m_renameTo;  // the target, or the file a symbolic link target points to
    std::uint64_t m_written = 0;
};
