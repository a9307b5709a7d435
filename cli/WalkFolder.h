// SPDX-License-Identifier: MIT
// WalkFolder: a folder as the walk opened it: the path that reaches it from the working
// folder, and which folder it was (device and inode), so that whoever opens it again by that
// path can tell whether it still reaches the same one. Opening it is the counter's.
#pragma once

#include <cstdint>
#include <string>

struct WalkFolder {
    std::string path;  // as the system resolves it from the working folder
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};
