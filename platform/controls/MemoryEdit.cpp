// SPDX-License-Identifier: MIT
#include "MemoryEdit.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

// Holds the text as one string with a selection in byte offsets, and finds lines through a list of
// line starts that the const lookups fill in on demand. A change to the text drops that list,
// except that an append extends a finished one, so a lookup after a change sees the new lines. The
// views that LineText returns point into the string and must not be kept across a change.
void MemoryEdit::SetWindowText(std::string_view text) {
    m_text.assign(text);
    m_selStart = m_selEnd = 0;
    StaleIndex();
}

void MemoryEdit::StaleIndex() {
    m_lineStarts.clear();
    m_indexed = false;
}

void MemoryEdit::IndexUpTo(std::size_t line) const {
    if (m_indexed) {
        return;
    }
    if (m_lineStarts.empty()) {
        m_lineStarts.push_back(0);
    }
    while (m_lineStarts.size() <= line) {
        const std::size_t at = m_text.find("\r\n", m_lineStarts.back());
        if (at == std::string::npos) {
            m_indexed = true;
            return;
        }
        m_lineStarts.push_back(at + 2);
    }
}

void MemoryEdit::IndexLines() const {
    // No list reaches this size, so the loop ends only when the text has no more CR LF.
    IndexUpTo(SIZE_MAX - 1);
}

int MemoryEdit::GetLineCount() const {
    // EM_GETLINECOUNT answers in an int: a text of more lines says the most it can.
    return static_cast<int>(std::min<std::size_t>(LineCount(), static_cast<std::size_t>(INT_MAX)));
}

std::size_t MemoryEdit::LineCount() const {
    IndexLines();
    return m_lineStarts.size();
}

std::size_t MemoryEdit::LineStart(std::size_t index) const {
    IndexLines();
    return index < m_lineStarts.size() ? m_lineStarts[index] : m_text.size();
}

std::string_view MemoryEdit::LineText(std::size_t index) const {
    // One line further than asked for, because a line's end is the next start less the 2 bytes of
    // CR LF.
    IndexUpTo(index + 1);
    if (index >= m_lineStarts.size()) {
        return {};
    }
    const std::size_t begin = m_lineStarts[index];
    const std::size_t end =
        index + 1 < m_lineStarts.size() ? m_lineStarts[index + 1] - 2 : m_text.size();
    return std::string_view(m_text).substr(begin, end - begin);
}

std::size_t MemoryEdit::LineOf(std::size_t offset) const {
    IndexLines();
    const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    return static_cast<std::size_t>(after - m_lineStarts.begin()) - 1;  // line 0 starts at 0
}

void MemoryEdit::Select(std::size_t from, std::size_t to) {
    m_selStart = std::min({from, to, m_text.size()});
    m_selEnd = std::min(std::max(from, to), m_text.size());
}

int MemoryEdit::GetLine(int index, char* buffer) const {
    if (index >= 0) {
        IndexUpTo(static_cast<std::size_t>(index) + 1);  // the lines up to it, not the rest
    }
    std::uint16_t capacity = 0;
    // The caller passes the capacity in the first bytes of the buffer, so it has to be read before
    // any text overwrites it. memcpy is used because a char buffer need not be aligned for a
    // uint16_t.
    std::memcpy(&capacity, buffer, sizeof capacity);
    if (index < 0 || static_cast<std::size_t>(index) >= m_lineStarts.size()) {
        if (capacity > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    const std::size_t begin = m_lineStarts[static_cast<std::size_t>(index)];
    const std::size_t end = static_cast<std::size_t>(index) + 1 < m_lineStarts.size()
                                ? m_lineStarts[static_cast<std::size_t>(index) + 1] - 2
                                : m_text.size();
    // A longer line is cut to the capacity. A line that fills the buffer exactly gets no
    // terminating zero, so the caller must go by the returned count.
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
    // Offsets are held within the text, and a reversed pair is swapped below: in 10 bytes, 8 and 3
    // select from 3 to 8, and 0 and -1 select everything.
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
    // If even the lower end is at the text's end, the selection is empty and there is nothing to
    // remove.
    if (from == m_text.size()) {
        m_text.append(text);  // appending at the end: the usual case
        // An unfinished index needs no work: its starts still hold, and IndexUpTo goes on from the
        // last of them into the new text.
        if (m_indexed) {
            // Extend the index instead of dropping it; a CR LF may straddle the old end.
            const std::size_t scanFrom = from > 0 ? from - 1 : 0;
            for (std::size_t at = m_text.find("\r\n", scanFrom); at != std::string::npos;
                 at = m_text.find("\r\n", at + 2)) {
                m_lineStarts.push_back(at + 2);
            }
        }
    } else {
        m_text.replace(from, to - from, text);
        StaleIndex();
    }
    m_selStart = m_selEnd = from + text.size();
}

void MemoryEdit::Copy() {
    if (m_clipboard != nullptr && m_selStart != m_selEnd) {
        m_clipboard->SetText(std::string_view(m_text).substr(m_selStart, m_selEnd - m_selStart));
    }
}
