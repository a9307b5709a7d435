// SPDX-License-Identifier: MIT
// The colours of the program's dialog boxes and of the form (SetDialogBkColor): a background
// brush and a text colour, answered to the WM_CTLCOLOR messages of the dialog and its labels
// and buttons. Edit controls keep the system's colours.
#pragma once

#include <cstdint>

#include "backends/win32/Win32Handles.h"

class Win32DialogColors {
  public:
    Win32DialogColors() = default;
    ~Win32DialogColors();
    Win32DialogColors(const Win32DialogColors&) = delete;
    Win32DialogColors& operator=(const Win32DialogColors&) = delete;

    // Colours as RGB() makes them; until set, the system's own.
    void Set(unsigned background, unsigned text);
    // The answer to a WM_CTLCOLOR* message for `dc` and the control `control`, or 0 to let
    // the dialog procedure's default answer stand.
    std::intptr_t Answer(unsigned message, HDC dc, HWND control) const;
    // The background brush; nullptr until set.
    HBRUSH brush() const { return m_brush; }

  private:
    HBRUSH m_brush = nullptr;
    unsigned m_background = 0;
    unsigned m_text = 0;
};
