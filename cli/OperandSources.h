// SPDX-License-Identifier: MIT
// OperandSources: gathers a run's operands: those of the command line, then those that
// --files-from and --files0-from read, or the current folder when there are none at all.
// The lists are opened and their first batch read here; the rest is read as the count goes
// on (OperandLists). Whether each can stand as a path, and what it names, is left to the walk.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/CountOptions.h"
#include "cli/OperandLists.h"

class OperandSources {
  public:
    // The operands of a batch of a list are read this many at a time, at most.
    static constexpr std::size_t kBatch = 4096;

    struct Gathered {
        // The command line's, then the first batch of the lists.
        std::vector<std::string> operands;
        // The rest of the lists, with more to read when `moreListed`.
        std::unique_ptr<OperandLists> lists;
        bool moreListed = false;
        std::string error;        // empty when they could be gathered
        bool usageError = false;  // the error is the command line's
    };

    static Gathered Gather(const CountOptions& options);
};
