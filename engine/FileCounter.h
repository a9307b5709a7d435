// FileCounter: counts one file by its Linux path, the fast way: the text-mode reader's
// pieces go to the classifier in place, without a copy. It gives the same counts as a
// counting run reading the same file piece by piece. One counter serves one thread; it keeps
// its block buffer from file to file. Writing the report is left to the caller.
#pragma once

#include <cstdint>

#include "FileTally.h"
#include "TextModeReader.h"

class FileCounter {
  public:
    enum class Status { Counted, OpenFailed, ReadFailed };

    struct Outcome {
        Status status = Status::OpenFailed;
        FileTally tally;
        int error = 0;            // errno of a failed open or read
        std::uint64_t bytes = 0;  // bytes read
    };

    Outcome Count(const char* linuxPath);

  private:
    TextModeReader m_reader;
};
