// SPDX-License-Identifier: MIT
// Win32ListBox: the list box backend over a system list box, one message each. The listing
// is the project's own (DirectoryListing.h), not the control's LB_DIR, which reads names
// through the code page and lists hidden and system files under Wine. The window is the
// form's; this holds its handle and, so that the duplicate test of Add Files stays a lookup,
// a count of its entries by case-folded text (A to Z folded, as the project's lists fold): a
// search from the top for a text the list does not hold answers from it, any other goes to
// the control.
#pragma once

#include <string>
#include <unordered_map>

#include "backends/win32/Win32Handles.h"
#include "platform/controls/ControlBackends.h"

class Win32ListBox : public ListBoxBackend {
  public:
    explicit Win32ListBox(HWND hwnd) : m_hwnd(hwnd) {}
    ~Win32ListBox() override;
    Win32ListBox(const Win32ListBox&) = delete;
    Win32ListBox& operator=(const Win32ListBox&) = delete;

    void ResetContent() override;
    int AddString(std::string_view text) override;
    int DeleteString(int index) override;
    int GetCount() const override;
    int GetText(int index, std::string& text) const override;
    std::uintptr_t GetItemData(int index) const override;
    int SetItemData(int index, std::uintptr_t data) override;
    int GetCurSel() const override;
    int SetCurSel(int index) override;
    int GetSelCount() const override;
    int GetSelItems(int max, int* indexes) const override;
    int SetSel(int index, bool select) override;
    int FindStringExact(int start, std::string_view text) const override;
    void SetRedraw(bool redraw) override;
    void SetHorizontalExtent(int pixels) override;
    // The project's listing; a listing of sub-directories also sets the list's tooltip to
    // the folder it lists (c:\src\ for c:\src\*), as the Qt list shows it.
    int Dir(unsigned attributes, const char* pattern) override;

    HWND hwnd() const { return m_hwnd; }
    // The tooltip's text; empty before a listing of sub-directories.
    std::string ToolTipText() const;

  private:
    void Index() const;

    HWND m_hwnd;
    // Entries by case-folded text; built when first asked for, dropped after a listing.
    mutable std::unordered_map<std::string, int> m_counts;
    mutable bool m_indexed = false;
    HWND m_tip = nullptr;  // the tooltip control, made with the first listing of folders
    std::string m_tipText;
};
