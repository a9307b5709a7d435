// SPDX-License-Identifier: MIT
// FileTally: the three counts of one file, or of a whole run, in report order, and the
// blank lines (the lines that are neither code nor comment), which the report does not
// print. Plain data; the classifier adds to it and the report prints it. The counters are
// 64 bits wide so that run totals never wrap.
#pragma once

#include <cstdint>

struct FileTally {
    std::int64_t lines = 0;
    std::int64_t code = 0;
    std::int64_t comment = 0;
    std::int64_t blank = 0;

    // Lines that are code and comment at once: every line is blank, code, comment or both.
    std::int64_t both() const { return code + comment + blank - lines; }

    void Reset() { *this = FileTally{}; }
    FileTally& operator+=(const FileTally& other) {
        lines += other.lines;
        code += other.code;
        comment += other.comment;
        blank += other.blank;
        return *this;
    }
    friend bool operator==(const FileTally&, const FileTally&) = default;
};
