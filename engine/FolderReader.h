// SPDX-License-Identifier: MIT
// ReadFolder: the entries of one folder and what each is, for the directory listing and for
// kelmora-count's walk. It reads the system's folder and nothing else: which entries are
// shown, their order and their form are the callers'. On Windows the entries the system
// marks hidden or system are left out, as the controls' own listing leaves them out.
#pragma once

#include <functional>
#include <string>

struct FolderEntry {
    enum class Kind { regular, directory, other };

    const char* name;
    Kind kind;  // for a link, what it leads to (other for a dangling one)
    bool link;  // a symbolic link (on Windows, a reparse point)
    // On Windows, a name the ANSI code page cannot write, with no short name it can: `name`
    // then shows it with '?' for what the code page lacks, to say it is left out; it opens
    // nothing. Callers that list names leave such an entry out.
    bool unwritable = false;
};

// Calls `take` for each entry of `folder` but "." and "..", in the system's order, once
// `wanted` has accepted its name (so that what an entry is is looked up only for names that
// count). False, with errno set, when the folder cannot be read; nothing is taken then.
bool ReadFolder(const std::string& folder, const std::function<bool(const char* name)>& wanted,
                const std::function<void(const FolderEntry& entry)>& take);

#ifndef _WIN32
// The same for a folder the caller has open (POSIX systems only): what each entry is, is
// looked up in that folder, whatever its path now leads to. The descriptor stays the
// caller's.
bool ReadOpenFolder(int folderFd, const std::function<bool(const char* name)>& wanted,
                    const std::function<void(const FolderEntry& entry)>& take);
#endif
