// SPDX-License-Identifier: MIT
// TreeRules: what a walk of a tree from the object store takes, entry by entry, so that a
// revision is counted as a checkout of it would be walked. The command line says what the
// rules are (its filter, --exclude, the names that cannot stand in a path); trees are read
// and totals kept by others.
#pragma once

#include <string>
#include <string_view>

#include "repo/GitRepository.h"

class TreeRules {
  public:
    enum class Take { Skip, File, Folder, LeftOut };
    struct Decision {
        Take take = Take::Skip;
        const char* reason = nullptr;  // why a LeftOut entry is left out
    };
    virtual ~TreeRules() = default;
    // `name` is the entry's name, `path` its path below the walked tree ("src/a.c").
    virtual Decision Decide(std::string_view name, std::string_view path,
                            GitRepository::EntryKind kind) const = 0;
    // Whether a decision may depend on where a tree stands, not only on its name and what it
    // holds (an --exclude pattern with a slash); then equal trees at different paths are
    // different walks.
    virtual bool DependsOnPath() const = 0;
};
