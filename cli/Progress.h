// SPDX-License-Identifier: MIT
// Progress: a one-line progress display on standard error (files done, bytes, rate) for long
// runs. It shows only when asked for, when standard error is a terminal, and once a run has
// taken more than a second; it is cleared when the run ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Progress {
  public:
    // The number of files is not known beforehand: a walk may still be finding them.
    explicit Progress(bool wanted);
    ~Progress();
    void Update(std::size_t done, std::uint64_t bytes);
    // For work whose size is known: "WHAT: N done, M to do".
    void Step(std::string_view what, std::size_t done, std::size_t total);
    // The line Step shows, without the terminal's erase sequence.
    static std::string StepText(std::string_view what, std::size_t done, std::size_t total);

  private:
    using Clock = std::chrono::steady_clock;
    bool m_enabled;
    bool m_shown = false;
    Clock::time_point m_start;
    Clock::time_point m_last;
};
