// SPDX-License-Identifier: MIT
#include "TreeTotals.h"

#include <algorithm>
#include <numeric>

TreeTotals::Key TreeTotals::KeyOf(TreeCache::Index node, TreeCache::Index root,
                                  const std::string& path) const {
    const bool links = m_trees.NodeAt(node).linksBelow;
    return Key{node, links ? root : 0, m_rules.DependsOnPath() || links ? path : std::string()};
}

bool TreeTotals::Gather(const ObjectId& tree, std::string& error) {
    TreeCache::Index root = 0;
    if (!m_trees.Read(tree, root, error)) {
        return false;
    }
    m_rootNode.emplace(tree, root);
    return Walk(root, root, std::string(), nullptr, nullptr, error);
}

TreeTotals::Totals TreeTotals::Of(const ObjectId& tree, const BlobTallies& counts) {
    Totals totals;
    std::string error;
    const auto it = m_rootNode.find(tree);
    if (it != m_rootNode.end()) {
        Walk(it->second, it->second, std::string(), &counts, &totals, error);
    }
    return totals;
}

bool TreeTotals::Walk(TreeCache::Index node, TreeCache::Index root, const std::string& path,
                      const BlobTallies* counts, Totals* totals, std::string& error) {
    const Key key = KeyOf(node, root, path);
    if (totals == nullptr) {
        if (!m_gathered.emplace(key, true).second) {
            return true;
        }
    } else if (const auto it = m_totals.find(key); it != m_totals.end()) {
        totals->files += it->second.files;
        totals->tally += it->second.tally;
        totals->tooLarge += it->second.tooLarge;
        return true;
    }
    Totals own;
    const auto need = [&](const ObjectId& blob, TreeCache::Index name) {
        if (m_neededSet.emplace(blob, true).second) {
            m_needed.push_back(blob);
            m_neededName.push_back(name);
        }
    };
    const auto add = [&](const ObjectId& blob) {
        const BlobTallies::Count* count = counts->Find(blob);
        if (count == nullptr || count->tooLarge) {
            ++own.tooLarge;
            return;
        }
        ++own.files;
        own.tally += count->tally;
    };
    // Copied: reading trees for a link may grow the cache's vectors.
    const std::vector<TreeCache::Entry> entries = m_trees.NodeAt(node).entries;
    std::string childPath;
    for (const TreeCache::Entry& entry : entries) {
        const std::string& name = m_trees.Name(entry.name);
        childPath.assign(path);
        if (!childPath.empty()) {
            childPath += '/';
        }
        childPath += name;
        const TreeRules::Decision decision = m_rules.Decide(name, childPath, entry.kind);
        if (decision.take == TreeRules::Take::Folder &&
            entry.kind == GitRepository::EntryKind::Folder) {
            if (!Walk(entry.target, root, childPath, counts, totals ? &own : nullptr, error)) {
                return false;
            }
            continue;
        }
        if (decision.take != TreeRules::Take::File) {
            continue;
        }
        ObjectId blob = m_trees.Blob(entry.target);
        if (entry.kind == GitRepository::EntryKind::Link) {
            bool folder = false;
            const auto target = m_trees.ResolveLink(root, childPath, entry.target, folder, error);
            if (!target) {
                if (!error.empty()) {
                    return false;
                }
                continue;  // a linked folder is not followed; a link that leads nowhere is
                           // no file
            }
            blob = m_trees.Blob(*target);
        }
        if (totals == nullptr) {
            need(blob, entry.name);
        } else {
            add(blob);
        }
    }
    if (totals != nullptr) {
        m_totals.emplace(key, own);
        totals->files += own.files;
        totals->tally += own.tally;
        totals->tooLarge += own.tooLarge;
    }
    return true;
}

std::vector<ObjectId> TreeTotals::Blobs() const {
    std::vector<std::size_t> order(m_needed.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return m_neededName[a] < m_neededName[b];
    });
    std::vector<ObjectId> blobs;
    blobs.reserve(order.size());
    for (const std::size_t i : order) {
        blobs.push_back(m_needed[i]);
    }
    return blobs;
}
