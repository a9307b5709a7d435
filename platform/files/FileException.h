// SPDX-License-Identifier: MIT
// CFileException: the framework's file exception, raised by the platform layer when a file
// fails under an operation that the program does not expect to fail (a read error while
// counting; an open, read or write failure of a project file). The program's own code lets
// it pass; the command dispatch shows it once, and kelmora-count prints it.
#pragma once

#include <exception>
#include <string>
#include <utility>

class CFileException : public std::exception {
  public:
    enum Cause {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException() = default;
    CFileException(Cause cause, int osError, std::string fileName);

    // The cause that an errno value stands for.
    static Cause CauseFromErrno(int error);
    // The exception for a call on `fileName` that failed with errno `error`.
    static CFileException FromErrno(int error, std::string fileName) {
        return CFileException(CauseFromErrno(error), error, std::move(fileName));
    }

    // The message box text, with the file's path in it.
    std::string GetErrorMessage() const;
    // The system's own words for m_lOsError ("No space left on device"); empty without one.
    std::string GetSystemReason() const;
    // The message box text, then the system's reason on a line of its own: what a failed
    // open or save shows, so that the user learns both the file and why.
    std::string GetMessageWithReason() const;
    const char* what() const noexcept override;

    Cause m_cause = none;
    int m_lOsError = 0;
    std::string m_strFileName;

  private:
    std::string m_message;
};
