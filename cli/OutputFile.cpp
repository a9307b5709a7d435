// SPDX-License-Identifier: MIT
#include "OutputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// 1 MiB. Write tests this after appending, so the buffer can pass it by the length of one text.
constexpr std::size_t kFlushAt = 1 << 20;
}

// write may take only part of the text, so the rest is offered again: 5 of 12 bytes taken leaves
// 7. A signal before any byte was taken is no failure.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string CannotWrite(const std::string& path, int reason) {
    return "cannot write '" + path + "': " + SaveTarget::Describe(reason);
}

OutputFile::~OutputFile() {
    Abandon();
}

bool OutputFile::AlsoTo(const std::string& target, std::string& error) {
    CFileException failure;
    if (!m_file.Open(target.c_str(), &failure)) {
        error = CannotWrite(target, failure.m_lOsError);
        return false;
    }
    m_target = target;
    return true;
}

void OutputFile::Write(std::string_view text) {
    m_buffer.append(text);
    if (m_copy != nullptr) {
        m_copy->append(text);
    }
    if (m_buffer.size() >= kFlushAt) {
        Flush();
    }
}

// The two outputs fail separately: the first error of each is kept and that output gets nothing
// more, while the other goes on. The buffer is emptied even after a failure, as a retry could
// repeat bytes already written.
bool OutputFile::Flush() {
    if (m_toStandardOutput && m_stdoutErrno == 0 && !WriteAll(STDOUT_FILENO, m_buffer)) {
        m_stdoutErrno = errno;
    }
    if (m_file.IsWriting() && m_fileErrno == 0) {
        try {
            m_file.Write(m_buffer.data(), m_buffer.size());
        } catch (const CFileException& e) {
            m_fileErrno = e.m_lOsError;
        }
    }
    m_buffer.clear();
    return m_stdoutErrno == 0 && m_fileErrno == 0;
}

bool OutputFile::Commit(std::string& error) {
    Flush();
    // Must come before the Close below, which puts the file in place.
    if (m_stdoutErrno != 0) {
        m_file.Abort();
        error = std::string("cannot write to standard output: ") + std::strerror(m_stdoutErrno);
        return false;
    }
    if (m_file.IsWriting() && m_fileErrno == 0) {
        try {
            m_file.Close();
        } catch (const CFileException& e) {
            m_fileErrno = e.m_lOsError;
        }
    }
    // Tested after Close, since closing can fail as well as writing.
    if (m_fileErrno != 0) {
        m_file.Abort();
        error = CannotWrite(m_target, m_fileErrno);
        return false;
    }
    return true;
}

void OutputFile::Abandon() {
    Flush();
    m_file.Abort();
}
