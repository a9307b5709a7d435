// SPDX-License-Identifier: MIT
// RevisionRules: the rules of a folder walk (hidden names, the filter and --ext, --exclude,
// the names that cannot stand in a path or on this system) applied to the entries of a
// revision's tree, so that a revision is walked as its checkout would be. The folder walk's
// own verdicts come from its EntryCollector; reading trees is the repository layer's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/EntryCollector.h"
#include "repo/TreeRules.h"

class RevisionRules : public TreeRules {
  public:
    // `rootLength`: the length of the walked folder's path on this system, so that a path
    // too long for the system is told.
    RevisionRules(const EntryCollector& collector, const std::vector<std::string>& excludes,
                  std::size_t rootLength);
    Decision Decide(std::string_view name, std::string_view path,
                    GitRepository::EntryKind kind) const override;
    bool DependsOnPath() const override { return m_dependsOnPath; }

  private:
    const EntryCollector& m_collector;
    bool m_excludes;
    bool m_dependsOnPath;
    std::size_t m_rootLength;
};
