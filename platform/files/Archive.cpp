#include "Archive.h"

#include "platform/files/File.h"

std::size_t CArchive::Read(void* buffer, std::size_t count) {
    return m_pFile != nullptr && count > 0 ? m_pFile->Read(buffer, count) : 0;
}

void CArchive::Write(const void* buffer, std::size_t count) {
    if (m_pFile != nullptr && count > 0) {
        m_pFile->Write(buffer, count);
    }
}
