// EntryCollector: turns operands into the entries of a selection, in drive form, in the
// order Add Files would add them. A file operand is one entry; a directory operand is walked
// (matching files of each level sorted by name without regard to case, then each
// sub-directory in the same order; hidden names left out, symlinked directories not
// followed). A path already collected, compared without regard to case, is not added again.
// Counting the entries is left to others.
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
    // Folders that could not be read during walks, for warnings.
    const std::vector<std::string>& unreadable() const { return m_unreadable; }

    // "/a/./b/../c" relative to `cwd`, made absolute without looking at the file system
    // (on Windows "C:\\a\\.\\b\\..\\c", either slash, from the drive of `cwd` when it
    // names none).
    static std::string MakeAbsolute(std::string_view path, std::string_view cwd);
    // `name` in the folder `folder`, in the system's form.
    static std::string JoinPath(const std::string& folder, std::string_view name);

  private:
    bool Matches(std::string_view name) const;
    void Walk(const std::string& linuxDir, const std::string& entryDir);

    const DriveMap& m_drives;
    int m_filter;
    std::string m_cwd;
    std::vector<std::string> m_entries;
    std::unordered_set<std::string> m_folded;
    std::vector<std::string> m_unreadable;
};
