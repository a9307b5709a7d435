// SPDX-License-Identifier: MIT
// Message maps: a class's static table from a control notification or a command to the
// member function that handles it, searched in table order. Whatever the table does not
// match is left to the next target in the routing.
#pragma once

#include <cstddef>

// Notification codes of the controls (BN_CLICKED, CBN_SELCHANGE, LBN_DBLCLK), and the code
// under which menu, toolbar and accelerator commands arrive.

// <windows.h> defines these with the same values; where it came first, they are its.
#ifndef BN_CLICKED
inline constexpr unsigned BN_CLICKED = 0;
inline constexpr unsigned CBN_SELCHANGE = 1;
inline constexpr unsigned LBN_DBLCLK = 2;
#endif
inline constexpr unsigned CN_COMMAND = 0xFFFFFFFFu;

template <class T>
struct MessageMapEntry {
    unsigned code;
    unsigned id;
    void (T::*handler)();
};

// Runs the first entry of `map` for (code, id) on `target`; false when none matches.
template <class T, std::size_t N>
bool DispatchToMap(T& target, const MessageMapEntry<T> (&map)[N], unsigned code, unsigned id) {
    for (const MessageMapEntry<T>& entry : map) {
        if (entry.code == code && entry.id == id) {
            (target.*entry.handler)();
            return true;
        }
    }
    return false;
}

// True when `map` has an entry for (code, id).
template <class T, std::size_t N>
bool HasMessage(const MessageMapEntry<T> (&map)[N], unsigned code, unsigned id) {
    for (const MessageMapEntry<T>& entry : map) {
        if (entry.code == code && entry.id == id) {
            return true;
        }
    }
    return false;
}
