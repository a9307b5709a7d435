// SPDX-License-Identifier: MIT
// Text operations on POSIX paths, where "/" separates: the folder that holds a path, and a
// folder without its trailing slashes. Nothing is looked up on disk; the Windows siblings have
// their own rules (drive letters, both slashes).
#pragma once

#include <string>

// The folder that holds `path`: "." for a bare name, "/" for a name in the root.
inline std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// `folder` without the slashes at its end; the root "/" stays.
inline std::string WithoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}
