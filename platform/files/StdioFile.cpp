// SPDX-License-Identifier: MIT
#include "StdioFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/ClassifyFile.h"
#include "engine/DriveMap.h"
#include "engine/RegularFile.h"

// Turns a drive path into a descriptor and hands out the file's text as NUL-terminated pieces, or
// tallies it to the end. Open points m_source and then m_reader at the new descriptor; ReadString
// and CountToEnd both draw on that one reader and so share its position. Whether a file is open is
// told by m_fd alone.
CStdioFile::~CStdioFile() {
    Close();
}

bool CStdioFile::Open(const char* fileName, unsigned /*openFlags*/, CFileException* error) {
    Close();
    const std::optional<std::string> linuxPath = DriveMap::Process().ToLinuxPath(fileName);
    int fd = -1;
    // Stands when the drive map has no Linux path for the name, which is then reported like a
    // missing file.
    int reason = ENOENT;
    std::int64_t size = 0;
    if (linuxPath) {
        fd = OpenRegularFile(linuxPath->c_str(), &size);
        reason = errno;
    }
    if (fd < 0) {
        if (error != nullptr) {
            *error = CFileException::FromErrno(reason, fileName);
        }
        return false;
    }
    m_fd = fd;
    m_path = fileName;
    m_source = FdByteSource(fd, size);
    m_reader.Reset(m_source);
    return true;
}

char* CStdioFile::ReadString(char* buffer, unsigned max) {
    // A max of 1 has room for the NUL alone, and with 0 the unsigned max - 1 would wrap to a huge
    // limit.
    if (m_fd < 0 || max < 2) {
        return nullptr;
    }
    const char* data = nullptr;
    std::size_t size = 0;
    switch (m_reader.Next(data, size, max - 1)) {
        case TextModeReader::Status::Piece:
            std::memcpy(buffer, data, size);
            buffer[size] = '\0';
            return buffer;
        case TextModeReader::Status::End:
            return nullptr;
        case TextModeReader::Status::Error:
            break;
    }
    throw CFileException(CFileException::generic, errno, m_path);
}

void CStdioFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // Lets Close run again, as the destructor does after an explicit Close, without closing a
        // descriptor number that may since have been reused.
        m_fd = -1;
    }
}

bool CStdioFile::OpenForCount(const std::string& entry) {
    // The run reports a file that does not open by its row; the reason is not needed.
    return Open(entry.c_str(), modeRead);
}

bool CStdioFile::ReadPiece(char* buffer, unsigned limit) {
    return ReadString(buffer, limit) != nullptr;
}

void CStdioFile::CountToEnd(FileTally& tally, char* /*lineBuffer*/) {
    if (m_fd < 0) {
        return;
    }
    LineClassifier classifier;
    if (ClassifyToEnd(m_reader, classifier, tally) == TextModeReader::Status::Error) {
        throw CFileException(CFileException::generic, errno, m_path);
    }
}
