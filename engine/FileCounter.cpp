#include "FileCounter.h"

#include <unistd.h>

#include <cerrno>

#include "ClassifyFile.h"
#include "LineClassifier.h"
#include "RegularFile.h"

FileCounter::Outcome FileCounter::Count(const char* linuxPath) {
    Outcome outcome;
    std::int64_t size = 0;
    const int fd = OpenRegularFile(linuxPath, &size);
    if (fd < 0) {
        outcome.error = errno;
        return outcome;
    }
    FdByteSource source(fd, size);
    m_reader.Reset(source);
    LineClassifier classifier;
    const TextModeReader::Status status = ClassifyToEnd(m_reader, classifier, outcome.tally);
    if (status == TextModeReader::Status::Error) {
        outcome.status = Status::ReadFailed;
        outcome.error = errno;
    } else {
        outcome.status = Status::Counted;
    }
    outcome.bytes = m_reader.BytesRead();
    ::close(fd);
    return outcome;
}
