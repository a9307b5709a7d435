// SPDX-License-Identifier: MIT
// LineDiff: the lines added and removed between two versions of a file, as git diff --numstat
// counts them (libgit2's copy of git's own diff, Myers' algorithm), and whether git would call
// the file binary (a NUL byte in its first 8,000 bytes), in which case it counts no lines.
// Where the two versions come from is the caller's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class LineDiff {
  public:
    struct Stat {
        std::int64_t added = 0;
        std::int64_t removed = 0;
        bool binary = false;
    };
    // False, with a message, when the diff cannot be made (memory).
    static bool Count(std::string_view before, std::string_view after, Stat& stat,
                      std::string& error);
    // As git tells a binary file: a NUL byte in the first 8,000 bytes.
    static bool IsBinary(std::string_view bytes);
};
