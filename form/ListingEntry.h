// SPDX-License-Identifier: MIT
// Reading the entries of the directory listing as the form does: "[-c-]" is a drive whose
// letter stands at index 2, "[name]" a sub-directory, and an entry with '.' at index 1 the
// parent "[..]"; anything not beginning with '[' is a bare file name. Only the reading is
// here; the listing itself is the platform's (platform/controls/DirectoryListing.h).
#pragma once

#include <string>
#include <string_view>

// Drive, sub-directory and parent entries begin with '['; bare file names do not.
inline bool IsBracketEntry(std::string_view entry) {
    return !entry.empty() && entry[0] == '[';
}

// The drive letter of a drive entry, as a one-character string.
inline std::string DriveLetterOfEntry(std::string_view entry) {
    return entry.size() > 2 ? std::string(1, entry[2]) : std::string();
}

// The parent entry is known by the '.' at index 1 alone.
inline bool IsParentEntry(std::string_view entry) {
    return entry.size() > 1 && entry[1] == '.';
}

// The name of a sub-directory entry: the text without its first and its last character.
inline std::string DirectoryNameOfEntry(std::string_view entry) {
    return entry.size() > 2 ? std::string(entry.substr(1, entry.size() - 2)) : std::string();
}
