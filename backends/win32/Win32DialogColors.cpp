// SPDX-License-Identifier: MIT
#include "Win32DialogColors.h"

#include <cstring>

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

Win32DialogColors::~Win32DialogColors() {
    if (m_brush != nullptr) {
        DeleteObject(m_brush);
    }
}

void Win32DialogColors::Set(unsigned background, unsigned text) {
    if (m_brush != nullptr) {
        DeleteObject(m_brush);
    }
    m_brush = CreateSolidBrush(background);
    m_background = background;
    m_text = text;
}

std::intptr_t Win32DialogColors::Answer(unsigned message, HDC dc, HWND control) const {
    if (m_brush == nullptr) {
        return 0;
    }
    if (message == WM_CTLCOLORSTATIC && control != nullptr) {
        char name[16] = {};
        GetClassNameA(control, name, sizeof name);
        if (lstrcmpiA(name, "Edit") == 0) {
            return 0;  // a read-only edit control asks as a static does; it keeps its colours
        }
    }
    if (message != WM_CTLCOLORDLG && message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORBTN) {
        return 0;
    }
    SetBkColor(dc, m_background);
    SetTextColor(dc, m_text);
    return reinterpret_cast<std::intptr_t>(m_brush);
}
