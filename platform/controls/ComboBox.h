// SPDX-License-Identifier: MIT
// CComboBox: the handle of a drop-down list combo box, forwarding to its backend. Unbound,
// every operation does nothing and reads as empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/controls/ControlBackends.h"

class CComboBox {
  public:
    void Attach(ComboBoxBackend* backend) { m_backend = backend; }
    ComboBoxBackend* GetBackend() const { return m_backend; }
    bool IsBound() const { return m_backend != nullptr; }

    void ResetContent() {
        if (m_backend)
            m_backend->ResetContent();
    }
    int AddString(std::string_view text) { return m_backend ? m_backend->AddString(text) : kError; }
    int DeleteString(int index) { return m_backend ? m_backend->DeleteString(index) : kError; }
    int GetCount() const { return m_backend ? m_backend->GetCount() : 0; }
    int GetLBText(int index, std::string& text) const {
        if (!m_backend) {
            text.clear();
            return kError;
        }
        return m_backend->GetLBText(index, text);
    }
    std::uintptr_t GetItemData(int index) const {
        return m_backend ? m_backend->GetItemData(index) : 0;
    }
    int SetItemData(int index, std::uintptr_t data) {
        return m_backend ? m_backend->SetItemData(index, data) : kError;
    }
    int GetCurSel() const { return m_backend ? m_backend->GetCurSel() : kError; }
    int SetCurSel(int index) { return m_backend ? m_backend->SetCurSel(index) : kError; }
    int FindString(int start, std::string_view prefix) const {
        return m_backend ? m_backend->FindString(start, prefix) : kError;
    }
    // CB_DIR: adds the entries of the directory listing; the index of the last one
    // added, or kError when none was.
    int Dir(unsigned attributes, const char* pattern) {
        return m_backend ? m_backend->Dir(attributes, pattern) : kError;
    }

  private:
    ComboBoxBackend* m_backend = nullptr;
};
