// SPDX-License-Identifier: MIT
// FileCounter: counts one file by its Linux path, the fast way: the text-mode reader's
// pieces go to the classifier in place, without a copy. It gives the same counts as a
// counting run reading the same file piece by piece. One counter serves one thread; it keeps
// its block buffer from file to file. Writing the report is left to the caller.
#pragma once

#include <cstdint>
#include <string_view>

#include "ByteSource.h"
#include "FileTally.h"
#include "TextModeReader.h"

class FileCounter {
  public:
    // Binary: asked to leave out binary files, the counter found a NUL in the first block.
    enum class Status { Counted, OpenFailed, ReadFailed, Binary };

    struct Outcome {
        Status status = Status::OpenFailed;
        FileTally tally;
        int error = 0;            // errno of a failed open or read
        std::uint64_t bytes = 0;  // bytes read
    };

    // With `skipBinary`, a file whose first block read holds a NUL byte (before text mode
    // looks at it, so a Ctrl-Z does not hide it) is not counted: its status is Binary.
    Outcome Count(const char* linuxPath, bool skipBinary = false);
    // The same for a file that is open already, such as standard input; it stays open.
    // `size`, when above 0, is its size at the open (see FdByteSource).
    Outcome CountOpen(int fd, bool skipBinary = false, std::int64_t size = 0);
    // The same for bytes held in memory (a blob read from a repository), read as a file of
    // those bytes would be.
    Outcome CountBytes(std::string_view bytes, bool skipBinary = false);

  private:
    Outcome CountFrom(ByteSource& source, bool skipBinary);

    TextModeReader m_reader;
};
