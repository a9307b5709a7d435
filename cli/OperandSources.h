// SPDX-License-Identifier: MIT
// OperandSources: gathers a run's operands: those of the command line, then those that
// --files-from and --files0-from read, or the current folder when there are none at all.
// Whether each can stand as a path, and what it names, is left to the walk.
#pragma once

#include <string>
#include <vector>

#include "cli/CountOptions.h"

class OperandSources {
  public:
    struct Gathered {
        std::vector<std::string> operands;
        std::string error;        // empty when they could be gathered
        bool usageError = false;  // the error is the command line's
    };

    static Gathered Gather(const CountOptions& options);

    // Reads the operands in `source` ("-": standard input): one a line (a CR before the LF
    // is dropped), or with `nulSeparated` each ended by a NUL byte, as find -print0 writes
    // them. Empty operands are skipped. A NUL byte in a list of lines is an error: it cannot
    // be told apart from a name holding one.
    static bool Read(const std::string& source, bool nulSeparated,
                     std::vector<std::string>& operands, std::string& error);
};
