// SPDX-License-Identifier: MIT
// TreeTotals: the files and counts of a revision's tree under a walk's rules, worked out once
// for each distinct tree and remembered by its id (and by its path, or by its revision, when
// the rules or the links in it make the place matter), so that a history costs what its
// distinct objects cost, not its commits times its files. First every revision is gathered
// (its trees read, the blobs it needs named), then the blobs are counted by BlobTallies, then
// the totals are summed. The rules and the counting are others'.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/FileTally.h"
#include "repo/BlobTallies.h"
#include "repo/TreeCache.h"
#include "repo/TreeRules.h"

class TreeTotals {
  public:
    struct Totals {
        std::int64_t files = 0;
        FileTally tally;
        std::int64_t tooLarge = 0;  // blobs left out as past BlobTallies::kLargest
    };

    TreeTotals(TreeCache& trees, const TreeRules& rules) : m_trees(trees), m_rules(rules) {}

    // Reads the trees of the root tree `tree` and adds the blobs it needs to Blobs().
    bool Gather(const ObjectId& tree, std::string& error);
    // Every blob a gathered tree needs, once each, the versions of one path together in the
    // order they were met: the store keeps a file's versions as deltas of each other, so
    // reading them in a row finds each one's base still in its cache.
    std::vector<ObjectId> Blobs() const;
    // The totals of a gathered tree, once its blobs are counted.
    Totals Of(const ObjectId& tree, const BlobTallies& counts);

  private:
    struct Key {
        TreeCache::Index node;
        TreeCache::Index root;  // the revision's tree when links inside resolve through it
        std::string path;       // when the rules depend on the place
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string>()(k.path) ^ (std::size_t{k.node} * 0x9e3779b97f4a7c15u) ^
                   (std::size_t{k.root} << 32);
        }
    };
    Key KeyOf(TreeCache::Index node, TreeCache::Index root, const std::string& path) const;
    // Visits what the walk takes below `node`: each file's blob, once per distinct place.
    bool Walk(TreeCache::Index node, TreeCache::Index root, const std::string& path,
              const BlobTallies* counts, Totals* totals, std::string& error);

    TreeCache& m_trees;
    const TreeRules& m_rules;
    std::unordered_map<ObjectId, TreeCache::Index> m_rootNode;
    std::unordered_map<Key, bool, KeyHash> m_gathered;
    std::unordered_map<Key, Totals, KeyHash> m_totals;
    std::vector<ObjectId> m_needed;
    std::vector<std::uint8_t> m_neededFlag;            // by blob index in the cache
    std::vector<const BlobTallies::Count*> m_countOf;  // by blob index, once looked up
    std::vector<std::uint8_t> m_countLooked;
    std::vector<std::int8_t> m_decided;          // by name index and kind: Take
    std::vector<TreeCache::Index> m_neededName;  // the name each was first met under
};
