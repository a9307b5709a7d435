// SPDX-License-Identifier: MIT
// The drive map on Windows: a pass-through. Each drive letter stands for the system's own
// drive ("d:") while the system has that drive; a letter mapped to a folder stands for it,
// and a removed letter stands for nothing. Paths keep their backslashes.
#include "DriveMap.h"

#include "engine/WindowsApi.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string PassThrough(char letter) {
    return {static_cast<char>('a' + DriveMap::Index(letter)), ':'};
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `path` starts with `root` (case and separators aside) followed by its end or a separator.
bool Holds(std::string_view root, std::string_view path) {
    if (path.size() < root.size()) {
        return false;
    }
    for (std::size_t i = 0; i < root.size(); ++i) {
        const char a = root[i];
        const char b = path[i];
        if (!(Lower(a) == Lower(b) || (IsSeparator(a) && IsSeparator(b)))) {
            return false;
        }
    }
    return path.size() == root.size() || IsSeparator(path[root.size()]);
}

}  // namespace

DriveMap::DriveMap() {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        m_roots[static_cast<std::size_t>(Index(letter))] = PassThrough(letter);
    }
}

void DriveMap::Map(char letter, std::string root) {
    const int i = Index(letter);
    if (i < 0) {
        return;
    }
    while (!root.empty() && IsSeparator(root.back())) {
        root.pop_back();
    }
    m_roots[static_cast<std::size_t>(i)] = std::move(root);
}

const std::string* DriveMap::Root(char letter) const {
    const int i = Index(letter);
    if (i < 0 || m_roots[static_cast<std::size_t>(i)].empty()) {
        return nullptr;
    }
    const std::string& root = m_roots[static_cast<std::size_t>(i)];
    // A drive standing for itself is there while the system has it.
    if (root == PassThrough(letter) && (::GetLogicalDrives() & (1u << i)) == 0) {
        return nullptr;
    }
    return &root;
}

std::optional<std::string> DriveMap::ToLinuxPath(std::string_view entry) const {
    if (!IsDriveForm(entry)) {
        return std::nullopt;
    }
    const std::string* root = Root(entry[0]);
    if (root == nullptr) {
        return std::nullopt;
    }
    std::string path = *root;
    path += entry.substr(2);
    return path;
}

std::optional<std::string> DriveMap::ToDriveForm(std::string_view path) const {
    int best = -1;
    std::size_t bestLength = 0;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string* root = Root(letter);
        if (root != nullptr && Holds(*root, path) && (best < 0 || root->size() > bestLength)) {
            best = Index(letter);
            bestLength = root->size();
        }
    }
    if (best < 0) {
        return std::nullopt;
    }
    std::string_view rest = path.substr(bestLength);
    while (!rest.empty() && IsSeparator(rest.front())) {
        rest.remove_prefix(1);
    }
    std::string entry;
    entry += static_cast<char>('a' + best);
    entry += ":\\";
    for (char c : rest) {
        entry += c == '/' ? '\\' : c;
    }
    return entry;
}
