// SPDX-License-Identifier: MIT
#include "TreeCache.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <unordered_set>

// Turns trees into nodes that refer to names, blobs and other nodes by index into vectors that
// only grow, so an index stays valid while references into them may not. A folder entry starts
// with its tree's id parked in m_blobs and is later switched to the index of that tree's node:
// Read does so as its stack reaches the entry, ReadAll leaves it to Settle after the last level.
// Find and ResolveLink follow folder targets as node indexes, so they need that switch done.
TreeCache::Index TreeCache::InternName(std::string_view name) {
    const auto [it, added] = m_nameOf.try_emplace(std::string(name), 0);
    if (added) {
        it->second = static_cast<Index>(m_names.size());
        m_names.emplace_back(name);
    }
    return it->second;
}

// Folder ids pass through here too while they wait for their nodes, so m_blobs, and with it
// BlobCount(), also takes in ids of trees.
TreeCache::Index TreeCache::InternBlob(const ObjectId& blob) {
    const auto [it, added] = m_blobOf.try_emplace(blob, 0);
    if (added) {
        it->second = static_cast<Index>(m_blobs.size());
        m_blobs.push_back(blob);
    }
    return it->second;
}

bool TreeCache::Read(const ObjectId& tree, Index& node, std::string& error) {
    if (const auto it = m_nodeOf.find(tree); it != m_nodeOf.end()) {
        node = it->second;
        return true;
    }
    // Depth first with a stack of its own: a node is finished once every tree below it is.
    struct Pending {
        Index node;
        std::size_t next = 0;
    };
    // One buffer serves each call of open, which copies the entries into a node before it returns.
    std::vector<GitRepository::TreeEntry> entries;
    const auto open = [&](const ObjectId& id, Index& index) {
        if (!m_repository.ReadTree(id, entries, error)) {
            return false;
        }
        index = static_cast<Index>(m_nodes.size());
        // The index is taken before the node is pushed; nothing may be added to m_nodes in
        // between, or the id would lead to the wrong node.
        m_nodeOf.emplace(id, index);
        Node fresh;
        fresh.id = id;
        fresh.entries.reserve(entries.size());
        for (const GitRepository::TreeEntry& e : entries) {
            // A submodule keeps target 0, which is no index: its id names a commit of another
            // repository.
            Entry entry{InternName(e.name), 0, e.kind};
            if (e.kind == GitRepository::EntryKind::Link) {
                fresh.linksBelow = true;
            }
            if (e.kind == GitRepository::EntryKind::File ||
                e.kind == GitRepository::EntryKind::Link) {
                entry.target = InternBlob(e.id);
            } else if (e.kind == GitRepository::EntryKind::Folder) {
                // The tree's own index is filled in when it is read (below); its id waits here.
                entry.target = InternBlob(e.id);
            }
            fresh.entries.push_back(entry);
        }
        m_nodes.push_back(std::move(fresh));
        return true;
    };
    Index root = 0;
    if (!open(tree, root)) {
        return false;
    }
    std::vector<Pending> stack{{root, 0}};
    while (!stack.empty()) {
        Pending& top = stack.back();
        if (top.next == m_nodes[top.node].entries.size()) {
            stack.pop_back();
            continue;
        }
        const std::size_t i = top.next++;
        // Index, position and entry are copied out because open may move m_nodes and the push
        // below may move the stack, which would leave `top` dangling.
        const Index at = top.node;
        Entry entry = m_nodes[at].entries[i];
        if (entry.kind != GitRepository::EntryKind::Folder) {
            continue;
        }
        const ObjectId id = m_blobs[entry.target];
        Index child = 0;
        bool fresh = false;
        if (const auto it = m_nodeOf.find(id); it != m_nodeOf.end()) {
            child = it->second;
        } else {
            if (!open(id, child)) {
                return false;
            }
            fresh = true;
        }
        // m_nodes is indexed afresh, as open may have moved it. Since `next` passes each entry
        // once, the target is switched once; a second switch would take a node index for a blob
        // index.
        m_nodes[at].entries[i].target = child;
        // A tree met before is not walked again: folders with equal content share one node.
        if (fresh) {
            stack.push_back({child, 0});
        }
    }
    // Which trees hold links below them, now that every tree is read; children were added
    // after their parents, so going backwards settles each child first.
    for (std::size_t n = m_nodes.size(); n-- > root;) {
        for (const Entry& e : m_nodes[n].entries) {
            if (e.kind == GitRepository::EntryKind::Folder && m_nodes[e.target].linksBelow) {
                m_nodes[n].linksBelow = true;
            }
        }
    }
    node = root;
    return true;
}

std::vector<std::string> TreeCache::Names(std::string_view path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < path.size()) {
        // With no slash left, find gives npos and min makes it the path's end, so the last name is
        // taken and the loop stops. "/a//b/" gives "a" and "b".
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) {
            names.emplace_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    return names;
}

std::optional<TreeCache::Entry> TreeCache::Find(Index root,
                                                const std::vector<std::string>& path) const {
    // A made-up entry stands for the root, so an empty path returns the root as a folder; its name
    // index means nothing.
    Entry at{0, root, GitRepository::EntryKind::Folder};
    for (const std::string& name : path) {
        // Names are left but the last one found is no folder. A link in the middle of a path ends
        // the search here too, as Find follows none.
        if (at.kind != GitRepository::EntryKind::Folder) {
            return std::nullopt;
        }
        const auto it = m_nameOf.find(name);
        // A name that was never interned stands in no tree read so far, so no entries need
        // scanning. Otherwise names are compared by index, not by text.
        if (it == m_nameOf.end()) {
            return std::nullopt;
        }
        bool found = false;
        for (const Entry& e : m_nodes[at.target].entries) {
            if (e.name == it->second) {
                at = e;
                found = true;
                break;
            }
        }
        if (!found) {
            return std::nullopt;
        }
    }
    return at;
}

// Keeps the current link's path as a list of names, applies the link's text to it and looks the
// result up from the root. For a link at "src/lib/x" holding "../a.c", `where` goes from src, lib,
// x to src, lib, then to src, then to src, a.c. No result covers both a link that leads to no file
// and a blob that cannot be read; the caller tells them apart by `error`, which should be empty on
// entry.
std::optional<TreeCache::Index> TreeCache::ResolveLink(Index root, std::string_view linkPath,
                                                       Index linkBlob, bool& folder,
                                                       std::string& error) {
    folder = false;
    // The names of the folder that holds the link.
    std::vector<std::string> where;
    const auto split = [](std::string_view text, std::vector<std::string>& into) {
        std::size_t start = 0;
        // The `<=` makes even an empty text give one (empty) name, so there is a last name to pop
        // on the first hop.
        while (start <= text.size()) {
            const std::size_t slash = std::min(text.find('/', start), text.size());
            into.emplace_back(text.substr(start, slash - start));
            start = slash + 1;
        }
    };
    split(linkPath, where);
    Index blob = linkBlob;
    // As the system does, a chain of links ends after 40.
    for (int hop = 0; hop < 40; ++hop) {
        where.pop_back();  // the link's own name
        std::string target;
        if (!m_repository.ReadBlob(m_blobs[blob], target, error)) {
            return std::nullopt;
        }
        if (target.empty() || target[0] == '/') {
            return std::nullopt;  // out of the tree
        }
        std::vector<std::string> names;
        split(target, names);
        for (const std::string& name : names) {
            if (name.empty() || name == ".") {
                continue;
            }
            if (name == "..") {
                if (where.empty()) {
                    return std::nullopt;  // above the tree
                }
                where.pop_back();
            } else {
                where.push_back(name);
            }
        }
        // `where` may be empty by now, as for a link at "src/x" holding ".."; Find then returns
        // the root itself, which counts as a folder.
        const std::optional<Entry> found = Find(root, where);
        if (!found) {
            return std::nullopt;
        }
        switch (found->kind) {
            case GitRepository::EntryKind::File:
                return found->target;
            case GitRepository::EntryKind::Link:
                // `where` now spells the path of this next link, so the pop at the top of the loop
                // leaves the folder its text is relative to.
                blob = found->target;
                continue;
            case GitRepository::EntryKind::Folder:
                folder = true;
                return std::nullopt;
            case GitRepository::EntryKind::Submodule:
                return std::nullopt;
        }
    }
    // Links that go round in a circle end up here, with no blob and `folder` still false.
    return std::nullopt;
}

// The id must not be in m_nodeOf yet: emplace would keep the old index and the new node could not
// be found by its id. ReadAll sees to that with its `asked` set.
TreeCache::Index TreeCache::AddNode(const ObjectId& id,
                                    const std::vector<GitRepository::TreeEntry>& entries) {
    const Index index = static_cast<Index>(m_nodes.size());
    m_nodeOf.emplace(id, index);
    Node fresh;
    fresh.id = id;
    fresh.entries.reserve(entries.size());
    for (const GitRepository::TreeEntry& e : entries) {
        Entry entry{InternName(e.name), 0, e.kind};
        if (e.kind == GitRepository::EntryKind::Link) {
            fresh.linksBelow = true;
        }
        if (e.kind != GitRepository::EntryKind::Submodule) {
            entry.target = InternBlob(e.id);
        }
        fresh.entries.push_back(entry);
    }
    m_nodes.push_back(std::move(fresh));
    return index;
}

// Must run once for each node, as a second run would read node indexes as blob indexes. The lookup
// with at() throws if a folder's tree has no node, so all levels have to be read first.
void TreeCache::Settle(Index first) {
    for (std::size_t n = first; n < m_nodes.size(); ++n) {
        for (Entry& e : m_nodes[n].entries) {
            if (e.kind == GitRepository::EntryKind::Folder) {
                e.target = m_nodeOf.at(m_blobs[e.target]);
            }
        }
    }
    // A link below spreads up to every folder above it; a few passes settle any depth.
    for (bool changed = true; changed;) {
        changed = false;
        // Backwards, because a child mostly comes after its parent: with 5 holding 6, 6 holding 7
        // and a link in 7, one pass marks 6 and then 5. A tree that also stands nearer the root
        // can come before a parent, and then the mark needs another pass.
        for (std::size_t n = m_nodes.size(); n-- > first;) {
            if (m_nodes[n].linksBelow) {
                continue;
            }
            for (const Entry& e : m_nodes[n].entries) {
                if (e.kind == GitRepository::EntryKind::Folder && m_nodes[e.target].linksBelow) {
                    m_nodes[n].linksBelow = true;
                    changed = true;
                    break;
                }
            }
        }
    }
}

bool TreeCache::ReadAll(const std::vector<ObjectId>& roots, unsigned jobs, std::string& error) {
    const Index first = static_cast<Index>(m_nodes.size());
    std::vector<ObjectId> level;
    // Ids already queued in this call. m_nodeOf alone would not do, since a tree gets its node
    // only after its batch is read and could be queued twice until then.
    std::unordered_set<ObjectId> asked;
    for (const ObjectId& root : roots) {
        if (m_nodeOf.count(root) == 0 && asked.insert(root).second) {
            level.push_back(root);
        }
    }
    // Each thread keeps its repository from level to level.
    std::vector<std::unique_ptr<GitRepository>> repositories;
    // A level is read a batch at a time, so that the entries as libgit2 gives them (names
    // not yet interned) never pile up.
    constexpr std::size_t kBatch = 2048;
    std::vector<ObjectId> below;
    std::vector<ObjectId> all = std::move(level);
    std::size_t at = 0;
    while (at < all.size()) {
        // From here on `level` is the current batch, a slice of `all`: a level of 4,500 trees is
        // read as 2,048, 2,048 and 404.
        level.assign(all.begin() + static_cast<std::ptrdiff_t>(at),
                     all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), at + kBatch)));
        at += level.size();
        // One slot for each tree, sized before the threads start, so each thread writes to slots
        // of its own and needs no lock.
        std::vector<std::vector<GitRepository::TreeEntry>> read(level.size());
        // At least one thread, even for jobs 0, and no more than there are trees: 8 jobs and 3
        // trees give 3 threads.
        const unsigned threads =
            static_cast<unsigned>(std::min<std::size_t>(std::max(1u, jobs), level.size()));
        while (repositories.size() < threads) {
            std::unique_ptr<GitRepository> own = m_repository.OpenAgain(error);
            if (!own) {
                return false;
            }
            repositories.push_back(std::move(own));
        }
        std::atomic<std::size_t> next{0};
        std::atomic<bool> failed{false};
        std::vector<std::string> errors(threads);
        const auto work = [&](unsigned t) {
            for (;;) {
                // The counter hands each position to one thread. Relaxed order is enough, because
                // the results are read only after join, which makes them visible.
                const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
                if (i >= level.size() || failed.load(std::memory_order_relaxed)) {
                    return;
                }
                if (!repositories[t]->ReadTree(level[i], read[i], errors[t])) {
                    failed = true;
                    return;
                }
            }
        };
        if (threads == 1) {
            work(0);
        } else {
            std::vector<std::thread> workers;
            for (unsigned t = 0; t < threads; ++t) {
                workers.emplace_back(work, t);
            }
            for (std::thread& worker : workers) {
                worker.join();
            }
        }
        if (failed) {
            // The message comes from the lowest-numbered thread that has one, not necessarily from
            // the first to fail.
            for (const std::string& e : errors) {
                if (!e.empty()) {
                    error = e;
                    break;
                }
            }
            return false;
        }
        // Interning and adding nodes happen on the calling thread alone, after the join, so the
        // maps need no lock and the indexes do not depend on which thread read what.
        for (std::size_t i = 0; i < level.size(); ++i) {
            AddNode(level[i], read[i]);
            for (const GitRepository::TreeEntry& e : read[i]) {
                if (e.kind == GitRepository::EntryKind::Folder && m_nodeOf.count(e.id) == 0 &&
                    asked.insert(e.id).second) {
                    below.push_back(e.id);
                }
            }
        }
        // Only when the whole level is used up does the next one begin. If it is empty, `at`
        // equals its size and the loop ends.
        if (at == all.size()) {
            // The next level down.
            all = std::move(below);
            // A moved-from vector has no promised content, so it is emptied before it is filled
            // again.
            below.clear();
            at = 0;
        }
    }
    Settle(first);
    return true;
}
