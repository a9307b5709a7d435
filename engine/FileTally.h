// SPDX-License-Identifier: MIT
// FileTally: the three counts of one file, or of a whole run, in report order, and the
// blank lines (the lines that are neither code nor comment), which the report does not
// print. Plain data; the classifier adds to it and the report prints it. The counters are
// 64 bits wide so that run totals never wrap, and every sum is checked: `Add` refuses a sum
// that would pass a limit, `+=` stops at the largest value rather than wrap. Whether counts
// read from elsewhere are sound is the reader's to check.
#pragma once

#include <cstdint>
#include <limits>

struct FileTally {
    std::int64_t lines = 0;
    std::int64_t code = 0;
    std::int64_t comment = 0;
    std::int64_t blank = 0;

    // Lines that are code and comment at once: every line is blank, code, comment or both.
    // Worked out without a signed overflow, whatever the counts hold.
    std::int64_t both() const {
        const std::uint64_t sum =
            static_cast<std::uint64_t>(code) + static_cast<std::uint64_t>(comment) +
            static_cast<std::uint64_t>(blank) - static_cast<std::uint64_t>(lines);
        return static_cast<std::int64_t>(sum);
    }

    void Reset() { *this = FileTally{}; }

    // Adds `other` when no count of the sum passes `limit` (nor drops below its negative);
    // otherwise leaves this tally as it was and returns false.
    [[nodiscard]] bool Add(const FileTally& other,
                           std::int64_t limit = std::numeric_limits<std::int64_t>::max()) {
        FileTally sum;
        if (!AddOne(lines, other.lines, limit, sum.lines) ||
            !AddOne(code, other.code, limit, sum.code) ||
            !AddOne(comment, other.comment, limit, sum.comment) ||
            !AddOne(blank, other.blank, limit, sum.blank)) {
            return false;
        }
        *this = sum;
        return true;
    }

    // Adds `other`; a count that would pass the largest value (or the smallest) stays there.
    FileTally& operator+=(const FileTally& other) {
        lines = Saturated(lines, other.lines);
        code = Saturated(code, other.code);
        comment = Saturated(comment, other.comment);
        blank = Saturated(blank, other.blank);
        return *this;
    }
    friend bool operator==(const FileTally&, const FileTally&) = default;

  private:
    static bool AddOne(std::int64_t a, std::int64_t b, std::int64_t limit, std::int64_t& sum) {
        return !__builtin_add_overflow(a, b, &sum) && sum <= limit && sum >= -limit;
    }
    static std::int64_t Saturated(std::int64_t a, std::int64_t b) {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum)) {
            return b > 0 ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
        }
        return sum;
    }
};
