// SPDX-License-Identifier: MIT
#include "FileCounter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ClassifyFile.h"
#include "LanguageTable.h"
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
    if (m_syntax.byLanguage) {
        int language = -1;
        const Status status = ChooseByName(linuxPath, language);
        if (status != Status::Counted) {
            Outcome outcome;
            outcome.status = status;
            outcome.language = language;
            return outcome;
        }
    }
    std::int64_t size = 0;
    const int fd = OpenRegularFile(linuxPath, &size);
    if (fd < 0) {
        Outcome outcome;
        outcome.error = errno;
        return outcome;
    }
    Outcome outcome = CountOpen(fd, skipBinary, size, linuxPath);
    ::close(fd);
    return outcome;
}

FileCounter::Outcome FileCounter::CountOpen(int fd, bool skipBinary, std::int64_t size,
                                            std::string_view name) {
    FdByteSource source(fd, size);
    return CountFrom(source, skipBinary, name);
}

FileCounter::Outcome FileCounter::CountBytes(std::string_view bytes, bool skipBinary,
                                             std::string_view name) {
    MemoryByteSource source(bytes);
    return CountFrom(source, skipBinary, name);
}

bool FileCounter::Chosen(int language) const {
    return m_syntax.chosen.empty() ||
           (language >= 0 && static_cast<std::size_t>(language) < m_syntax.chosen.size() &&
            m_syntax.chosen[static_cast<std::size_t>(language)]);
}

FileCounter::Status FileCounter::ChooseByName(std::string_view name, int& language) const {
    const std::size_t slash = name.find_last_of("/\\");
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    language = base.empty() || base == "-" ? -1 : LanguageTable::Get().ForFileName(base);
    if (language >= 0) {
        return Chosen(language) ? Status::Counted : Status::NotChosen;
    }
    // Only a name without an extension may have its language on a "#!" line.
    const std::size_t dot = base.rfind('.');
    if (dot != std::string_view::npos && dot != 0 && dot + 1 != base.size()) {
        return Status::NoLanguage;
    }
    return Status::Counted;
}

FileCounter::Outcome FileCounter::CountByLanguage(ByteSource& source, bool skipBinary,
                                                  std::string_view name) {
    Outcome outcome;
    int language = -1;
    outcome.status = ChooseByName(name, language);
    outcome.language = language;
    if (outcome.status != Status::Counted) {
        return outcome;
    }
    // The whole file, in large reads; a NUL in the first one marks it binary when asked.
    constexpr std::size_t kRead = 1 << 20;
    std::size_t size = 0;
    bool first = true;
    for (;;) {
        if (m_text.size() < size + kRead) {
            m_text.resize(size + kRead);
        }
        const std::ptrdiff_t n = source.Read(m_text.data() + size, kRead);
        if (n < 0) {
            outcome.status = Status::ReadFailed;
            outcome.error = errno;
            outcome.bytes = size;
            return outcome;
        }
        if (n == 0) {
            break;
        }
        if (first && skipBinary &&
            std::memchr(m_text.data() + size, '\0', static_cast<std::size_t>(n)) != nullptr) {
            outcome.status = Status::Binary;
            outcome.bytes = static_cast<std::uint64_t>(n);
            return outcome;
        }
        first = false;
        size += static_cast<std::size_t>(n);
    }
    outcome.bytes = size;
    if (language < 0) {
        const void* lf = std::memchr(m_text.data(), '\n', size);
        const std::size_t lineEnd =
            lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - m_text.data())
                          : size;
        language =
            LanguageTable::Get().ForInterpreterLine(std::string_view(m_text.data(), lineEnd));
        outcome.language = language;
        if (language < 0) {
            outcome.status = Status::NoLanguage;
            return outcome;
        }
        if (!Chosen(language)) {
            outcome.status = Status::NotChosen;
            return outcome;
        }
    }
    m_classifier.Count(m_text.data(), size, language, outcome.parts);
    for (const LanguageClassifier::Part& part : outcome.parts) {
        outcome.tally += part.tally;
    }
    // A file far larger than most leaves no buffer of its size behind.
    if (m_text.size() > (std::size_t{64} << 20)) {
        std::vector<char>().swap(m_text);
    }
    outcome.status = Status::Counted;
    return outcome;
}

FileCounter::Outcome FileCounter::CountFrom(ByteSource& plain, bool skipBinary,
                                            std::string_view name) {
    if (m_syntax.byLanguage) {
        return CountByLanguage(plain, skipBinary, name);
    }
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
