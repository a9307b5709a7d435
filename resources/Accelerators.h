// SPDX-License-Identifier: MIT
// Accelerator table 2 as data: virtual-key entries that do not flash the menu bar, each a key
// with its modifiers and the command it issues. Translating keys before the focused control
// sees them is the platform's.
#pragma once

#include <span>
#include <string_view>

// The system's virtual-key codes of the keys in the table (letters are their capitals).
// <windows.h> defines these with the same values; where it came first, they are its.
#ifndef VK_INSERT
inline constexpr unsigned VK_INSERT = 0x2D;
inline constexpr unsigned VK_F6 = 0x75;
#endif

struct Accelerator {
    std::string_view name;  // the key as people write it: "Ctrl+C", "Shift+F6"
    unsigned virtualKey;
    bool control;
    bool shift;
    unsigned command;
};

// The entries of accelerator table 2, in table order.
std::span<const Accelerator> GetAccelerators();
