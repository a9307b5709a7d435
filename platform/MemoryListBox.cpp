/*
 * Keeps a list box's entries in memory, with optional sorting and extended selection. The items
 * hold text, data and selection in box order, m_folded counts the entries sharing each case-folded
 * text, and m_caret is an index into the items or kError. Adding, deleting and resetting must
 * change all three together, or searches and the current selection go wrong.
 */
#include "MemoryListBox.h"

#include <algorithm>

#include "platform/NoCase.h"

void MemoryListBox::ResetContent() {
    m_items.clear();
    m_folded.clear();
    m_caret = kError;
}

int MemoryListBox::AddString(std::string_view text) {
    std::size_t at = m_items.size();
    if (m_style.sorted) {
        // Entries that sort equal keep their order of arrival: the new one goes after them.
        const auto it = std::upper_bound(
            m_items.begin(), m_items.end(), text,
            [](std::string_view t, const Item& item) { return NameLess(t, item.text); });
        at = static_cast<std::size_t>(it - m_items.begin());
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), Item{std::string(text)});
    ++m_folded[FoldCase(text)];
    // An entry inserted at or before the caret pushes the caret's entry down: with the caret at 2,
    // adding at 2 moves it to 3.
    if (m_caret >= static_cast<int>(at)) {
        ++m_caret;
    }
    return static_cast<int>(at);
}

// Erases the key when its count reaches zero, because FindStringExact takes a missing key as proof
// of no match. With A.c and a.C both listed, deleting one leaves a count of 1 and the other can
// still be found.
void MemoryListBox::Forget(const std::string& text) {
    const auto it = m_folded.find(FoldCase(text));
    if (it != m_folded.end() && --it->second == 0) {
        m_folded.erase(it);
    }
}

int MemoryListBox::DeleteString(int index) {
    if (!Valid(index)) {
        return kError;
    }
    // Must come before the erase, since it reads the text of the entry about to go.
    Forget(m_items[static_cast<std::size_t>(index)].text);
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
    // The old selection is cleared before the index is checked, so an invalid index deselects
    // everything and still returns kError.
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
    // Indexes come out in ascending order and stop at max, so the caller's array needs room for
    // max values at most.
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
    // Index -1 sets or clears every entry and leaves the caret where it was.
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
    if (m_folded.find(FoldCase(text)) == m_folded.end()) {
        return kError;
    }
    const int count = GetCount();
    // The search begins after start and wraps, so start itself is tried last: with 4 entries and
    // start 2 the order is 3, 0, 1, 2. An empty list never enters the loop, so the remainder by
    // count cannot divide by zero.
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        if (EqualNoCase(m_items[static_cast<std::size_t>(i)].text, text)) {
            return i;
        }
    }
    return kError;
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
