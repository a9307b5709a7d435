// SPDX-License-Identifier: MIT
// The string table, document string 2 and the version block as data. The string table
// gives the application title, the idle message "Ready", the prompt of each command (shown
// in the status bar while its menu item is highlighted) and the indicator texts.
#pragma once

#include <span>
#include <string_view>

struct StringResource {
    unsigned id;
    std::string_view text;
};

// Every string, by ascending number.
std::span<const StringResource> GetStringTable();
// The string with number `id`; empty when there is none.
std::string_view LoadResourceString(unsigned id);

// Document string 2: window title, document name, new-file name, filter name, filter
// extension, file type id and file type name, separated by newlines.
inline constexpr std::string_view kDocumentString =
    "Kelmora\nKelmor\nKelmor Document\nKelmora Files (*.kmr)\n.kmr\nKelmor.Document\n"
    "Kelmor Document";

// The version block of both builds.
struct VersionInfo {
    unsigned fileVersion[4];
    unsigned productVersion[4];
    unsigned language;  // 0x0409, U.S. English
    unsigned codePage;  // 1252
    std::string_view fileDescription;
    std::string_view fileVersionText;
    std::string_view internalName;
    std::string_view originalFilename;
    std::string_view productName;
    std::string_view productVersionText;
};

const VersionInfo& GetVersionInfo();
// The command-line counter's version block: the same versions, its own description and names.
const VersionInfo& GetCounterVersionInfo();
