// SPDX-License-Identifier: MIT
#include "Win32ComboBox.h"

#include <string>

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Messages.h"

// Drives a combo box window by sending it messages; a failed count or item data query becomes 0,
// while the other calls hand on what the message helpers return.
void Win32ComboBox::ResetContent() {
    SendInt(m_hwnd, CB_RESETCONTENT);
}

int Win32ComboBox::AddString(std::string_view text) {
    // A string_view need not end in a NUL, which the control relies on, so a terminated copy is
    // sent.
    const std::string copy(text);
    // In a sorted box the index returned need not be the last one.
    return SendInt(m_hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

int Win32ComboBox::DeleteString(int index) {
    return SendInt(m_hwnd, CB_DELETESTRING, static_cast<WPARAM>(index));
}

int Win32ComboBox::GetCount() const {
    const int count = SendInt(m_hwnd, CB_GETCOUNT);
    return count < 0 ? 0 : count;
}

int Win32ComboBox::GetLBText(int index, std::string& text) const {
    return ReadEntryText(m_hwnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, index, text);
}

std::uintptr_t Win32ComboBox::GetItemData(int index) const {
    const LRESULT data = SendMessageA(m_hwnd, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    return data == CB_ERR ? 0 : static_cast<std::uintptr_t>(data);
}

int Win32ComboBox::SetItemData(int index, std::uintptr_t data) {
    return SendInt(m_hwnd, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
}

int Win32ComboBox::GetCurSel() const {
    return SendInt(m_hwnd, CB_GETCURSEL);
}

int Win32ComboBox::SetCurSel(int index) {
    return SendInt(m_hwnd, CB_SETCURSEL, static_cast<WPARAM>(index));
}

int Win32ComboBox::FindString(int start, std::string_view prefix) const {
    const std::string copy(prefix);
    // The search starts after `start` and wraps round to the top; -1 searches from the first
    // entry.
    return SendInt(m_hwnd, CB_FINDSTRING, static_cast<WPARAM>(start),
                   reinterpret_cast<LPARAM>(copy.c_str()));
}
