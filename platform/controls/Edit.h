// SPDX-License-Identifier: MIT
// CEdit: the handle of an edit control (the Results box), forwarding to its backend.
// Unbound, every operation does nothing and reads as empty.
#pragma once

#include <string>
#include <string_view>

#include "platform/controls/ControlBackends.h"

class CEdit {
  public:
    // Only the pointer is kept and nothing here deletes it, so the backend must outlive its
    // binding. Attaching null unbinds the handle.
    void Attach(EditBackend* backend) { m_backend = backend; }
    EditBackend* GetBackend() const { return m_backend; }
    bool IsBound() const { return m_backend != nullptr; }

    void SetWindowText(std::string_view text) {
        if (m_backend)
            m_backend->SetWindowText(text);
    }
    std::string GetWindowText() const {
        return m_backend ? m_backend->GetWindowText() : std::string();
    }
    // An unbound handle gives 0, whereas a bound empty box has one line.
    int GetLineCount() const { return m_backend ? m_backend->GetLineCount() : 0; }
    // The caller stores the capacity in the buffer's first 16-bit word beforehand. Unbound, the
    // buffer is left as it was, capacity word included, so rely on the returned count.
    int GetLine(int index, char* buffer) const {
        return m_backend ? m_backend->GetLine(index, buffer) : 0;
    }
    void SetSel(int start, int end, bool noScroll = false) {
        if (m_backend)
            m_backend->SetSel(start, end, noScroll);
    }
    void ScrollCaret() {
        if (m_backend)
            m_backend->ScrollCaret();
    }
    void ReplaceSel(std::string_view text, bool canUndo = false) {
        if (m_backend)
            m_backend->ReplaceSel(text, canUndo);
    }
    void Copy() {
        if (m_backend)
            m_backend->Copy();
    }

  private:
    EditBackend* m_backend = nullptr;
};
