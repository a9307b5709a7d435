// SPDX-License-Identifier: MIT
// Win32Clipboard: the system clipboard's plain text (CF_TEXT), for whoever puts text there
// or reads it back other than through an edit control's own copy.
#pragma once

#include "backends/win32/Win32Handles.h"
#include "platform/controls/Clipboard.h"

class Win32Clipboard : public Clipboard {
  public:
    explicit Win32Clipboard(HWND owner = nullptr) : m_owner(owner) {}

    void SetText(std::string_view text) override;
    std::string GetText() const override;

  private:
    HWND m_owner;
};
