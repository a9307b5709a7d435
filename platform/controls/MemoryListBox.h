// SPDX-License-Identifier: MIT
// MemoryListBox: a list box held in memory: the model behind the Qt list box and the list
// box of tests. Sorted or not, single or extended selection, with item data. FindStringExact
// (the Windows rule: without regard to case; CListBox::FindPath narrows it to one spelling
// for paths) is a
// case-folded hash lookup kept up to date with the entries, which also knows the first index
// of each text, so adding n entries stays linear whether they are there already or not.
// It records the redraw switches so that tests can see them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/controls/ControlBackends.h"

class MemoryListBox : public ListBoxBackend {
  public:
    struct Style {
        bool sorted = false;
        bool extendedSelection = false;
    };
    MemoryListBox() = default;
    explicit MemoryListBox(Style style) : m_style(style) {}

    void ResetContent() override;
    int AddString(std::string_view text) override;
    int DeleteString(int index) override;
    int GetCount() const override { return static_cast<int>(m_items.size()); }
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
    void SetHorizontalExtent(int pixels) override { m_horizontalExtent = pixels; }

    // What tests look at.
    std::vector<std::string> Texts() const;
    bool redraw() const { return m_redraw; }
    int redrawOffCount() const { return m_redrawOffCount; }
    int horizontalExtent() const { return m_horizontalExtent; }

  private:
    struct Item {
        std::string text;
        std::uintptr_t data = 0;
        bool selected = false;
    };
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    void Forget(int index);
    void RebuildFirsts() const;

    // Hashing and comparing texts without regard to case, looked up by string_view.
    struct NoCaseHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept;
    };
    struct NoCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    struct Occurrences {
        int count = 0;  // entries equal to the key without regard to case
        int first = 0;  // the lowest index among them, unless m_firstsStale
    };

    Style m_style;
    std::vector<Item> m_items;
    // Keyed by the text of one of the entries; an entry added or deleted anywhere but at the
    // end moves the indexes behind it, and the first indexes are then found again lazily.
    mutable std::unordered_map<std::string, Occurrences, NoCaseHash, NoCaseEqual> m_occurrences;
    mutable bool m_firstsStale = false;
    int m_caret = kError;  // the current entry of a single-selection list
    bool m_redraw = true;
    int m_redrawOffCount = 0;
    int m_horizontalExtent = 0;
};
