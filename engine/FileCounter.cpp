#include "FileCounter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "LineClassifier.h"
#include "RegularFile.h"

namespace {

// Reads a file and tells whether its first block read held a NUL byte.
class BinaryProbe : public ByteSource {
  public:
    explicit BinaryProbe(int fd) : m_fd(fd) {}
    std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
        const std::ptrdiff_t n = m_fd.Read(buffer, capacity);
        if (m_first && n > 0) {
            m_first = false;
            m_binary = std::memchr(buffer, '\0', static_cast<std::size_t>(n)) != nullptr;
        }
        return n;
    }
    bool binary() const { return m_binary; }

  private:
    FdByteSource m_fd;
    bool m_first = true;
    bool m_binary = false;
};

}  // namespace

FileCounter::Outcome FileCounter::Count(const char* linuxPath, bool skipBinary) {
    const int fd = OpenRegularFile(linuxPath);
    if (fd < 0) {
        Outcome outcome;
        outcome.error = errno;
        return outcome;
    }
    Outcome outcome = CountOpen(fd, skipBinary);
    ::close(fd);
    return outcome;
}

FileCounter::Outcome FileCounter::CountOpen(int fd, bool skipBinary) {
    Outcome outcome;
    FdByteSource plain(fd);
    BinaryProbe probe(fd);
    ByteSource& source = skipBinary ? static_cast<ByteSource&>(probe) : plain;
    m_reader.Reset(source);
    LineClassifier classifier;
    const char* data = nullptr;
    std::size_t size = 0;
    TextModeReader::Status status = m_reader.Next(data, size);
    if (skipBinary && probe.binary()) {
        outcome.status = Status::Binary;
        outcome.bytes = m_reader.BytesRead();
        return outcome;
    }
    for (; status == TextModeReader::Status::Piece; status = m_reader.Next(data, size)) {
        if (m_reader.MayHoldNul()) {
            classifier.ClassifyLine(data, size, outcome.tally);
        } else {
            classifier.ClassifyNulFreeLine(data, size, outcome.tally);
        }
    }
    if (status == TextModeReader::Status::Error) {
        outcome.status = Status::ReadFailed;
        outcome.error = errno;
    } else {
        outcome.status = Status::Counted;
    }
    outcome.bytes = m_reader.BytesRead();
    return outcome;
}
