// SPDX-License-Identifier: MIT
// OutputFile: where kelmora-count writes: standard output, and with -o also a file, written
// by the programs' one file writer (CSaveFile): nothing reaches the file before Commit, and
// Commit puts it in place only once standard output has taken the whole text. An output
// abandoned or failed leaves the file as it was.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/SaveFile.h"

class OutputFile {
  public:
    // Without `toStandardOutput`, only the file and the copy (AlsoTo, AlsoKeep) take the text.
    explicit OutputFile(bool toStandardOutput = true) : m_toStandardOutput(toStandardOutput) {}
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Also writes to `target` from now on. False, with the reason in `error`, when it
    // cannot be written.
    bool AlsoTo(const std::string& target, std::string& error);

    // Also keeps a copy of everything written in `copy` from now on.
    void AlsoKeep(std::string* copy) { m_copy = copy; }

    void Write(std::string_view text);
    // Flushes standard output; then, only when every byte reached it, puts the file in
    // place. False, with the reason in `error`, when any write failed; the file then stays
    // as it was.
    bool Commit(std::string& error);
    // Flushes standard output and drops the file's new text: the file stays as it was.
    void Abandon();

  private:
    bool Flush();

    std::string m_buffer;
    std::string* m_copy = nullptr;
    bool m_toStandardOutput;
    std::string m_target;
    CSaveFile m_file;
    int m_stdoutErrno = 0;
    int m_fileErrno = 0;
};

// Writes all of `text` to the descriptor `fd`. False, with errno set, when a write fails.
bool WriteAll(int fd, std::string_view text);

// The message for a file that could not be written: "cannot write 'F': reason".
std::string CannotWrite(const std::string& path, int reason);
