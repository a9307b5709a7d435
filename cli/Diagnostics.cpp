// SPDX-License-Identifier: MIT
#include "Diagnostics.h"

#include <unistd.h>

#include <string>

#include "cli/OutputFile.h"

namespace {

constexpr std::string_view kProgram = "kelmora-count: ";

}  // namespace

void Diagnostics::Say(std::string_view message) {
    std::string line;
    line.reserve(kProgram.size() + message.size() + 1);
    line.append(kProgram).append(message).append("\n");
    Status(line);
}

void Diagnostics::Usage(std::string_view message) {
    Say(message);
    Status("Try 'kelmora-count --help' for more information.\n");
}

void Diagnostics::Status(std::string_view text) {
    // Nothing more can be said when standard error itself cannot be written.
    (void)WriteAll(STDERR_FILENO, text);
}
