// SPDX-License-Identifier: MIT
// Win32DialogHost: modal dialogs made from the dialog templates of resources/ (the About
// box, template 102), owned by the main window, in the program's dialog colours; an icon
// control shows the application icon. OK and Cancel (Esc, or closing the box) end it.
#pragma once

#include "backends/win32/Win32Handles.h"
#include "platform/framework/Dialog.h"

class Win32DialogColors;

class Win32DialogHost : public DialogHost {
  public:
    Win32DialogHost(HWND owner, const Win32DialogColors& colors)
        : m_owner(owner), m_colors(colors) {}

    int RunModal(unsigned templateId) override;

  private:
    HWND m_owner;
    const Win32DialogColors& m_colors;
};
