// EntryCollector: turns operands into the entries of a selection, in drive form, in the
// order Add Files would add them. A file operand is one entry; a directory operand is walked
// (matching files of each level sorted by name without regard to case, then each
// sub-directory in the same order; hidden names left out, symlinked directories not
// followed). A path already collected is not added again; names that differ only in case
// are different files (PathName.h). A name that cannot stand in a path (a backslash, a CR or
// an LF) and a folder that cannot be read are left out, and each is recorded with its
// reason, so that the caller can tell. Counting the entries is left to others.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/DriveMap.h"

class EntryCollector {
  public:
    EntryCollector(const DriveMap& drives, int filter, std::string workingDirectory);

    // Adds what one operand names. False, with a message in `error`, when the operand cannot
    // stand in a selection at all (a name that drive form cannot write).
    bool AddOperand(const std::string& operand, std::string& error);

    // Adds one entry that is already in drive form, unless it is there.
    void AddEntry(std::string entry);

    const std::vector<std::string>& entries() const { return m_entries; }
    // What was left out, beyond the filter and the hidden names: a folder that could not be
    // read (or whose path is too long), a name that cannot stand in a path.
    struct LeftOut {
        std::string path;  // the Linux path, or the operand as given
        std::string reason;
    };
    const std::vector<LeftOut>& leftOut() const { return m_leftOut; }

    // `path` as a message shows it on one line: CR and LF written as \r and \n.
    static std::string Shown(std::string_view path);

    // "/a/./b/../c" relative to `cwd`, made absolute without looking at the file system.
    static std::string MakeAbsolute(std::string_view path, std::string_view cwd);

  private:
    bool Matches(std::string_view name) const;
    void Walk(const std::string& linuxDir, const std::string& entryDir);

    const DriveMap& m_drives;
    int m_filter;
    std::string m_cwd;
    std::vector<std::string> m_entries;
    std::unordered_set<std::string> m_seen;  // PathKey of every entry
    std::vector<LeftOut> m_leftOut;
};
