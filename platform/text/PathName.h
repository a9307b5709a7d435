// SPDX-License-Identifier: MIT
// What a file name must be to stand in the program's paths, and when two paths name the same
// file. A path in drive form (c:\src\main.cpp) puts a backslash between names, and a report
// holds one path a line: a name holding a backslash, a CR or an LF can stand in neither, so
// lists and walks leave it out. Names that differ only in case are different files on Linux,
// so paths compare exactly there; sorting stays without regard to case (NoCase.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/text/NoCase.h"

// Why the name (or path) `name` cannot stand in a path of the program, or nullptr when it can.
inline const char* WhyNameCannotStand(std::string_view name) {
    if (name.find_first_of("\r\n") != std::string_view::npos) {
        return "a name holding a line end cannot stand in a report";
    }
    if (name.find('\\') != std::string_view::npos) {
        return "a name holding a backslash cannot be written as a drive path";
    }
    return nullptr;
}

#ifdef _WIN32
// The file system folds case: paths that differ only in case name one file.
inline bool SamePath(std::string_view a, std::string_view b) {
    return EqualNoCase(a, b);
}
inline std::string PathKey(std::string_view path) {
    return FoldCase(path);
}
#else
// What a set of paths is keyed by: equal keys, the same file. A drive letter ("C:" or "c:")
// names one drive in either case; the names after it compare exactly.
inline std::string PathKey(std::string_view path) {
    std::string key(path);
    if (key.size() >= 2 && key[1] == ':') {
        key[0] = FoldChar(key[0]);
    }
    return key;
}
inline bool SamePath(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    if (a.size() >= 2 && a[1] == ':' && b[1] == ':') {
        return FoldChar(a[0]) == FoldChar(b[0]) && a.substr(1) == b.substr(1);
    }
    return a == b;
}
#endif
