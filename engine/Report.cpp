// SPDX-License-Identifier: MIT
#include "Report.h"

#include <cstring>

namespace report {

// Writes the counts and rows of the report as text into buffers that the caller provides. One
// count is turned into digits at a time; PutCounts chains three of them with tabs, and the two row
// functions add the rest, a closing NUL and the length without it. No room is checked, so the
// caller must bring enough.
std::size_t FormatCount(std::int64_t value, char* out) {
    char* p = out;
    // Work on the magnitude in unsigned arithmetic: the smallest value has no positive twin.
    auto magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        *p++ = '-';
        magnitude = 0 - magnitude;
    }
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // Digits are stored lowest first, so the padding zero goes last: 7 is held as '7', '0' and
    // comes out as 07, and 0 as 00.
    if (n < 2) {
        digits[n++] = '0';
    }
    while (n > 0) {
        *p++ = digits[--n];
    }
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

std::string FormatCount(std::int64_t value) {
    char buf[24];
    return std::string(buf, FormatCount(value, buf));
}

namespace {

char* Put(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

char* PutCounts(char* p, const FileTally& t) {
    p += FormatCount(t.lines, p);
    *p++ = '\t';
    p += FormatCount(t.code, p);
    *p++ = '\t';
    p += FormatCount(t.comment, p);
    return Put(p, "\t\t");
}

}  // namespace

std::size_t FormatCounts(const FileTally& tally, char* out) {
    char* p = PutCounts(out, tally);
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

std::size_t FormatTotal(const FileTally& totals, char* out) {
    char* p = Put(out, kLineEnd);
    p = PutCounts(p, totals);
    p = Put(p, "Total\r\n");
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

}  // namespace report
