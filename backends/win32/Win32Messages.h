// SPDX-License-Identifier: MIT
// Sending a control its messages: the result as an int, and an entry's text read by index
// (its length message, then its text message) as list boxes and combo boxes give it. For
// the .cpp files of backends/win32; it brings in Win32Api.h, so it comes after every header
// of the project.
#pragma once

#include <string>

#include "backends/win32/Win32Api.h"

inline int SendInt(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return static_cast<int>(SendMessageA(hwnd, message, wParam, lParam));
}

// The text of entry `index` into `text`; its length, or -1 (and an empty text).
inline int ReadEntryText(HWND hwnd, UINT lengthMessage, UINT textMessage, int index,
                         std::string& text) {
    const int length = SendInt(hwnd, lengthMessage, static_cast<WPARAM>(index));
    if (length < 0) {
        text.clear();
        return -1;
    }
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = SendInt(hwnd, textMessage, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(buffer.data()));
    if (copied < 0) {
        text.clear();
        return -1;
    }
    buffer.resize(static_cast<std::size_t>(copied));
    text = std::move(buffer);
    return copied;
}
