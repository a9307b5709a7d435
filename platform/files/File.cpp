// SPDX-License-Identifier: MIT
#include "File.h"

#include <sys/stat.h>

#include <cerrno>

#include "engine/RegularFile.h"
#include "platform/files/FileIo.h"

namespace {

// Reads until `count` bytes are in or the file ends. -1 with errno set on an error.
long long ReadFully(int fd, char* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = FileIo::Process().Read(fd, buffer + done, count - done);
        if (n < 0) {
            // A signal interrupted the call before it read anything, so it is repeated at the same
            // position.
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

}  // namespace

CFile::~CFile() {
    // The qualified call names the version that runs here anyway: in a destructor, overrides of
    // derived classes are no longer reached. A derived class with more to undo needs its own
    // destructor.
    CFile::Abort();
}

bool CFile::Open(const char* path, unsigned /*openFlags*/, CFileException* error) {
    // Gives back the descriptor of an earlier Open, which would leak when m_fd is overwritten.
    Abort();
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        // Saved at once, since later calls may change errno.
        const int reason = errno;
        if (error != nullptr) {
            *error = CFileException::FromErrno(reason, path);
        }
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

std::size_t CFile::Read(void* buffer, std::size_t count) {
    const long long n = ReadFully(m_fd, static_cast<char*>(buffer), count);
    if (n < 0) {
        Raise(errno);
    }
    return static_cast<std::size_t>(n);
}

void CFile::Write(const void* /*buffer*/, std::size_t /*count*/) {
    // Even a count of 0 raises, so a class that writes has to override this.
    Raise(EBADF);
}

std::uint64_t CFile::GetLength() const {
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        // A length of 0 can also mean a closed file or a failed fstat, so callers must not take it
        // as proof of an empty file.
        return 0;
    }
    return static_cast<std::uint64_t>(st.st_size);
}

void CFile::Close() {
    Abort();
}

void CFile::Abort() {
    if (m_fd >= 0) {
        FileIo::Process().Close(m_fd);
        m_fd = -1;
    }
}

void CFile::Raise(int reason) const {
    throw CFileException::FromErrno(reason, m_path);
}

bool CFile::ReadWholeFile(const char* path, std::string& bytes, CFileException* error) {
    bytes.clear();
    CFile file;
    if (!file.Open(path, modeRead, error)) {
        return false;
    }
    // The length is only a hint: the file may grow or shrink while it is read.
    std::size_t size = static_cast<std::size_t>(file.GetLength());
    // The spare byte lets one pass see the end too: 100 bytes read into 101 leave the buffer
    // unfilled, which ends the loop. If the file has grown and fills all 101, the buffer doubles
    // to 202 and reading goes on at 101.
    bytes.resize(size + 1);
    std::size_t have = 0;
    for (;;) {
        const long long n = ReadFully(file.m_fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            const int reason = errno;
            bytes.clear();
            if (error != nullptr) {
                *error = CFileException::FromErrno(reason, path);
            }
            return false;
        }
        have += static_cast<std::size_t>(n);
        if (have < bytes.size()) {
            break;
        }
        bytes.resize(bytes.size() * 2);
    }
    bytes.resize(have);
    return true;
}
