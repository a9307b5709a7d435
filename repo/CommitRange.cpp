// SPDX-License-Identifier: MIT
#include "CommitRange.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Every commit that `tip` holds, `tip` too.
bool Ancestors(GitRepository& repository, const ObjectId& tip, std::unordered_set<ObjectId>& seen,
               std::string& error) {
    // The same commit can be on the stack several times, once for each child that names it; the
    // insert into `seen` lets it be read and expanded once. At a shallow boundary ReadCommit gives
    // no parents, so the walk ends there.
    std::vector<ObjectId> stack{tip};
    GitRepository::Commit commit;
    while (!stack.empty()) {
        const ObjectId id = stack.back();
        stack.pop_back();
        if (!seen.insert(id).second) {
            continue;
        }
        if (!repository.ReadCommit(id, commit, error)) {
            return false;
        }
        stack.insert(stack.end(), commit.parents.begin(), commit.parents.end());
    }
    return true;
}

}  // namespace

// Resolves the ends of the range, gathers all that the left end holds into `excluded`, then walks
// back from the tip. A failure before the walk leaves `listed` untouched; one during it leaves a
// partial list.
bool CommitRange::List(GitRepository& repository, const std::string& range, bool allParents,
                       Listed& listed, std::string& error) {
    std::string tipName = range.empty() ? "HEAD" : range;
    std::unordered_set<ObjectId> excluded;
    if (const auto dots = range.find(".."); dots != std::string::npos) {
        if (range.compare(dots, 3, "...") == 0) {
            error = "'" + range + "': a range is written A..B";
            return false;
        }
        // An empty side stands for HEAD: "v1.." gives v1 and HEAD, "..v2" gives HEAD and v2.
        const std::string from = range.substr(0, dots);
        tipName = range.substr(dots + 2);
        ObjectId base;
        if (!repository.ResolveCommit(from.empty() ? "HEAD" : from, base, error) ||
            !Ancestors(repository, base, excluded, error)) {
            return false;
        }
        if (tipName.empty()) {
            tipName = "HEAD";
        }
    }
    ObjectId tip;
    if (!repository.ResolveCommit(tipName, tip, error)) {
        return false;
    }
    const auto& boundary = repository.ShallowBoundary();
    listed = Listed{};
    GitRepository::Commit commit;
    if (!allParents) {
        ObjectId id = tip;
        for (;;) {
            // `excluded` holds every ancestor of its commits, so once one is met the rest of the
            // line is excluded too.
            if (excluded.count(id) != 0) {
                break;
            }
            if (!repository.ReadCommit(id, commit, error)) {
                return false;
            }
            if (boundary.count(id) != 0) {
                listed.stoppedAt.push_back(id);
            }
            // Copied, not moved, because the parents are still needed for the next step.
            listed.commits.push_back(commit);
            if (commit.parents.empty()) {
                break;
            }
            id = commit.parents[0];
        }
        std::reverse(listed.commits.begin(), listed.commits.end());
        return true;
    }
    // Depth first, each commit written once its parents are: an explicit stack, so that a
    // long history or a storm of merges takes no recursion.
    struct Step {
        ObjectId id;
        std::size_t nextParent = 0;
    };
    // Commits that are read but still wait for parents; each moves to `placed` when it is written
    // out.
    std::unordered_map<ObjectId, GitRepository::Commit> read;
    std::unordered_set<ObjectId> placed;
    std::vector<Step> stack{{tip, 0}};
    while (!stack.empty()) {
        Step& step = stack.back();
        auto it = read.find(step.id);
        if (it == read.end()) {
            // This catches a tip that is itself excluded, as in "v2..v1" with v1 an ancestor of
            // v2: the list comes out empty.
            if (placed.count(step.id) != 0 || excluded.count(step.id) != 0) {
                stack.pop_back();
                continue;
            }
            if (!repository.ReadCommit(step.id, commit, error)) {
                return false;
            }
            if (boundary.count(step.id) != 0) {
                listed.stoppedAt.push_back(step.id);
            }
            it = read.emplace(step.id, commit).first;
        }
        const std::vector<ObjectId>& parents = it->second.parents;
        if (step.nextParent < parents.size()) {
            // The id is copied and the index advanced before the push, which can reallocate the
            // stack and leave `step` dangling; the loop then starts over.
            const ObjectId parent = parents[step.nextParent++];
            if (placed.count(parent) == 0 && excluded.count(parent) == 0 &&
                read.count(parent) == 0) {
                stack.push_back({parent, 0});
            }
            continue;
        }
        // All parents are done. For a merge M of P and Q, both children of R, the order is R, P,
        // Q, M.
        placed.insert(step.id);
        listed.commits.push_back(std::move(it->second));
        read.erase(it);
        stack.pop_back();
    }
    return true;
}
