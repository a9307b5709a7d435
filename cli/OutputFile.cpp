#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/FileIo.h"

namespace {
constexpr std::size_t kFlushAt = 1 << 20;
}

OutputFile::~OutputFile() {
    Abandon();
}

bool OutputFile::AlsoTo(const std::string& target, std::string& error) {
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = (folder == "." ? std::string() : folder) + "." + name + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = "cannot write '" + target + "': " + std::strerror(errno);
        return false;
    }
#ifndef _WIN32
    // mkstemp makes the file private; give it the mode a newly created file would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
#endif
    m_target = target;
    m_temp = pattern;
    m_tempFd = fd;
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

bool OutputFile::WriteAll(int fd, std::string_view text) {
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

bool OutputFile::Flush() {
    if (m_toStandardOutput && m_stdoutErrno == 0 && !WriteAll(STDOUT_FILENO, m_buffer)) {
        m_stdoutErrno = errno;
    }
    if (m_tempFd >= 0 && m_fileErrno == 0 && !WriteAll(m_tempFd, m_buffer)) {
        m_fileErrno = errno;
    }
    m_buffer.clear();
    return m_stdoutErrno == 0 && m_fileErrno == 0;
}

bool OutputFile::Commit(std::string& error) {
    Flush();
    if (m_tempFd >= 0) {
        if (m_fileErrno == 0 && FileIo::Process().Fsync(m_tempFd) != 0) {
            m_fileErrno = errno;
        }
        if (::close(m_tempFd) != 0 && m_fileErrno == 0) {
            m_fileErrno = errno;
        }
        m_tempFd = -1;
        if (m_fileErrno == 0 && FileIo::Process().Rename(m_temp.c_str(), m_target.c_str()) != 0) {
            m_fileErrno = errno;
        }
        if (m_fileErrno != 0) {
            ::unlink(m_temp.c_str());
            error = "cannot write '" + m_target + "': " + std::strerror(m_fileErrno);
            return false;
        }
        m_temp.clear();
    }
    if (m_stdoutErrno != 0) {
        error = std::string("cannot write to standard output: ") + std::strerror(m_stdoutErrno);
        return false;
    }
    return true;
}

void OutputFile::Abandon() {
    Flush();
    if (m_tempFd >= 0) {
        ::close(m_tempFd);
        m_tempFd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}
