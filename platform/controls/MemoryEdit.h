// SPDX-License-Identifier: MIT
// MemoryEdit: a multi-line edit control held in memory: the text, a selection and a caret.
// Lines are the text split at CR LF. A line index is kept and rebuilt lazily after a change,
// so that fetching every line of a long text stays linear. Appending at the end (the
// counting run's pattern) is cheap. Copy goes to a Clipboard, when one is given.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/controls/Clipboard.h"
#include "platform/controls/ControlBackends.h"

class MemoryEdit : public EditBackend {
  public:
    explicit MemoryEdit(Clipboard* clipboard = nullptr) : m_clipboard(clipboard) {}

    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override { return m_text; }
    int GetLineCount() const override;
    int GetLine(int index, char* buffer) const override;
    void SetSel(int start, int end, bool noScroll) override;
    void ScrollCaret() override { ++m_scrollCount; }
    void ReplaceSel(std::string_view text, bool canUndo) override;
    void Copy() override;

    const std::string& text() const { return m_text; }
    std::size_t selectionStart() const { return m_selStart; }
    std::size_t selectionEnd() const { return m_selEnd; }
    int scrollCount() const { return m_scrollCount; }

  private:
    void IndexLines() const;

    std::string m_text;
    std::size_t m_selStart = 0;
    std::size_t m_selEnd = 0;  // the caret
    int m_scrollCount = 0;
    Clipboard* m_clipboard;
    mutable std::vector<std::size_t> m_lineStarts;  // empty while stale
};
