// SPDX-License-Identifier: MIT
// What SaveTarget does the same on every system: holding the bytes of direct and in-place
// writing until Commit, writing them whole, and letting go of it all.
#include "SaveTarget.h"

#include <cerrno>
#include <cstring>

#include "platform/files/FileIo.h"

namespace {

// Writes all of `count` bytes; 0 or the reason.
int WriteAll(int fd, const char* next, std::size_t count) {
    while (count > 0) {
        const auto n = FileIo::Process().Write(fd, next, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : ENOSPC;
        }
        next += n;
        count -= static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

std::string SaveTarget::Describe(int reason) {
    if (reason == kNameChanged) {
        return "Its name was given to another file during the write; nothing was replaced";
    }
    return std::strerror(reason);
}

SaveTarget::SaveTarget() : m_system(NewSystem()) {}

SaveTarget::~SaveTarget() {
    Discard();
}

int SaveTarget::Open(const std::string& path) {
    Discard();
    return OpenOnSystem(path);
}

int SaveTarget::Write(const void* bytes, std::size_t count) {
    if (m_kind == Kind::none) {
        return EBADF;
    }
    if (m_kind != Kind::replace) {
        // Nothing reaches a FIFO, a device or the file itself before Commit.
        m_held.append(static_cast<const char*>(bytes), count);
        return 0;
    }
    return WriteAll(m_fd, static_cast<const char*>(bytes), count);
}

int SaveTarget::Commit() {
    if (m_kind == Kind::none) {
        return EBADF;
    }
    int reason = 0;
    if (m_kind == Kind::replace) {
        reason = CommitReplace();
    } else {
        reason = WriteAll(m_fd, m_held.data(), m_held.size());
        if (reason == 0 && m_kind == Kind::inPlace) {
            reason = CutToLength(m_held.size());
            if (reason == 0 && FileIo::Process().Fsync(m_fd) != 0) {
                reason = errno;
            }
        }
        if (reason == 0) {
            const int fd = m_fd;
            m_fd = -1;
            if (FileIo::Process().Close(fd) != 0) {
                reason = errno;
            }
        }
    }
    Discard();
    return reason;
}

void SaveTarget::Discard() {
    if (m_fd >= 0) {
        FileIo::Process().Close(m_fd);
        m_fd = -1;
    }
    DropSystem();
    m_held.clear();
    m_held.shrink_to_fit();
    m_kind = Kind::none;
}

SaveTarget::Kind SaveTarget::GetKind() const {
    return m_kind;
}

std::string SaveTarget::GetTemporaryPath() const {
    return SystemTemporaryPath();
}
