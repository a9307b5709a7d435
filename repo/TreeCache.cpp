// SPDX-License-Identifier: MIT
#include "TreeCache.h"

TreeCache::Index TreeCache::InternName(std::string_view name) {
    const auto [it, added] = m_nameOf.try_emplace(std::string(name), 0);
    if (added) {
        it->second = static_cast<Index>(m_names.size());
        m_names.emplace_back(name);
    }
    return it->second;
}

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
    std::vector<GitRepository::TreeEntry> entries;
    const auto open = [&](const ObjectId& id, Index& index) {
        if (!m_repository.ReadTree(id, entries, error)) {
            return false;
        }
        index = static_cast<Index>(m_nodes.size());
        m_nodeOf.emplace(id, index);
        Node fresh;
        fresh.id = id;
        fresh.entries.reserve(entries.size());
        for (const GitRepository::TreeEntry& e : entries) {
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
        m_nodes[at].entries[i].target = child;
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

std::optional<TreeCache::Entry> TreeCache::Find(Index root,
                                                const std::vector<std::string>& path) const {
    Entry at{0, root, GitRepository::EntryKind::Folder};
    for (const std::string& name : path) {
        if (at.kind != GitRepository::EntryKind::Folder) {
            return std::nullopt;
        }
        const auto it = m_nameOf.find(name);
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

std::optional<TreeCache::Index> TreeCache::ResolveLink(Index root, std::string_view linkPath,
                                                       Index linkBlob, bool& folder,
                                                       std::string& error) {
    folder = false;
    // The names of the folder that holds the link.
    std::vector<std::string> where;
    const auto split = [](std::string_view text, std::vector<std::string>& into) {
        std::size_t start = 0;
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
        const std::optional<Entry> found = Find(root, where);
        if (!found) {
            return std::nullopt;
        }
        switch (found->kind) {
            case GitRepository::EntryKind::File:
                return found->target;
            case GitRepository::EntryKind::Link:
                blob = found->target;
                continue;
            case GitRepository::EntryKind::Folder:
                folder = true;
                return std::nullopt;
            case GitRepository::EntryKind::Submodule:
                return std::nullopt;
        }
    }
    return std::nullopt;
}
