// SPDX-License-Identifier: MIT
// Win32ComboBox: the combo box backend over a system drop-down list combo box, one message
// each. The listing is the project's own (DirectoryListing.h), as for Win32ListBox.
#pragma once

#include "backends/win32/Win32Handles.h"
#include "platform/controls/ControlBackends.h"

class Win32ComboBox : public ComboBoxBackend {
  public:
    explicit Win32ComboBox(HWND hwnd) : m_hwnd(hwnd) {}

    void ResetContent() override;
    int AddString(std::string_view text) override;
    int DeleteString(int index) override;
    int GetCount() const override;
    int GetLBText(int index, std::string& text) const override;
    std::uintptr_t GetItemData(int index) const override;
    int SetItemData(int index, std::uintptr_t data) override;
    int GetCurSel() const override;
    int SetCurSel(int index) override;
    int FindString(int start, std::string_view prefix) const override;

    HWND hwnd() const { return m_hwnd; }

  private:
    HWND m_hwnd;
};
