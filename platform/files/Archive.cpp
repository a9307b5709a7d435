// SPDX-License-Identifier: MIT
#include "Archive.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>

#include "platform/files/File.h"
#include "platform/files/FileException.h"

std::size_t CArchive::Read(void* buffer, std::size_t count) {
    if (m_pFile == nullptr || count == 0) {
        return 0;
    }
    std::size_t given = 0;
    if (m_havePeeked) {
        m_havePeeked = false;
        *static_cast<char*>(buffer) = m_peeked;
        given = 1;
    }
    return given +
           (count > given ? m_pFile->Read(static_cast<char*>(buffer) + given, count - given) : 0);
}

bool CArchive::AtEnd() {
    if (m_pFile == nullptr) {
        return true;
    }
    if (!m_havePeeked) {
        m_havePeeked = m_pFile->Read(&m_peeked, 1) == 1;
    }
    return !m_havePeeked;
}

void CArchive::Write(const void* buffer, std::size_t count) {
    if (m_pFile != nullptr && count > 0) {
        m_pFile->Write(buffer, count);
    }
}

void CArchive::ReadRest(std::string& bytes, std::size_t limit) {
    if (m_pFile == nullptr || bytes.size() >= limit) {
        return;
    }
    if (m_havePeeked) {
        m_havePeeked = false;
        bytes += m_peeked;
        if (bytes.size() >= limit) {
            return;
        }
    }
    try {
        const std::uint64_t length = m_pFile->GetLength();
        std::size_t have = bytes.size();
        // One more byte than the length, to see at once whether the file grew.
        std::size_t size = length < limit ? static_cast<std::size_t>(length) + 1 : limit;
        size = std::max(size, have + 1);
        for (;;) {
            bytes.resize(std::min(size, limit));
            const std::size_t want = bytes.size() - have;
            const std::size_t n = m_pFile->Read(bytes.data() + have, want);
            have += n;
            if (n < want || have >= limit) {
                break;
            }
            size = bytes.size() * 2;  // the file is longer than it said
        }
        bytes.resize(have);  // no shrinking: that would copy the whole file once more
    } catch (const std::exception& e) {
        // Only a lack of memory (or a length no buffer can have) is turned into the file's
        // exception; the file's own errors pass as they are.
        if (dynamic_cast<const std::bad_alloc*>(&e) == nullptr &&
            dynamic_cast<const std::length_error*>(&e) == nullptr) {
            throw;
        }
        bytes.clear();
        bytes.shrink_to_fit();
        throw CFileException(CFileException::generic, ENOMEM, m_pFile->GetFilePath());
    }
}
