// OutputFile: where kelmora-count writes: standard output, and with -o also a file that is
// replaced atomically: the text goes into a temporary file beside the target, which is
// flushed and renamed over the target only when the whole text is written. Until Commit, the
// target is untouched; an output abandoned or failed leaves it as it was.
#pragma once

#include <string>
#include <string_view>

class OutputFile {
  public:
    // Without `toStandardOutput`, only the file and the copy (AlsoTo, AlsoKeep) take the text.
    explicit OutputFile(bool toStandardOutput = true) : m_toStandardOutput(toStandardOutput) {}
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Also writes to `target` from now on. False, with the reason in `error`, when the
    // temporary file cannot be made.
    bool AlsoTo(const std::string& target, std::string& error);

    // Also keeps a copy of everything written in `copy` from now on.
    void AlsoKeep(std::string* copy) { m_copy = copy; }

    void Write(std::string_view text);
    // Flushes standard output; with a target, syncs the temporary file and renames it over
    // the target. False, with the reason in `error`, when any write failed.
    bool Commit(std::string& error);
    // Flushes standard output and drops the temporary file: the target stays as it was.
    void Abandon();

  private:
    bool Flush();
    bool WriteAll(int fd, std::string_view text);

    std::string m_buffer;
    std::string* m_copy = nullptr;
    bool m_toStandardOutput;
    std::string m_target;
    std::string m_temp;
    int m_tempFd = -1;
    int m_stdoutErrno = 0;
    int m_fileErrno = 0;
};
