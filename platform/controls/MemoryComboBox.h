// SPDX-License-Identifier: MIT
// MemoryComboBox: a drop-down list combo box held in memory, sorted or not, with item data
// and one current selection. The model behind the Qt combo box, and the control of tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/ControlBackends.h"

class MemoryComboBox : public ComboBoxBackend {
  public:
    explicit MemoryComboBox(bool sorted = false) : m_sorted(sorted) {}

    void ResetContent() override;
    int AddString(std::string_view text) override;
    int DeleteString(int index) override;
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    int GetLBText(int index, std::string& text) const override;
    std::uintptr_t GetItemData(int index) const override;
    int SetItemData(int index, std::uintptr_t data) override;
    int GetCurSel() const override { return m_selection; }
    int SetCurSel(int index) override;
    int FindString(int start, std::string_view prefix) const override;

    std::vector<std::string> Texts() const;

  private:
    struct Item {
        std::string text;
        std::uintptr_t data = 0;
    };
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }

    bool m_sorted;
    std::vector<Item> m_items;
    int m_selection = kError;
};
