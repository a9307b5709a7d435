// SPDX-License-Identifier: MIT
#include "TreeTotals.h"

#include <algorithm>
#include <numeric>

// Walks a tree in one of two modes: with no totals it notes the blobs the rules take, with totals
// it sums their counts. Gather starts the first and Of the second, so the order is to gather the
// trees, count what Blobs() lists, then ask for totals. Both modes remember finished work under
// the key built here, which says when two visits to a tree are the same visit.
TreeTotals::Key TreeTotals::KeyOf(TreeCache::Index node, TreeCache::Index root,
                                  const std::string& path) const {
    const bool links = m_trees.NodeAt(node).linksBelow;
    // Without links, and with rules that ignore the place, the key is the node, 0 and an empty
    // path, so one visit serves every revision. A link such as "../x" leads elsewhere from another
    // folder or revision, so root and path then join the key.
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

// A tree that was never gathered gives zeros. Totals and the pointers from counts.Find are kept
// between calls, so `counts` must be filled before the first call, stay the same one and keep
// those pointers valid.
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
        // A repeated visit would need the same blobs, so the first one is enough.
        if (!m_gathered.emplace(key, true).second) {
            return true;
        }
    } else if (const auto it = m_totals.find(key); it != m_totals.end()) {
        totals->files += it->second.files;
        totals->tally += it->second.tally;
        totals->tooLarge += it->second.tooLarge;
        return true;
    }
    // This tree's own sum, kept apart from the caller's so that it can be stored under its key;
    // subfolders add into it.
    Totals own;
    // Blobs by their index in the cache: a flag for the ones needed, a count for the ones
    // counted, so that the walks look nothing up by id.
    const auto need = [&](TreeCache::Index blob, TreeCache::Index name) {
        if (blob >= m_neededFlag.size()) {
            // At least doubles, so growth stays rare: with 100 flags, blob 100 makes it 200 and
            // blob 500 makes it 501.
            m_neededFlag.resize(std::max<std::size_t>(blob + 1, m_neededFlag.size() * 2), 0);
        }
        if (m_neededFlag[blob] == 0) {
            m_neededFlag[blob] = 1;
            m_needed.push_back(m_trees.Blob(blob));
            m_neededName.push_back(name);
        }
    };
    const auto add = [&](TreeCache::Index blob) {
        if (blob >= m_countOf.size()) {
            m_countOf.resize(std::max<std::size_t>(blob + 1, m_trees.BlobCount()), nullptr);
            m_countLooked.resize(m_countOf.size(), 0);
        }
        // The separate flag tells a blob not looked up yet from one for which Find gave null.
        if (m_countLooked[blob] == 0) {
            m_countLooked[blob] = 1;
            m_countOf[blob] = counts->Find(m_trees.Blob(blob));
        }
        const BlobTallies::Count* count = m_countOf[blob];
        // A blob without a count goes into tooLarge as well and is not among the files.
        if (count == nullptr || count->tooLarge) {
            ++own.tooLarge;
            return;
        }
        ++own.files;
        own.tally += count->tally;
    };
    // What the rules take of a name depends on the name and its kind alone, unless they say
    // the place matters: then it is decided once for each.
    const auto decide = [&](const TreeCache::Entry& entry, const std::string& name,
                            const std::string& childPath) {
        if (m_rules.DependsOnPath()) {
            return m_rules.Decide(name, childPath, entry.kind).take;
        }
        // Four slots for each name, one for each kind: name 5 as a Folder (2) is slot 22. A slot
        // holds -1 until it is decided.
        const std::size_t slot = std::size_t{entry.name} * 4 + static_cast<std::size_t>(entry.kind);
        if (slot >= m_decided.size()) {
            m_decided.resize(std::max<std::size_t>(slot + 1, m_decided.size() * 2), -1);
        }
        if (m_decided[slot] < 0) {
            m_decided[slot] =
                static_cast<std::int8_t>(m_rules.Decide(name, childPath, entry.kind).take);
        }
        return static_cast<TreeRules::Take>(m_decided[slot]);
    };
    // Nothing adds to the cache while it is walked (links resolve among the trees read).
    const std::vector<TreeCache::Entry>& entries = m_trees.NodeAt(node).entries;
    std::string childPath;
    for (const TreeCache::Entry& entry : entries) {
        const std::string& name = m_trees.Name(entry.name);
        const std::size_t slot = std::size_t{entry.name} * 4 + static_cast<std::size_t>(entry.kind);
        // The path is built only where it is used: by rules that look at it, by a folder or link,
        // or by a first decision. Otherwise childPath may still hold an earlier entry's path and
        // must not be read. The slot has to be worked out as in `decide`.
        const bool placed = m_rules.DependsOnPath() ||
                            entry.kind == GitRepository::EntryKind::Folder ||
                            entry.kind == GitRepository::EntryKind::Link ||
                            slot >= m_decided.size() || m_decided[slot] < 0;
        if (placed) {
            childPath.assign(path);
            if (!childPath.empty()) {
                childPath += '/';
            }
            childPath += name;
        }
        const TreeRules::Take take = decide(entry, name, childPath);
        if (take == TreeRules::Take::Folder && entry.kind == GitRepository::EntryKind::Folder) {
            if (!Walk(entry.target, root, childPath, counts, totals ? &own : nullptr, error)) {
                return false;
            }
            continue;
        }
        // A link that the rules take as a Folder ends here too: only real folders are entered.
        if (take != TreeRules::Take::File) {
            continue;
        }
        TreeCache::Index blob = entry.target;
        if (entry.kind == GitRepository::EntryKind::Link) {
            bool folder = false;
            const auto target = m_trees.ResolveLink(root, childPath, entry.target, folder, error);
            if (!target) {
                // ResolveLink gives nothing for a link to no file as well, so text in `error` is
                // the sign of a failed read; the caller of Gather must pass it in empty.
                if (!error.empty()) {
                    return false;
                }
                continue;  // a linked folder is not followed; a link that leads nowhere is
                           // no file
            }
            blob = *target;
        }
        if (totals == nullptr) {
            // For a link, the name noted is the link's own, not its target's.
            need(blob, entry.name);
        } else {
            add(blob);
        }
    }
    if (totals != nullptr) {
        // Stored only once all entries are done, so a walk that stops early leaves no partial sum
        // behind.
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
    // Sorts by name index, which is the order of interning, not the alphabet. Blobs a1, b1, a2
    // with names 7, 3, 7 come out as b1, a1, a2; the stable sort keeps a1 before a2. Files of the
    // same name in different folders fall together too.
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
