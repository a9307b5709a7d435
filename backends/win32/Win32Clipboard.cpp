// SPDX-License-Identifier: MIT
#include "Win32Clipboard.h"

#include <cstring>

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

// Each call opens the clipboard, handles one memory block and closes the clipboard again; when it
// cannot be opened, SetText does nothing and GetText returns an empty string.
void Win32Clipboard::SetText(std::string_view text) {
    if (!OpenClipboard(m_owner)) {
        return;
    }
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (auto* bytes = static_cast<char*>(GlobalLock(memory))) {
            std::memcpy(bytes, text.data(), text.size());
            bytes[text.size()] = '\0';
            GlobalUnlock(memory);
            // Once this succeeds the system owns the block, so it is freed here only after a
            // failure.
            if (SetClipboardData(CF_TEXT, memory) == nullptr) {
                GlobalFree(memory);
            }
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

std::string Win32Clipboard::GetText() const {
    std::string text;
    if (!OpenClipboard(m_owner)) {
        return text;
    }
    if (HANDLE memory = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(memory))) {
            // Copies up to the first NUL; the block stays the clipboard's, so it is unlocked but
            // not freed.
            text.assign(bytes);
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return text;
}
