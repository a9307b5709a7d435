// The five filters of the Filters box, in box order: a caption and up to four wildcard
// patterns each (empty slots come last). Plain data shared by the form and kelmora-count;
// the matching itself is the listing's (platform/text/Wildcard.h).
#pragma once

#include <array>
#include <string_view>

struct FilterEntry {
    std::string_view caption;
    std::array<std::string_view, 4> patterns;
};

inline constexpr std::array<FilterEntry, 5> kFilterTable = {{
    {"Source *.cpp;*.c", {"*.cpp", "*.c", "", ""}},
    {"Header *.hpp;*.h", {"*.hpp", "*.h", "", ""}},
    {"Code *.cpp;*.c;*.hpp;*.h", {"*.cpp", "*.c", "*.hpp", "*.h"}},
    {"Resource *.rc", {"*.rc", "", "", ""}},
    {"All *.*", {"*.*", "", "", ""}},
}};
