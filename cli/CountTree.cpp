// SPDX-License-Identifier: MIT
#include "CountTree.h"

#include <algorithm>

#include "platform/text/NoCase.h"

// Splits each added path at its separators into nodes held in one vector and linked by index, with
// node 0 as the unnamed top. Add hangs a file below its folders and reuses a folder already seen
// under the same parent. Finish then sums and orders bottom up and moves the root down past lone
// folders, so it has to run after the last Add. Path climbs the parent indexes to rebuild the
// text.
CountTree::CountTree() {
    m_nodes.push_back(Node{"", true, true, {}, 0, {}, 0, {}, Node::Change::None, {}});
}

std::string CountTree::Path(std::size_t i) const {
    std::vector<std::size_t> chain;
    // The climb stops at the root because m_rootPath already holds that part; before Finish the
    // root is node 0 and the prefix is empty.
    for (std::size_t n = i; n != m_root && n != 0; n = m_nodes[n].parent) {
        chain.push_back(n);
    }
    std::string path = m_rootPath;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += m_nodes[*it].name;
        if (m_nodes[*it].folder) {
            path += m_separator;
        }
    }
    return path;
}

std::size_t CountTree::Child(std::size_t parent, std::string_view name, bool folder) {
    if (!folder) {
        // A file gets a new node without a lookup, so a path added twice stands twice.
        m_nodes.push_back(
            Node{std::string(name), false, true, {}, 1, {}, parent, {}, Node::Change::None, {}});
        m_nodes[parent].children.push_back(m_nodes.size() - 1);
        return m_nodes.size() - 1;
    }
    // The key is the parent's index, a slash and the name, such as "12/src", so folders of one
    // name under different parents stay apart.
    std::string key = std::to_string(parent);
    key += '/';
    key += name;
    const auto [it, added] = m_folders.try_emplace(std::move(key), m_nodes.size());
    if (added) {
        m_nodes.push_back(
            Node{std::string(name), true, true, {}, 0, {}, parent, {}, Node::Change::None, {}});
        m_nodes[parent].children.push_back(it->second);
    }
    return it->second;
}

std::size_t CountTree::Add(std::string_view path, const FileTally& tally, bool counted,
                           std::string_view language) {
    if (path.find('\\') == std::string_view::npos && path.find('/') != std::string_view::npos) {
        m_separator = '/';
    }
    std::size_t at = 0;
    for (;;) {
        const auto cut = path.find_first_of("\\/");
        if (cut == std::string_view::npos) {
            const std::size_t file = Child(at, path, false);
            m_nodes[file].tally = tally;
            m_nodes[file].counted = counted;
            m_nodes[file].files = counted ? 1 : 0;
            m_nodes[file].language = language;
            return file;
        }
        // "c:" and the empty name before a leading slash stand as folders of their own.
        at = Child(at, path.substr(0, cut), true);
        path.remove_prefix(cut + 1);
    }
}

void CountTree::Sum(std::size_t i) {
    // Depth first without recursion: a deep tree cannot exhaust the stack.
    std::vector<std::pair<std::size_t, bool>> stack{{i, false}};
    while (!stack.empty()) {
        const auto [n, done] = stack.back();
        stack.pop_back();
        Node& node = m_nodes[n];
        if (!node.folder) {
            continue;
        }
        if (!done) {
            // The folder goes back on the stack below its children, so it is popped again, marked
            // done, once their sums are ready.
            stack.emplace_back(n, true);
            for (const std::size_t c : node.children) {
                stack.emplace_back(c, false);
            }
            continue;
        }
        node.tally = FileTally{};
        node.files = 0;
        for (const std::size_t c : node.children) {
            // Folders keep counted true, so their sums pass upward; a file that failed to open
            // adds nothing.
            if (m_nodes[c].counted) {
                node.tally += m_nodes[c].tally;
                node.files += m_nodes[c].files;
            }
        }
        std::stable_sort(node.children.begin(), node.children.end(),
                         [this](std::size_t a, std::size_t b) {
                             const Node& x = m_nodes[a];
                             const Node& y = m_nodes[b];
                             if (x.tally.lines != y.tally.lines) {
                                 return x.tally.lines > y.tally.lines;
                             }
                             return CompareNoCase(x.name, y.name) < 0;
                         });
    }
}

void CountTree::Finish() {
    Sum(0);
    // The chain of lone folders at the top is the root's path.
    m_root = 0;
    m_rootPath.clear();
    // With c:\src\a.cpp and c:\src\b.cpp this steps through "c:" and "src", then stops at two
    // children with "c:\src\". A lone file stops it too.
    while (m_nodes[m_root].children.size() == 1 && m_nodes[m_nodes[m_root].children[0]].folder) {
        m_root = m_nodes[m_root].children[0];
        m_rootPath += m_nodes[m_root].name;
        m_rootPath += m_separator;
    }
}
