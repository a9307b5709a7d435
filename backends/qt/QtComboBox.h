// SPDX-License-Identifier: MIT
// QtComboBox: a drop-down list combo box backend over a QComboBox. The entries and item data
// live in an in-memory combo box that the widget mirrors; the selection is kept in both.
#pragma once

#include <QComboBox>

#include "platform/controls/MemoryComboBox.h"

class QtComboBox : public ComboBoxBackend {
  public:
    QtComboBox(QComboBox* widget, bool sorted);

    void ResetContent() override;
    int AddString(std::string_view text) override;
    int DeleteString(int index) override;
    int GetCount() const override { return m_model.GetCount(); }
    int GetLBText(int index, std::string& text) const override {
        return m_model.GetLBText(index, text);
    }
    std::uintptr_t GetItemData(int index) const override { return m_model.GetItemData(index); }
    int SetItemData(int index, std::uintptr_t data) override {
        return m_model.SetItemData(index, data);
    }
    int GetCurSel() const override { return m_widget->currentIndex(); }
    int SetCurSel(int index) override;
    int FindString(int start, std::string_view prefix) const override {
        return m_model.FindString(start, prefix);
    }

    QComboBox* widget() const { return m_widget; }

  private:
    QComboBox* m_widget;
    MemoryComboBox m_model;
};
