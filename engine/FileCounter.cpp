// SPDX-License-Identifier: MIT
#include "FileCounter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ClassifyFile.h"
#include "LineClassifier.h"
#include "RegularFile.h"

namespace {

// Reads a file, unless its first block read holds a NUL byte: that file reads as empty and
// is marked binary.
class BinaryProbe : public ByteSource {
  public:
    explicit BinaryProbe(ByteSource& source) : m_source(source) {}
    std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
        if (m_binary) {
            return 0;
        }
        const std::ptrdiff_t n = m_source.Read(buffer, capacity);
        if (m_first && n > 0) {
            m_first = false;
            m_binary = std::memchr(buffer, '\0', static_cast<std::size_t>(n)) != nullptr;
            return m_binary ? 0 : n;
        }
        return n;
    }
    bool binary() const { return m_binary; }

  private:
    ByteSource& m_source;
    bool m_first = true;
    bool m_binary = false;
};

}  // namespace

FileCounter::Outcome FileCounter::Count(const char* linuxPath, bool skipBinary) {
    std::int64_t size = 0;
    const int fd = OpenRegularFile(linuxPath, &size);
    if (fd < 0) {
        Outcome outcome;
        outcome.error = errno;
        return outcome;
    }
    Outcome outcome = CountOpen(fd, skipBinary, size);
    ::close(fd);
    return outcome;
}

FileCounter::Outcome FileCounter::CountOpen(int fd, bool skipBinary, std::int64_t size) {
    FdByteSource source(fd, size);
    return CountFrom(source, skipBinary);
}

FileCounter::Outcome FileCounter::CountBytes(std::string_view bytes, bool skipBinary) {
    MemoryByteSource source(bytes);
    return CountFrom(source, skipBinary);
}

FileCounter::Outcome FileCounter::CountFrom(ByteSource& plain, bool skipBinary) {
    Outcome outcome;
    BinaryProbe probe(plain);
    ByteSource& source = skipBinary ? static_cast<ByteSource&>(probe) : plain;
    m_reader.Reset(source);
    LineClassifier classifier;
    const TextModeReader::Status status = ClassifyToEnd(m_reader, classifier, outcome.tally);
    if (skipBinary && probe.binary()) {
        outcome.status = Status::Binary;
        return outcome;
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
