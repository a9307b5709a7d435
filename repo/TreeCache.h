// SPDX-License-Identifier: MIT
// TreeCache: the trees of a repository read from its store, each distinct tree once, kept in
// a compact form (names interned, entries of a few bytes) so that a whole history's trees fit
// in memory, and the paths that symbolic links name resolved inside a revision's tree. What
// a walk takes from a tree, and counting, are left to others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "repo/GitRepository.h"

class TreeCache {
  public:
    using Index = std::uint32_t;
    struct Entry {
        Index name;    // into Name()
        Index target;  // a tree: into Node(); a blob or a link: into Blob()
        GitRepository::EntryKind kind;
    };
    struct Node {
        ObjectId id;
        std::vector<Entry> entries;  // in the tree's order
        bool linksBelow = false;     // a link in this tree or in one below it
    };

    explicit TreeCache(GitRepository& repository) : m_repository(repository) {}

    // The node of a tree, read with every tree below it unless read before.
    bool Read(const ObjectId& tree, Index& node, std::string& error);
    // Reads the trees `roots` and every tree below them that is not read yet, on `jobs`
    // threads (each with a repository object of its own), a level of the trees at a time.
    bool ReadAll(const std::vector<ObjectId>& roots, unsigned jobs, std::string& error);

    const Node& NodeAt(Index node) const { return m_nodes[node]; }
    const std::string& Name(Index name) const { return m_names[name]; }
    const ObjectId& Blob(Index blob) const { return m_blobs[blob]; }
    std::size_t NodeCount() const { return m_nodes.size(); }
    std::size_t BlobCount() const { return m_blobs.size(); }

    // What the link whose blob is `linkBlob`, at `linkPath` below the root tree `root`,
    // leads to, following further links: the blob of a file, or nothing when it leads to a
    // folder, out of the tree or nowhere (with `folder` telling the first apart).
    std::optional<Index> ResolveLink(Index root, std::string_view linkPath, Index linkBlob,
                                     bool& folder, std::string& error);

    // The entry at `path` (its names) below the tree `root`, or nothing; an empty path is the
    // tree itself.
    std::optional<Entry> Find(Index root, const std::vector<std::string>& path) const;
    // The names of a slash-separated path, as Find takes them; empty names are skipped.
    static std::vector<std::string> Names(std::string_view path);

  private:
    Index InternName(std::string_view name);
    // Adds the node of a tree from its entries; a folder's target is its tree's id in
    // m_blobs until Settle replaces it with the folder's node.
    Index AddNode(const ObjectId& id, const std::vector<GitRepository::TreeEntry>& entries);
    // The folder targets and the links below of the nodes from `first` on, once every tree
    // they name is read.
    void Settle(Index first);
    Index InternBlob(const ObjectId& blob);

    GitRepository& m_repository;
    std::vector<Node> m_nodes;
    std::unordered_map<ObjectId, Index> m_nodeOf;
    std::vector<std::string> m_names;
    std::unordered_map<std::string, Index> m_nameOf;
    std::vector<ObjectId> m_blobs;
    std::unordered_map<ObjectId, Index> m_blobOf;
};
