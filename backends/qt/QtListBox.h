// SPDX-License-Identifier: MIT
// QtListBox: a list box backend over a QListWidget. The entries, their item data and the
// case-folded index live in an in-memory list (MemoryListBox), which the widget mirrors entry
// by entry; the selection is the widget's, since the user makes it there.
#pragma once

#include <QListWidget>

#include "platform/controls/MemoryListBox.h"

class QtListBox : public ListBoxBackend {
  public:
    QtListBox(QListWidget* widget, MemoryListBox::Style style);

    void ResetContent() override;
    int AddString(std::string_view text) override;
    int DeleteString(int index) override;
    int GetCount() const override { return m_model.GetCount(); }
    int GetText(int index, std::string& text) const override {
        return m_model.GetText(index, text);
    }
    std::uintptr_t GetItemData(int index) const override { return m_model.GetItemData(index); }
    int SetItemData(int index, std::uintptr_t data) override {
        return m_model.SetItemData(index, data);
    }
    int GetCurSel() const override;
    int SetCurSel(int index) override;
    int GetSelCount() const override;
    int GetSelItems(int max, int* indexes) const override;
    int SetSel(int index, bool select) override;
    int FindStringExact(int start, std::string_view text) const override {
        return m_model.FindStringExact(start, text);
    }
    void SetRedraw(bool redraw) override;
    void SetHorizontalExtent(int pixels) override;
    // The listing; a list of sub-directories shows the folder it lists as its tooltip.
    int Dir(unsigned attributes, const char* pattern) override;

    QListWidget* widget() const { return m_widget; }

  private:
    // The entry's width: at least the horizontal extent, so the list scrolls over it.
    void ApplyExtent(QListWidgetItem* item) const;

    QListWidget* m_widget;
    MemoryListBox::Style m_style;
    MemoryListBox m_model;
    int m_extent = 0;
};
