#include "FileCounter.h"

#include <unistd.h>

#include <cerrno>

#include "ClassifyFile.h"
#include "LineClassifier.h"
#include "RegularFile.h"

FileCounter::Outcome FileCounter::Count(const char* linuxPath) {
    Outcome outcome;
    const int fd = OpenRegularFile(linuxPath);
    if (fd < 0) {
        outcome.error = errno;
        return outcome;
    }
    FdByteSource source(fd);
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
