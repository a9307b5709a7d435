// SPDX-License-Identifier: MIT
// GitRepository: one open repository and the objects read from its store: revisions
// resolved to commits, commits, trees listed entry by entry, blobs read whole. It owns every
// libgit2 object it makes and frees each in one place; callers see ObjectIds, plain structs
// and messages, never libgit2. One object serves one thread: a worker opens its own with
// OpenAgain. Walking history and counting are left to others.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "repo/ObjectId.h"

struct git_repository;

class GitRepository {
  public:
    // The repository that holds `path` (a working folder, a folder inside one, or the
    // repository folder of a bare repository). Nothing, with a message in `error`, when
    // there is none. A path that does not exist is looked for from the folder above it.
    static std::unique_ptr<GitRepository> Open(const std::string& path, std::string& error);
    // The same repository once more, for another thread.
    std::unique_ptr<GitRepository> OpenAgain(std::string& error) const;
    ~GitRepository();
    GitRepository(const GitRepository&) = delete;
    GitRepository& operator=(const GitRepository&) = delete;

    // The working folder without its final slash; empty for a bare repository.
    const std::string& WorkingFolder() const { return m_workdir; }
    // The repository folder (".git", or the bare repository itself) without its final slash.
    const std::string& GitFolder() const { return m_gitdir; }
    bool IsBare() const { return m_workdir.empty(); }

    // The commit that `revision` names (anything git rev-parse takes that leads to one:
    // HEAD~3, v1.0, a branch, an id or a short id).
    bool ResolveCommit(const std::string& revision, ObjectId& commit, std::string& error);

    struct Commit {
        ObjectId id;
        ObjectId tree;
        std::int64_t time = 0;  // the committer's, in seconds since 1970 (UTC)
        std::vector<ObjectId> parents;
    };
    bool ReadCommit(const ObjectId& id, Commit& commit, std::string& error);

    enum class EntryKind { File, Link, Folder, Submodule };
    struct TreeEntry {
        std::string name;
        ObjectId id;
        EntryKind kind = EntryKind::File;
    };
    // The entries of one tree, in the tree's own order.
    bool ReadTree(const ObjectId& tree, std::vector<TreeEntry>& entries, std::string& error);

    // The size of a blob, from its header alone.
    bool BlobSize(const ObjectId& blob, std::uint64_t& size, std::string& error);
    // The whole content of a blob.
    bool ReadBlob(const ObjectId& blob, std::string& content, std::string& error);

    // A shallow clone's boundary: the commits whose parents it does not hold (empty for a
    // full clone).
    const std::unordered_set<ObjectId>& ShallowBoundary() const { return m_shallow; }

  private:
    explicit GitRepository(git_repository* repository);
    bool Failed(std::string_view what, std::string& error) const;

    git_repository* m_repository;
    std::string m_workdir;
    std::string m_gitdir;
    std::unordered_set<ObjectId> m_shallow;
};
