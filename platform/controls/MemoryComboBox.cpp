// SPDX-License-Identifier: MIT
#include "MemoryComboBox.h"

#include <algorithm>

#include "platform/text/NoCase.h"

// Keeps the entries in one vector, where an entry's position is its index, beside the index of the
// current entry or kError for none. AddString and DeleteString shift that index so that it stays
// on the same entry. Lookups by index go through Valid first, so an index out of range gives an
// error value or 0.
void MemoryComboBox::ResetContent() {
    m_items.clear();
    m_selection = kError;
}

int MemoryComboBox::AddString(std::string_view text) {
    std::size_t at = m_items.size();
    if (m_sorted) {
        // The search needs m_items in EntryLess order, which holds because a sorted list gets its
        // entries only here. upper_bound puts a new text after those that sort equal to it.
        const auto it = std::upper_bound(
            m_items.begin(), m_items.end(), text,
            [](std::string_view t, const Item& item) { return EntryLess(t, item.text); });
        at = static_cast<std::size_t>(it - m_items.begin());
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), Item{std::string(text)});
    // With entry 2 current, inserting at 1 or 2 makes it 3. kError must be negative, or an
    // insertion would move "no selection" too.
    if (m_selection >= static_cast<int>(at)) {
        ++m_selection;
    }
    return static_cast<int>(at);
}

int MemoryComboBox::DeleteString(int index) {
    if (!Valid(index)) {
        return kError;
    }
    m_items.erase(m_items.begin() + index);
    if (m_selection == index) {
        m_selection = kError;
    } else if (m_selection > index) {
        --m_selection;
    }
    return GetCount();
}

int MemoryComboBox::GetLBText(int index, std::string& text) const {
    if (!Valid(index)) {
        text.clear();
        return kError;
    }
    text = m_items[static_cast<std::size_t>(index)].text;
    return static_cast<int>(text.size());
}

std::uintptr_t MemoryComboBox::GetItemData(int index) const {
    return Valid(index) ? m_items[static_cast<std::size_t>(index)].data : 0;
}

int MemoryComboBox::SetItemData(int index, std::uintptr_t data) {
    if (!Valid(index)) {
        return kError;
    }
    m_items[static_cast<std::size_t>(index)].data = data;
    return 0;
}

int MemoryComboBox::SetCurSel(int index) {
    m_selection = Valid(index) ? index : kError;
    return m_selection;
}

int MemoryComboBox::FindString(int start, std::string_view prefix) const {
    const int count = GetCount();
    // The entry after start is looked at first and start itself last. With 3 entries and start 2,
    // first is 3 and the modulo visits 0, 1, 2.
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        const std::string& text = m_items[static_cast<std::size_t>(i)].text;
        if (text.size() >= prefix.size() &&
            EqualNoCase(std::string_view(text).substr(0, prefix.size()), prefix)) {
            return i;
        }
    }
    return kError;
}

std::vector<std::string> MemoryComboBox::Texts() const {
    std::vector<std::string> texts;
    for (const Item& item : m_items) {
        texts.push_back(item.text);
    }
    return texts;
}
