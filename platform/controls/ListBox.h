// SPDX-License-Identifier: MIT
// CListBox: the handle of a list box, a small value that forwards to its backend. Until it is
// bound (DDX_Control in the desktop program, Attach in tests) every operation does nothing
// and reads as empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/controls/ControlBackends.h"
#include "platform/text/PathName.h"

class CListBox {
  public:
    void Attach(ListBoxBackend* backend) { m_backend = backend; }
    ListBoxBackend* GetBackend() const { return m_backend; }
    bool IsBound() const { return m_backend != nullptr; }

    void ResetContent() {
        if (m_backend)
            m_backend->ResetContent();
    }
    int AddString(std::string_view text) { return m_backend ? m_backend->AddString(text) : kError; }
    int DeleteString(int index) { return m_backend ? m_backend->DeleteString(index) : kError; }
    int GetCount() const { return m_backend ? m_backend->GetCount() : 0; }
    int GetText(int index, std::string& text) const {
        if (!m_backend) {
            text.clear();
            return kError;
        }
        return m_backend->GetText(index, text);
    }
    std::uintptr_t GetItemData(int index) const {
        return m_backend ? m_backend->GetItemData(index) : 0;
    }
    int SetItemData(int index, std::uintptr_t data) {
        return m_backend ? m_backend->SetItemData(index, data) : kError;
    }
    int GetCurSel() const { return m_backend ? m_backend->GetCurSel() : kError; }
    int SetCurSel(int index) { return m_backend ? m_backend->SetCurSel(index) : kError; }
    int GetSelCount() const { return m_backend ? m_backend->GetSelCount() : 0; }
    int GetSelItems(int max, int* indexes) const {
        return m_backend ? m_backend->GetSelItems(max, indexes) : kError;
    }
    int SetSel(int index, bool select = true) {
        return m_backend ? m_backend->SetSel(index, select) : kError;
    }
    int FindStringExact(int start, std::string_view text) const {
        return m_backend ? m_backend->FindStringExact(start, text) : kError;
    }
    // The index of an entry that names the same file as `path` (SamePath), or kError: the
    // duplicate test of a list of paths. FindStringExact finds the entries equal without
    // regard to case; of those, the one spelled as `path` is the answer.
    int FindPath(std::string_view path) const {
        const int first = FindStringExact(-1, path);
        std::string text;
        for (int i = first; i != kError;) {
            GetText(i, text);
            if (SamePath(text, path)) {
                return i;
            }
            i = FindStringExact(i, path);
            if (i <= first) {
                break;  // round the list and back: no entry is spelled so
            }
        }
        return kError;
    }
    void SetRedraw(bool redraw = true) {
        if (m_backend)
            m_backend->SetRedraw(redraw);
    }
    void SetHorizontalExtent(int pixels) {
        if (m_backend)
            m_backend->SetHorizontalExtent(pixels);
    }
    // LB_DIR: adds the entries of the directory listing; the index of the last one
    // added, or kError when none was.
    int Dir(unsigned attributes, const char* pattern) {
        return m_backend ? m_backend->Dir(attributes, pattern) : kError;
    }

  private:
    ListBoxBackend* m_backend = nullptr;
};
