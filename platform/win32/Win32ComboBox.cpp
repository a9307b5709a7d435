/*
 * Wraps a combo box window, turning each method into one synchronous CB_ message sent to m_hwnd.
 * The control holds the items, their data and the selection, so nothing is cached here and each
 * call asks it afresh. Most results pass through as ints, including the control's negative error
 * codes; GetCount, GetLBText and GetItemData translate failures themselves.
 */
#include "Win32ComboBox.h"

#include <string>

// After every header of the project (see Win32Api.h).
#include "platform/win32/Win32Api.h"

namespace {

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(hwnd, message, wParam, lParam);
}

int ToInt(LRESULT result) {
    return static_cast<int>(result);
}

}  // namespace

void Win32ComboBox::ResetContent() {
    Send(m_hwnd, CB_RESETCONTENT);
}

int Win32ComboBox::AddString(std::string_view text) {
    // The message needs a terminated string, which a string_view does not promise. The copy lives
    // until SendMessageA returns.
    const std::string copy(text);
    return ToInt(Send(m_hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(copy.c_str())));
}

int Win32ComboBox::DeleteString(int index) {
    return ToInt(Send(m_hwnd, CB_DELETESTRING, static_cast<WPARAM>(index)));
}

int Win32ComboBox::GetCount() const {
    const int count = ToInt(Send(m_hwnd, CB_GETCOUNT));
    // An error counts as no items, so callers can use the result directly as a loop bound.
    return count < 0 ? 0 : count;
}

int Win32ComboBox::GetLBText(int index, std::string& text) const {
    const int length = ToInt(Send(m_hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    if (length < 0) {
        text.clear();
        return kError;
    }
    // The reported length leaves out the terminating null that CB_GETLBTEXT also writes, hence the
    // extra byte; the resize below trims it off again.
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = ToInt(Send(m_hwnd, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(buffer.data())));
    if (copied < 0) {
        text.clear();
        return kError;
    }
    buffer.resize(static_cast<std::size_t>(copied));
    text = std::move(buffer);
    return copied;
}

std::uintptr_t Win32ComboBox::GetItemData(int index) const {
    const LRESULT data = Send(m_hwnd, CB_GETITEMDATA, static_cast<WPARAM>(index));
    // Stored data equal to CB_ERR cannot be told from a failure and also reads as 0.
    return data == CB_ERR ? 0 : static_cast<std::uintptr_t>(data);
}

int Win32ComboBox::SetItemData(int index, std::uintptr_t data) {
    return ToInt(
        Send(m_hwnd, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

int Win32ComboBox::GetCurSel() const {
    return ToInt(Send(m_hwnd, CB_GETCURSEL));
}

int Win32ComboBox::SetCurSel(int index) {
    return ToInt(Send(m_hwnd, CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int Win32ComboBox::FindString(int start, std::string_view prefix) const {
    const std::string copy(prefix);
    return ToInt(Send(m_hwnd, CB_FINDSTRING, static_cast<WPARAM>(start),
                      reinterpret_cast<LPARAM>(copy.c_str())));
}

int Win32ComboBox::Dir(unsigned attributes, const char* pattern) {
    return ToInt(Send(m_hwnd, CB_DIR, attributes, reinterpret_cast<LPARAM>(pattern)));
}
