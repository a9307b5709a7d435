// FileTally: the three counts of one file, or of a whole run, in report order.
// Plain data; the classifier adds to it and the report prints it. The counters are
// 64 bits wide so that run totals never wrap.
#pragma once

#include <cstdint>

struct FileTally {
    std::int64_t lines = 0;
    std::int64_t code = 0;
    std::int64_t comment = 0;

    void Reset() { *this = FileTally{}; }
    FileTally& operator+=(const FileTally& other) {
        lines += other.lines;
        code += other.code;
        comment += other.comment;
        return *this;
    }
    friend bool operator==(const FileTally&, const FileTally&) = default;
};
