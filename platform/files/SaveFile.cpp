// SPDX-License-Identifier: MIT
#include "SaveFile.h"

#include <cerrno>

// Turns SaveTarget's result codes into CFileException: Open hands the reason back, while the
// constructor, Write and Close raise it.
CSaveFile::CSaveFile(const char* target) {
    CFileException error;
    if (!Open(target, &error)) {
        throw error;
    }
}

CSaveFile::~CSaveFile() {
    CSaveFile::Abort();
}

bool CSaveFile::Open(const char* target, CFileException* error) {
    Abort();
    m_path = target;
    m_written = 0;
    const int reason = m_target.Open(m_path);
    if (reason != 0) {
        if (error != nullptr) {
            *error = CFileException::FromErrno(reason, m_path);
        }
        return false;
    }
    return true;
}

void CSaveFile::Write(const void* buffer, std::size_t count) {
    if (!IsWriting()) {
        Raise(EBADF);
    }
    const int reason = m_target.Write(buffer, count);
    if (reason != 0) {
        // Discarding comes first because Raise does not return; afterwards IsWriting is false, so
        // a later Close cannot commit half a file.
        Abort();
        Raise(reason);
    }
    m_written += count;
}

void CSaveFile::Close() {
    if (!IsWriting()) {
        Raise(EBADF);
    }
    // Commit lets go of its state on success and failure alike, so a second Close raises EBADF.
    const int reason = m_target.Commit();
    if (reason != 0) {
        Raise(reason);
    }
}

void CSaveFile::Abort() {
    CFile::Abort();
    m_target.Discard();
}
