// SPDX-License-Identifier: MIT
// ByteSource: where the text-mode reader gets its raw bytes from. FdByteSource reads a
// POSIX file descriptor (it does not own it); MemoryByteSource reads bytes held in memory (a
// blob from a repository's store), handing them out as a regular file's reads would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Reads up to `capacity` bytes into `buffer`. Returns the number read, 0 at the end,
    // or -1 on a read error (with errno set).
    virtual std::ptrdiff_t Read(char* buffer, std::size_t capacity) = 0;
};

class FdByteSource : public ByteSource {
  public:
    // `expectedSize`, when above 0, is the file's size at its open: once that many bytes have
    // come and a read gave less than it was asked for, the end has been reached and no further
    // read is made. (A size of 0 says nothing: files of the kernel's own report it and still
    // hold text.)
    explicit FdByteSource(int fd, std::int64_t expectedSize = 0)
        : m_fd(fd), m_expected(expectedSize) {}
    std::ptrdiff_t Read(char* buffer, std::size_t capacity) override;

  private:
    int m_fd;
    std::int64_t m_expected;
    std::int64_t m_got = 0;
    bool m_short = false;
};

class MemoryByteSource : public ByteSource {
  public:
    explicit MemoryByteSource(std::string_view bytes) : m_bytes(bytes) {}
    std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
        const std::size_t n = capacity < m_bytes.size() ? capacity : m_bytes.size();
        std::memcpy(buffer, m_bytes.data(), n);
        m_bytes.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    }

  private:
    std::string_view m_bytes;
};
