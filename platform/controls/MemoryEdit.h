// SPDX-License-Identifier: MIT
// MemoryEdit: a multi-line edit control held in memory: the text, a selection and a caret.
// Lines are the text split at CR LF. A line index is kept and built lazily after a change, as
// far as the lines asked for, so that fetching every line of a long text stays linear. Appending at
// the end (the counting run's pattern) is cheap. Copy goes to a Clipboard, when one is given.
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

    // The lines counted and addressed by size_t, for a view of the text that may hold more
    // lines than an int counts (GetLineCount then says INT_MAX).
    std::size_t LineCount() const;
    // Line `index`'s first byte, and its text without CR LF (empty outside the text).
    std::size_t LineStart(std::size_t index) const;
    std::string_view LineText(std::size_t index) const;
    // The line that holds byte `offset` (the last line for an offset past the end).
    std::size_t LineOf(std::size_t offset) const;
    // Selects the bytes between `from` and `to`, in either order, within the text.
    void Select(std::size_t from, std::size_t to);

  private:
    // Indexes the lines up to line `line` (all of them for IndexLines); the index grows as
    // lines are asked for, so a look at the first line of a long text costs no more.
    void IndexUpTo(std::size_t line) const;
    void IndexLines() const;
    void StaleIndex();

    std::string m_text;
    std::size_t m_selStart = 0;
    std::size_t m_selEnd = 0;  // the caret
    int m_scrollCount = 0;
    Clipboard* m_clipboard;
    mutable std::vector<std::size_t> m_lineStarts;  // the lines found so far
    mutable bool m_indexed = false;                 // every line is in m_lineStarts
};
