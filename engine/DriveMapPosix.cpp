// SPDX-License-Identifier: MIT
// The drive map over the Linux file system: drive c is "/" unless mapped elsewhere.
#include "DriveMap.h"

#include "engine/PosixPath.h"

DriveMap::DriveMap() {
    m_roots[2].push_back('/');
}

void DriveMap::Map(char letter, std::string root) {
    const int i = Index(letter);
    if (i >= 0) {
        m_roots[static_cast<std::size_t>(i)] = WithoutTrailingSlashes(std::move(root));
    }
}

const std::string* DriveMap::Root(char letter) const {
    const int i = Index(letter);
    if (i < 0 || m_roots[static_cast<std::size_t>(i)].empty()) {
        return nullptr;
    }
    return &m_roots[static_cast<std::size_t>(i)];
}

std::optional<std::string> DriveMap::ToLinuxPath(std::string_view entry) const {
    if (!IsDriveForm(entry)) {
        return std::nullopt;
    }
    const std::string* root = Root(entry[0]);
    if (root == nullptr) {
        return std::nullopt;
    }
    std::string path = *root == "/" ? std::string() : *root;
    path += '/';
    for (char c : entry.substr(3)) {
        path += c == '\\' ? '/' : c;
    }
    return path;
}

std::optional<std::string> DriveMap::ToDriveForm(std::string_view linuxPath) const {
    if (linuxPath.empty() || linuxPath[0] != '/') {
        return std::nullopt;
    }
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        const std::string& root = m_roots[i];
        if (root.empty()) {
            continue;
        }
        const bool holds =
            root == "/" || (linuxPath.substr(0, root.size()) == root &&
                            (linuxPath.size() == root.size() || linuxPath[root.size()] == '/'));
        if (holds && (best < 0 || root.size() > bestLength)) {
            best = static_cast<int>(i);
            bestLength = root.size();
        }
    }
    if (best < 0) {
        return std::nullopt;
    }
    std::string_view rest =
        linuxPath.substr(m_roots[static_cast<std::size_t>(best)] == "/" ? 1 : bestLength);
    while (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
    }
    std::string entry;
    entry += static_cast<char>('a' + best);
    entry += ":\\";
    for (char c : rest) {
        if (c == '\\') {
            return std::nullopt;
        }
        entry += c == '/' ? '\\' : c;
    }
    return entry;
}
