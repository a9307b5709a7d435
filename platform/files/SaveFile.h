// SPDX-License-Identifier: MIT
// CSaveFile: the one way the programs write a file (a project, a PDF, the settings file,
// kelmora-count's -o). A regular file is replaced whole or not at all: the bytes go into a
// temporary file in its folder, which Close flushes and renames over it, keeping its owner,
// mode bits and extended attributes (its ACL among them), and only while its name still
// names the file Open found (else Close refuses and changes nothing). A link is followed
// and stays a link; a FIFO or a device is written as it is, never unlinked; a folder is
// refused ("Is a directory"); a file in a folder that takes no new file, or whose owner or
// attributes a replacement could not keep, is written in place. Nothing reaches the target
// before Close. Abort (and the destructor, unless Close ran) leaves the target as it was and
// no temporary file behind. How each system does it is SaveTarget's; what is written is the
// caller's; a failure raises CFileException naming the target, with the system's errno.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/File.h"
#include "platform/files/SaveTarget.h"

class CSaveFile : public CFile {
  public:
    CSaveFile() = default;
    // Opens at once, as Open does; raises CFileException when the target cannot be written.
    explicit CSaveFile(const char* target);
    ~CSaveFile() override;

    // Prepares writing `target`. False when it cannot be written (a folder, a file the user
    // may not write, a folder that is missing or takes no new file), with the reason in
    // `error`; nothing is raised and the target is not touched.
    bool Open(const char* target, CFileException* error = nullptr);

    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetLength() const override { return m_written; }
    // Puts the bytes in the target's place. On a failure the temporary file is removed and
    // CFileException is raised; the target stays as it was.
    void Close() override;
    void Abort() override;

    bool IsWriting() const { return m_target.GetKind() != SaveTarget::Kind::none; }
    // The temporary file's path while it has a name; an unnamed one (O_TMPFILE) has none.
    std::string GetTempPath() const { return m_target.GetTemporaryPath(); }

  private:
    SaveTarget m_target;
    std::uint64_t m_written = 0;
};
