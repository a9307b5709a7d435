// SPDX-License-Identifier: MIT
#include "FileException.h"

#include <cerrno>
#include <cstring>

#include "platform/files/SaveTarget.h"

namespace {

// Sorts errno values into a fixed set of causes and turns a cause into an English sentence that
// names the file. The constructor builds that sentence once, and what() only hands out a pointer
// to it. The errno value is kept beside the cause, and its description is fetched when a caller
// asks for the system's reason. In the sentences here %1 marks the place of the file name, and a
// value without a case of its own gets the last one.
const char* Format(CFileException::Cause cause) {
    switch (cause) {
        case CFileException::none:
            return "No error occurred.";
        case CFileException::fileNotFound:
            return "%1 was not found.";
        case CFileException::badPath:
            return "%1 contains an incorrect path.";
        case CFileException::tooManyOpenFiles:
            return "%1 could not be opened because there are too many open files.";
        case CFileException::accessDenied:
            return "Access to %1 was denied.";
        case CFileException::invalidFile:
            return "An incorrect file handle was associated with %1.";
        case CFileException::removeCurrentDir:
            return "%1 could not be removed because it is the current directory.";
        case CFileException::directoryFull:
            return "%1 could not be created because the directory is full.";
        case CFileException::badSeek:
            return "Seek failed on %1";
        case CFileException::hardIO:
            return "A hardware I/O error was reported while accessing %1.";
        case CFileException::sharingViolation:
            return "A sharing violation occurred while accessing %1.";
        case CFileException::lockViolation:
            return "A locking violation occurred while accessing %1.";
        case CFileException::diskFull:
            return "Disk full while accessing %1.";
        case CFileException::endOfFile:
            return "An attempt was made to access %1 past its end.";
        case CFileException::generic:
            break;
    }
    return "An unknown error occurred while accessing %1.";
}

}  // namespace

CFileException::CFileException(Cause cause, int osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {
    // Built in the body, when the cause and the file name it reads are already set. Keeping it as
    // a member lets what() be noexcept, and the pointer from what() is good only as long as this
    // object.
    m_message = GetErrorMessage();
}

CFileException::Cause CFileException::CauseFromErrno(int error) {
    // Several errors share one cause, so the cause alone loses detail: EACCES and EROFS both
    // become accessDenied, and only m_lOsError still tells them apart.
    switch (error) {
        case ENOENT:
            return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return badPath;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return accessDenied;
        case EBADF:
            return invalidFile;
        case ENOSPC:
#ifdef EDQUOT
        // Not every system defines EDQUOT, hence the guard. A used-up quota is reported like a
        // full disk.
        case EDQUOT:
#endif
        case EFBIG:
            return diskFull;
        case EIO:
            return hardIO;
        // This value must be a constant different from the errno values above, since duplicate
        // case labels do not compile.
        case SaveTarget::kNameChanged:
            return sharingViolation;
        default:
            return generic;
    }
}

std::string CFileException::GetErrorMessage() const {
    std::string text = Format(m_cause);
    const std::string::size_type at = text.find("%1");
    // The text for none has no %1 and stays as it is. The name is put in once without a second
    // search, so a %1 within a file name is kept.
    if (at != std::string::npos) {
        text.replace(at, 2, m_strFileName);
    }
    return text;
}

const char* CFileException::what() const noexcept {
    return m_message.c_str();
}

std::string CFileException::GetSystemReason() const {
    // 0 stands for no system error and gives an empty string, which GetMessageWithReason takes as
    // the sign to leave out the second line.
    return m_lOsError != 0 ? SaveTarget::Describe(m_lOsError) : std::string();
}

std::string CFileException::GetMessageWithReason() const {
    const std::string reason = GetSystemReason();
    // The full stop is added here, so for a.txt and a reason R the result is "a.txt was not
    // found." and, on the next line, "R.".
    return reason.empty() ? GetErrorMessage() : GetErrorMessage() + "\n" + reason + ".";
}
