// SPDX-License-Identifier: MIT
#include "Win32ListBox.h"

#include <string>

#include "platform/text/NoCase.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Messages.h"

// Operates a system list box by messages and keeps a tally of its entries beside it. Index builds
// the tally by reading the whole list once; after that AddString, DeleteString and ResetContent
// keep it in step, so entries must be changed through them. FindStringExact uses it to answer for
// an absent text without a search of the control. Dir adds a tooltip naming the listed folder,
// which ToolTipText reads back.
void Win32ListBox::Index() const {
    if (m_indexed) {
        return;
    }
    m_counts.clear();
    std::string text;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        GetText(i, text);
        ++m_counts[FoldCase(text)];
    }
    m_indexed = true;
}

void Win32ListBox::ResetContent() {
    SendInt(m_hwnd, LB_RESETCONTENT);
    m_counts.clear();
    // An empty list is fully known, so no later pass over it is needed.
    m_indexed = true;
}

int Win32ListBox::AddString(std::string_view text) {
    // A string_view need not end in a zero, which the message requires.
    const std::string copy(text);
    const int index = SendInt(m_hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(copy.c_str()));
    // Before the first indexing nothing is counted, as Index will read the entry itself. A
    // negative index means that the control did not take the text.
    if (m_indexed && index >= 0) {
        ++m_counts[FoldCase(copy)];
    }
    return index;
}

int Win32ListBox::DeleteString(int index) {
    std::string text;
    // The text has to be read before the deletion, since afterwards the index names another entry
    // or none.
    const bool known = m_indexed && GetText(index, text) >= 0;
    const int left = SendInt(m_hwnd, LB_DELETESTRING, static_cast<WPARAM>(index));
    if (known && left >= 0) {
        const auto it = m_counts.find(FoldCase(text));
        // With "A.C" and "a.c" in the list the count is 2, and deleting one leaves 1. At 0 the key
        // is erased, because FindStringExact tests only whether the key exists.
        if (it != m_counts.end() && --it->second == 0) {
            m_counts.erase(it);
        }
    }
    return left;
}

int Win32ListBox::GetCount() const {
    const int count = SendInt(m_hwnd, LB_GETCOUNT);
    return count < 0 ? 0 : count;
}

int Win32ListBox::GetText(int index, std::string& text) const {
    return ReadEntryText(m_hwnd, LB_GETTEXTLEN, LB_GETTEXT, index, text);
}

std::uintptr_t Win32ListBox::GetItemData(int index) const {
    const LRESULT data = SendMessageA(m_hwnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    // LB_ERR is -1, so an entry whose data has all bits set also reads as 0.
    return data == LB_ERR ? 0 : static_cast<std::uintptr_t>(data);
}

int Win32ListBox::SetItemData(int index, std::uintptr_t data) {
    return SendInt(m_hwnd, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
}

int Win32ListBox::GetCurSel() const {
    return SendInt(m_hwnd, LB_GETCURSEL);
}

int Win32ListBox::SetCurSel(int index) {
    return SendInt(m_hwnd, LB_SETCURSEL, static_cast<WPARAM>(index));
}

int Win32ListBox::GetSelCount() const {
    const int count = SendInt(m_hwnd, LB_GETSELCOUNT);
    return count < 0 ? 0 : count;  // a single-selection list answers LB_ERR
}

int Win32ListBox::GetSelItems(int max, int* indexes) const {
    if (max <= 0 || indexes == nullptr) {
        return 0;
    }
    return SendInt(m_hwnd, LB_GETSELITEMS, static_cast<WPARAM>(max),
                   reinterpret_cast<LPARAM>(indexes));
}

int Win32ListBox::SetSel(int index, bool select) {
    // Unlike the other index messages, LB_SETSEL takes the flag in wParam and the index in lParam.
    // An index of -1 applies to the whole list.
    return SendInt(m_hwnd, LB_SETSEL, select ? TRUE : FALSE, static_cast<LPARAM>(index));
}

int Win32ListBox::FindStringExact(int start, std::string_view text) const {
    // The tally knows no positions, so it can rule out a match only when the whole list is
    // searched from the top. A text it does hold still goes to the control for its index.
    if (start == -1) {
        Index();
        if (m_counts.find(FoldCase(text)) == m_counts.end()) {
            return kError;
        }
    }
    const std::string copy(text);
    return SendInt(m_hwnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(start),
                   reinterpret_cast<LPARAM>(copy.c_str()));
}

void Win32ListBox::SetRedraw(bool redraw) {
    SendInt(m_hwnd, WM_SETREDRAW, redraw ? TRUE : FALSE);
    if (redraw) {
        InvalidateRect(m_hwnd, nullptr, TRUE);  // what changed meanwhile was not drawn
    }
}

void Win32ListBox::SetHorizontalExtent(int pixels) {
    SendInt(m_hwnd, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(pixels));
}

Win32ListBox::~Win32ListBox() {
    // The tooltip is owned by the list's parent window and may already have been destroyed with
    // it.
    if (m_tip != nullptr && IsWindow(m_tip)) {
        DestroyWindow(m_tip);
    }
}

int Win32ListBox::Dir(unsigned attributes, const char* pattern) {
    const int last = ListBoxBackend::Dir(attributes, pattern);
    if ((attributes & DDL_DIRECTORY) == 0 || pattern == nullptr) {
        return last;
    }
    const std::string_view text = pattern;
    const std::size_t end = text.rfind('\\');
    // For c:\src\* the last backslash is at 6, so the first 7 characters are kept. A pattern
    // without a backslash gives an empty text.
    m_tipText = std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes uId the list's window handle, and TTF_SUBCLASS lets the tooltip watch the
    // list's mouse messages without relaying here.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(m_hwnd);
    tool.uId = reinterpret_cast<UINT_PTR>(m_hwnd);
    tool.lpszText = m_tipText.data();
    if (m_tip == nullptr) {
        m_tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                GetParent(m_hwnd), nullptr, GetModuleHandleA(nullptr), nullptr);
        if (m_tip != nullptr) {
            SendMessageA(m_tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    } else {
        SendMessageA(m_tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    return last;
}

std::string Win32ListBox::ToolTipText() const {
    if (m_tip == nullptr) {
        return {};
    }
    char text[512] = {};
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(m_hwnd);
    // The parent and the list handle must be the same pair that Dir registered, as they identify
    // the tool.
    tool.uId = reinterpret_cast<UINT_PTR>(m_hwnd);
    tool.lpszText = text;
    SendMessageA(m_tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}
