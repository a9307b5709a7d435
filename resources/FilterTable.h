// SPDX-License-Identifier: MIT
// The five filters of the Filters box, in box order: the name kelmora-count's --filter gives
// it, a caption and up to four wildcard patterns each (empty slots come last). Plain data shared by
// the form and kelmora-count; the matching itself is the listing's (platform/text/Wildcard.h).
#pragma once

#include <array>
#include <string_view>

struct FilterEntry {
    const char* name;
    std::string_view caption;
    std::array<std::string_view, 4> patterns;
};

inline constexpr std::array<FilterEntry, 5> kFilterTable = {{
    {"source", "Source *.cpp;*.c", {"*.cpp", "*.c", "", ""}},
    {"header", "Header *.hpp;*.h", {"*.hpp", "*.h", "", ""}},
    {"code", "Code *.cpp;*.c;*.hpp;*.h", {"*.cpp", "*.c", "*.hpp", "*.h"}},
    {"resource", "Resource *.rc", {"*.rc", "", "", ""}},
    {"all", "All *.*", {"*.*", "", "", ""}},
}};
