// SPDX-License-Identifier: MIT
#include "MemoryEdit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

void MemoryEdit::SetWindowText(std::string_view text) {
    m_text.assign(text);
    m_selStart = m_selEnd = 0;
    m_lineStarts.clear();
}

void MemoryEdit::IndexLines() const {
    if (!m_lineStarts.empty()) {
        return;
    }
    m_lineStarts.push_back(0);
    for (std::size_t at = m_text.find("\r\n"); at != std::string::npos;
         at = m_text.find("\r\n", at + 2)) {
        m_lineStarts.push_back(at + 2);
    }
}

int MemoryEdit::GetLineCount() const {
    IndexLines();
    return static_cast<int>(m_lineStarts.size());
}

int MemoryEdit::GetLine(int index, char* buffer) const {
    IndexLines();
    std::uint16_t capacity = 0;
    std::memcpy(&capacity, buffer, sizeof capacity);
    if (index < 0 || index >= static_cast<int>(m_lineStarts.size())) {
        if (capacity > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    const std::size_t begin = m_lineStarts[static_cast<std::size_t>(index)];
    const std::size_t end = static_cast<std::size_t>(index) + 1 < m_lineStarts.size()
                                ? m_lineStarts[static_cast<std::size_t>(index) + 1] - 2
                                : m_text.size();
    const std::size_t n = std::min<std::size_t>(end - begin, capacity);
    std::memcpy(buffer, m_text.data() + begin, n);
    if (n < capacity) {
        buffer[n] = '\0';  // the capacity word must not show through a line of 0 or 1 characters
    }
    return static_cast<int>(n);
}

void MemoryEdit::SetSel(int start, int end, bool /*noScroll*/) {
    if (start == -1) {
        m_selStart = m_selEnd;  // no selection; the caret stays
        return;
    }
    const std::size_t size = m_text.size();
    m_selStart = std::min<std::size_t>(static_cast<std::size_t>(std::max(start, 0)), size);
    m_selEnd =
        end == -1 ? size : std::min<std::size_t>(static_cast<std::size_t>(std::max(end, 0)), size);
    if (m_selStart > m_selEnd) {
        std::swap(m_selStart, m_selEnd);
    }
}

void MemoryEdit::ReplaceSel(std::string_view text, bool /*canUndo*/) {
    const std::size_t from = std::min(m_selStart, m_selEnd);
    const std::size_t to = std::max(m_selStart, m_selEnd);
    if (from == m_text.size()) {
        m_text.append(text);  // appending at the end: the usual case
        if (!m_lineStarts.empty()) {
            // Extend the index instead of dropping it; a CR LF may straddle the old end.
            const std::size_t scanFrom = from > 0 ? from - 1 : 0;
            for (std::size_t at = m_text.find("\r\n", scanFrom); at != std::string::npos;
                 at = m_text.find("\r\n", at + 2)) {
                m_lineStarts.push_back(at + 2);
            }
        }
    } else {
        m_text.replace(from, to - from, text);
        m_lineStarts.clear();
    }
    m_selStart = m_selEnd = from + text.size();
}

void MemoryEdit::Copy() {
    if (m_clipboard != nullptr && m_selStart != m_selEnd) {
        m_clipboard->SetText(std::string_view(m_text).substr(m_selStart, m_selEnd - m_selStart));
    }
}
