// SPDX-License-Identifier: MIT
#include "Progress.h"

#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "cli/Diagnostics.h"

// Both times start here, so the first second is measured from construction and not from the first
// update.
Progress::Progress(bool wanted)
    : m_enabled(wanted && ::isatty(STDERR_FILENO) == 1), m_start(Clock::now()), m_last(m_start) {}

// Erases the line only if one was drawn, so a short or redirected run leaves standard error
// untouched.
Progress::~Progress() {
    if (m_shown) {
        Diagnostics::Status("\r\033[K");
    }
}

void Progress::Update(std::size_t done, std::uint64_t bytes) {
    if (!m_enabled) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // Draws nothing in the first second, which also keeps the rate's divisor from being near zero,
    // and then at most ten times a second. Update and Step share `m_last` and so this limit.
    if (now - m_start < std::chrono::seconds(1) || now - m_last < std::chrono::milliseconds(100)) {
        return;
    }
    m_last = now;
    m_shown = true;
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    const double megabytes = static_cast<double>(bytes) / 1e6;
    char line[96];
    const int n = std::snprintf(line, sizeof line, "\r\033[K%zu files, %.1f MB, %.1f MB/s", done,
                                megabytes, megabytes / seconds);
    const std::size_t length = n > 0 ? static_cast<std::size_t>(n) : 0;
    // snprintf returns the length it wanted, which can exceed the buffer; a cut line then holds 95
    // characters.
    Diagnostics::Status(std::string_view(line, length < sizeof line ? length : sizeof line - 1));
}

// A `done` past `total` gives "0 to do" instead of wrapping round: 5 of 3 reads "5 done, 0 to do".
std::string Progress::StepText(std::string_view what, std::size_t done, std::size_t total) {
    std::string text(what);
    text += ": " + std::to_string(done) + " done, " +
            std::to_string(total > done ? total - done : 0) + " to do";
    return text;
}

void Progress::Step(std::string_view what, std::size_t done, std::size_t total) {
    if (!m_enabled) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now - m_start < std::chrono::seconds(1) || now - m_last < std::chrono::milliseconds(100)) {
        return;
    }
    m_last = now;
    m_shown = true;
    Diagnostics::Status("\r\033[K" + StepText(what, done, total));
}
