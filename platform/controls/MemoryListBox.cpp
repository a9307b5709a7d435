// SPDX-License-Identifier: MIT
#include "MemoryListBox.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/NoCase.h"

std::size_t MemoryListBox::NoCaseHash::operator()(std::string_view text) const noexcept {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the folded bytes
    for (char c : text) {
        hash = (hash ^ static_cast<unsigned char>(FoldChar(c))) * 1099511628211ull;
    }
    if constexpr (sizeof(std::size_t) < sizeof hash) {
        hash ^= hash >> 32;  // a 32-bit build keeps the high half's bits too
    }
    return static_cast<std::size_t>(hash);
}

bool MemoryListBox::NoCaseEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    return EqualNoCase(a, b);
}

void MemoryListBox::ResetContent() {
    m_items.clear();
    m_occurrences.clear();
    m_firstsStale = false;
    m_caret = kError;
}

int MemoryListBox::AddString(std::string_view text) {
    std::size_t at = m_items.size();
    if (m_style.sorted && !m_items.empty() && EntryLess(text, m_items.back().text)) {
        // Entries that sort equal keep their order of arrival: the new one goes after them.
        // (A text that sorts after the last entry, as a sorted listing gives them, is
        // appended without a search.)
        const auto it = std::upper_bound(
            m_items.begin(), m_items.end(), text,
            [](std::string_view t, const Item& item) { return EntryLess(t, item.text); });
        at = static_cast<std::size_t>(it - m_items.begin());
    }
    if (at < m_items.size()) {
        m_firstsStale = true;  // the entries behind move down one
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), Item{std::string(text)});
    const auto it = m_occurrences.find(text);
    if (it == m_occurrences.end()) {
        m_occurrences.emplace(std::string(text), Occurrences{1, static_cast<int>(at)});
    } else {
        ++it->second.count;  // an entry added at the end is not the first of its text
    }
    if (m_caret >= static_cast<int>(at)) {
        ++m_caret;
    }
    return static_cast<int>(at);
}

void MemoryListBox::Forget(int index) {
    const auto it = m_occurrences.find(m_items[static_cast<std::size_t>(index)].text);
    if (it != m_occurrences.end() && --it->second.count == 0) {
        m_occurrences.erase(it);
    }
    // The last entry is never the first of a text that stays; any other moves the entries
    // behind it up one.
    if (index != GetCount() - 1) {
        m_firstsStale = true;
    }
}

void MemoryListBox::RebuildFirsts() const {
    for (auto& [text, occurrences] : m_occurrences) {
        occurrences.first = -1;
    }
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        Occurrences& occurrences = m_occurrences.find(m_items[i].text)->second;
        if (occurrences.first < 0) {
            occurrences.first = static_cast<int>(i);
        }
    }
    m_firstsStale = false;
}

int MemoryListBox::DeleteString(int index) {
    if (!Valid(index)) {
        return kError;
    }
    Forget(index);
    m_items.erase(m_items.begin() + index);
    if (m_caret == index) {
        m_caret = kError;
    } else if (m_caret > index) {
        --m_caret;
    }
    return GetCount();
}

int MemoryListBox::GetText(int index, std::string& text) const {
    if (!Valid(index)) {
        text.clear();
        return kError;
    }
    text = m_items[static_cast<std::size_t>(index)].text;
    return static_cast<int>(text.size());
}

std::uintptr_t MemoryListBox::GetItemData(int index) const {
    return Valid(index) ? m_items[static_cast<std::size_t>(index)].data : 0;
}

int MemoryListBox::SetItemData(int index, std::uintptr_t data) {
    if (!Valid(index)) {
        return kError;
    }
    m_items[static_cast<std::size_t>(index)].data = data;
    return 0;
}

int MemoryListBox::GetCurSel() const {
    // In an extended-selection list this is the entry with the caret.
    return m_caret;
}

int MemoryListBox::SetCurSel(int index) {
    if (m_style.extendedSelection) {
        return kError;
    }
    for (Item& item : m_items) {
        item.selected = false;
    }
    if (!Valid(index)) {
        m_caret = kError;
        return kError;
    }
    m_items[static_cast<std::size_t>(index)].selected = true;
    m_caret = index;
    return index;
}

int MemoryListBox::GetSelCount() const {
    if (!m_style.extendedSelection) {
        return kError;
    }
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(),
                                          [](const Item& item) { return item.selected; }));
}

int MemoryListBox::GetSelItems(int max, int* indexes) const {
    if (!m_style.extendedSelection) {
        return kError;
    }
    int written = 0;
    for (int i = 0; i < GetCount() && written < max; ++i) {
        if (m_items[static_cast<std::size_t>(i)].selected) {
            indexes[written++] = i;
        }
    }
    return written;
}

int MemoryListBox::SetSel(int index, bool select) {
    if (!m_style.extendedSelection) {
        return kError;
    }
    if (index == -1) {
        for (Item& item : m_items) {
            item.selected = select;
        }
        return 0;
    }
    if (!Valid(index)) {
        return kError;
    }
    m_items[static_cast<std::size_t>(index)].selected = select;
    m_caret = index;
    return 0;
}

int MemoryListBox::FindStringExact(int start, std::string_view text) const {
    const auto it = m_occurrences.find(text);
    if (it == m_occurrences.end()) {
        return kError;
    }
    if (m_firstsStale) {
        RebuildFirsts();
    }
    const int first = it->second.first;
    const int count = GetCount();
    if (start < 0 || start >= count || first > start || it->second.count == 1) {
        // The search from the top, the lowest match after start, or the only match there is.
        return first;
    }
    // After start up to the end; wrapping round, the lowest match is the answer.
    for (int i = start + 1; i < count; ++i) {
        if (EqualNoCase(m_items[static_cast<std::size_t>(i)].text, text)) {
            return i;
        }
    }
    return first;
}

void MemoryListBox::SetRedraw(bool redraw) {
    if (!redraw) {
        ++m_redrawOffCount;
    }
    m_redraw = redraw;
}

std::vector<std::string> MemoryListBox::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(m_items.size());
    for (const Item& item : m_items) {
        texts.push_back(item.text);
    }
    return texts;
}
