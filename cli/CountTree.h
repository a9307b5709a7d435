// SPDX-License-Identifier: MIT
// CountTree: the rows of a run gathered into the tree of folders that holds them, for the
// pictures: each folder with the sum of what lies below it, the chain of single folders at
// the top taken as the root. Paths are split at their backslashes (drive form) or slashes.
// Drawing the tree is left to the picture writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/FileTally.h"

class CountTree {
  public:
    struct Node {
        std::string name;
        bool folder = false;
        bool counted = true;  // a file that could not be opened has no counts
        FileTally tally;      // a folder's: the sum of its counted files, at any depth
        std::int64_t files = 0;
        std::vector<std::size_t> children;  // by lines, most first; ties by name
        std::size_t parent = 0;
        std::string language;  // a file's, under the language syntax
        // In a comparison: how a file changed, and by how much (new minus old).
        enum class Change { None, Added, Removed, Changed } change = Change::None;
        FileTally delta;
    };

    CountTree();
    // Gives the file's node.
    std::size_t Add(std::string_view path, const FileTally& tally, bool counted,
                    std::string_view language = {});
    Node& node(std::size_t i) { return m_nodes[i]; }
    // Whether any file carries a change: the tree is a comparison's.
    bool changes() const { return m_changes; }
    void MarkChanges() { m_changes = true; }
    // Sums the folders and orders the children; call once, after the last Add.
    void Finish();

    // The root folder, whose name is the path that leads to it ("" for none).
    std::size_t root() const { return m_root; }
    const Node& node(std::size_t i) const { return m_nodes[i]; }
    std::size_t size() const { return m_nodes.size(); }
    // The path of the root with its final separator, as the rows wrote it ("c:\src\").
    const std::string& rootPath() const { return m_rootPath; }
    char separator() const { return m_separator; }
    // The whole path of a node as the rows wrote it; a folder's with its final separator.
    std::string Path(std::size_t i) const;

  private:
    std::size_t Child(std::size_t parent, std::string_view name, bool folder);
    void Sum(std::size_t i);

    std::vector<Node> m_nodes;
    std::unordered_map<std::string, std::size_t> m_folders;  // parent index and name to child
    std::size_t m_root = 0;
    std::string m_rootPath;
    char m_separator = '\\';
    bool m_changes = false;
};
