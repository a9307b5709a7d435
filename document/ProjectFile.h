// SPDX-License-Identifier: MIT
// A project file read and written without the desktop program, for kelmora-count: what
// opening a project would put in the Selected Files list, and writing a report the way Save
// writes it. Reading streams the file through ProjectEntryReader, which holds to the loader's
// rules (CFileSerial::Load) without a Results box, so its memory does not grow with the file;
// writing runs the program's own saver over an in-memory Results box. Paths are Linux paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ProjectEntries {
    enum class Status {
        loaded,      // `entries` holds what the Selected Files list would hold
        refused,     // not a project: "Unrecognized File Format!"
        unreadable,  // could not be opened or read: `message` says why
    };
    Status status = Status::loaded;
    // The entries in list order, duplicates kept.
    std::vector<std::string> entries;
    // The refusal message, or the file error's message.
    std::string message;
};

// What opening the project file at `path` would put in an empty Selected Files list. An
// empty file loads nothing: no entries (the 16-bit edition refuses it).
ProjectEntries ReadProjectEntries(const std::string& path);

// The same for a project file's bytes held in memory.
ProjectEntries LoadProjectEntries(std::string_view bytes);

// Writes `text` to the project file at `path` as Save writes a Results box holding it: the
// empty report for an empty text, and the old file replaced only when every byte is written.
// Raises CFileException when the file cannot be written; the old file then stays whole.
void WriteProjectFile(const std::string& path, std::string_view text);
