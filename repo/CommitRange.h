// SPDX-License-Identifier: MIT
// CommitRange: the commits of a range as git names them ("HEAD", "v1.0", "A..B": the commits
// of B that A does not hold), oldest first: the first-parent line, or every commit with each
// one after its parents. A shallow clone's history stops at its boundary, and the commits
// where it stopped are named. Counting the commits is left to others.
#pragma once

#include <string>
#include <vector>

#include "repo/GitRepository.h"

class CommitRange {
  public:
    struct Listed {
        std::vector<GitRepository::Commit> commits;  // oldest first
        std::vector<ObjectId> stoppedAt;             // the shallow boundary where it was met
    };
    // An empty range is HEAD's whole history. False, with a message, for a revision that
    // does not exist or a commit that cannot be read.
    static bool List(GitRepository& repository, const std::string& range, bool allParents,
                     Listed& listed, std::string& error);
};
