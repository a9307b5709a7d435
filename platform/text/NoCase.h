// SPDX-License-Identifier: MIT
// Comparing names without regard to case, as the list boxes and the listing do: the text is
// 8-bit, and the letters A to Z fold to a to z; every other byte stands for itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline char FoldChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

inline std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        c = FoldChar(c);
    }
    return folded;
}

inline bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldChar(a[i]) != FoldChar(b[i])) {
            return false;
        }
    }
    return true;
}

// Negative, zero or positive as `a` sorts before, with or after `b`, ignoring case; bytes
// compare unsigned.
inline int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(FoldChar(a[i]));
        const auto y = static_cast<unsigned char>(FoldChar(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The order of the sorted lists: by name without regard to case; names that differ in case
// only keep a fixed order among themselves (by their bytes).
inline bool NameLess(std::string_view a, std::string_view b) {
    const int c = CompareNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
}

// The order of the sorted lists' entries: NameLess, but a folder entry "[name]" is ordered by
// its name, so that [fx] comes before [fx2] as fx comes before fx2 in a file manager and in
// ls (the closing bracket would otherwise sort after the digit).
inline std::string_view EntrySortKey(std::string_view text) {
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        return text.substr(0, text.size() - 1);
    }
    return text;
}
inline bool EntryLess(std::string_view a, std::string_view b) {
    const int c = CompareNoCase(EntrySortKey(a), EntrySortKey(b));
    return c != 0 ? c < 0 : a < b;
}
