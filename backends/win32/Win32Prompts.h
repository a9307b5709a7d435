// SPDX-License-Identifier: MIT
// Win32Prompts: the framework's questions as the system asks them: message boxes, and the
// common Open and Save As dialogs with the document string's filter (and all files), owned
// by the main window.
#pragma once

#include "backends/win32/Win32Handles.h"
#include "platform/framework/UserPrompts.h"

class Win32Prompts : public UserPrompts {
  public:
    explicit Win32Prompts(HWND owner) : m_owner(owner) {}

    int MessageBox(std::string_view text, std::string_view caption, unsigned type) override;
    bool PromptFileName(std::string& fileName, bool open, std::string_view filterName,
                        std::string_view defaultExtension) override;

  private:
    HWND m_owner;
};
