// SPDX-License-Identifier: MIT
#include "Win32Edit.h"

#include <cstdint>
#include <cstring>
#include <utility>

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

namespace {

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(hwnd, message, wParam, lParam);
}

// Whether the caret stands at the end of the control's text with nothing selected.
bool CaretAtEnd(HWND hwnd) {
    DWORD start = 0;
    DWORD end = 0;
    Send(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const auto length = static_cast<DWORD>(Send(hwnd, WM_GETTEXTLENGTH));
    return start == end && end == length;
}

}  // namespace

Win32Edit::Win32Edit(HWND hwnd) : m_hwnd(hwnd) {
    // A multi-line edit control takes 32 KB unless told otherwise; a report may be longer.
    Send(m_hwnd, EM_SETLIMITTEXT, 0);
    m_caretAtEnd = CaretAtEnd(m_hwnd);
}

void Win32Edit::Flush() const {
    if (!m_pending.empty()) {
        // Taken out first: the control notifies its parent while it takes the text, and a
        // notification ends in another Flush.
        const std::string text = std::exchange(m_pending, std::string());
        Send(m_hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (m_scrollPending) {
        m_scrollPending = false;
        Send(m_hwnd, EM_SCROLLCARET);
    }
}

void Win32Edit::SetWindowText(std::string_view text) {
    m_pending.clear();
    m_scrollPending = false;
    const std::string copy(text);
    Send(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
    m_caretAtEnd = copy.empty();  // the caret goes to the start of the new text
}

std::string Win32Edit::GetWindowText() const {
    Flush();
    const auto length = static_cast<std::size_t>(Send(m_hwnd, WM_GETTEXTLENGTH));
    std::string text(length + 1, '\0');
    const auto copied = static_cast<std::size_t>(
        Send(m_hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
    text.resize(copied < length ? copied : length);
    return text;
}

int Win32Edit::GetLineCount() const {
    Flush();
    return static_cast<int>(Send(m_hwnd, EM_GETLINECOUNT));
}

int Win32Edit::GetLine(int index, char* buffer) const {
    Flush();
    std::uint16_t capacity = 0;
    std::memcpy(&capacity, buffer, sizeof capacity);
    if (index < 0 || index >= GetLineCount()) {
        if (capacity > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    // EM_GETLINE adds no NUL; a line shorter than the capacity gets one here, so that the
    // capacity word never shows through a line of no or one character.
    const auto copied = static_cast<int>(
        Send(m_hwnd, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    if (copied < capacity) {
        buffer[copied] = '\0';
    }
    return copied;
}

void Win32Edit::SetSel(int start, int end, bool /*noScroll: the 32-bit selection never scrolls*/) {
    if (start == -1 && m_caretAtEnd) {
        return;  // removing a selection there is none of leaves the caret at the end
    }
    Flush();
    Send(m_hwnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    m_caretAtEnd = CaretAtEnd(m_hwnd);
}

void Win32Edit::ScrollCaret() {
    if (m_caretAtEnd) {
        m_scrollPending = true;
        return;
    }
    Flush();
    Send(m_hwnd, EM_SCROLLCARET);
}

void Win32Edit::ReplaceSel(std::string_view text, bool canUndo) {
    if (m_caretAtEnd && !canUndo) {
        m_pending.append(text);  // the caret stays at the end, after the new text
        return;
    }
    Flush();
    const std::string copy(text);
    Send(m_hwnd, EM_REPLACESEL, canUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(copy.c_str()));
    m_caretAtEnd = CaretAtEnd(m_hwnd);
}

void Win32Edit::Copy() {
    Flush();
    Send(m_hwnd, WM_COPY);
}
