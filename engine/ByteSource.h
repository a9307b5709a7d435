// ByteSource: where the text-mode reader gets its raw bytes from. FdByteSource reads a
// POSIX file descriptor (it does not own it); tests and fuzzers feed memory instead.
#pragma once

#include <cstddef>

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Reads up to `capacity` bytes into `buffer`. Returns the number read, 0 at the end,
    // or -1 on a read error (with errno set).
    virtual std::ptrdiff_t Read(char* buffer, std::size_t capacity) = 0;
};

class FdByteSource : public ByteSource {
  public:
    explicit FdByteSource(int fd) : m_fd(fd) {}
    std::ptrdiff_t Read(char* buffer, std::size_t capacity) override;

  private:
    int m_fd;
};
