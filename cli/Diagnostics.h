// SPDX-License-Identifier: MIT
// Diagnostics: the one way kelmora-count writes to standard error: a message with the
// program's name before it, a usage error with the pointer to --help after it, or a status
// line (progress) as it is. Each is written whole in one call; what to say is the caller's.
#pragma once

#include <string_view>

class Diagnostics {
  public:
    // "kelmora-count: MESSAGE" on a line of its own.
    static void Say(std::string_view message);
    // The message, then the line that points to --help.
    static void Usage(std::string_view message);
    // Text written as it is, such as a progress line that rewrites itself.
    static void Status(std::string_view text);
};
