// SPDX-License-Identifier: MIT
// PopCount: the set bits of a word, for code built without a population-count instruction
// to rely on (the bits summed in place, without a branch).
#pragma once

#include <cstdint>

inline int PopCount(std::uint64_t m) {
    m = m - ((m >> 1) & 0x5555555555555555u);
    m = (m & 0x3333333333333333u) + ((m >> 2) & 0x3333333333333333u);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((m * 0x0101010101010101u) >> 56);
}
