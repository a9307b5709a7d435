// SPDX-License-Identifier: MIT
// WorkingTree: what git knows of one working folder that the walk meets: the files its
// index tracks (read once, when it is opened) and the excludes file its configuration names
// (core.excludesFile, else $XDG_CONFIG_HOME/git/ignore). The walk's ignore rules ask it;
// matching patterns and walking are theirs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class WorkingTree {
  public:
    // The repository whose working folder is exactly `folder` (its ".git" is there);
    // nothing when libgit2 cannot open it there.
    static std::unique_ptr<WorkingTree> Open(const std::string& folder);

    // Whether the index tracks the file at `path` (relative to the working folder, '/'
    // between names).
    bool Tracked(std::string_view path) const;
    // Whether the index tracks a file below the folder `path`.
    bool TracksBelow(std::string_view path) const;

    // The user's excludes file for this repository; empty when there is none to read.
    const std::string& ExcludesFile() const { return m_excludesFile; }

  private:
    WorkingTree() = default;
    std::vector<std::string> m_tracked;  // sorted
    std::string m_excludesFile;
};
