// SPDX-License-Identifier: MIT
// The operations a control backend offers to the control handles: the list box, combo box
// and edit control messages that the program sends, one virtual function each. A backend is
// a window-system adapter in the desktop program (over an in-memory model on Qt, over the
// native control on Windows) and an in-memory control (MemoryListBox.h, MemoryComboBox.h,
// MemoryEdit.h) in tests and where kelmora-count reads a project. Return values follow the
// messages: an index, a count, or kError for a failed call. The directory listing into a
// list or a combo box (Dir) adds the project's own listing (DirectoryListing.h) entry by
// entry unless a backend has the window system's own (LB_DIR, CB_DIR).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kError = -1;  // LB_ERR and CB_ERR

class ListBoxBackend {
  public:
    virtual ~ListBoxBackend() = default;
    virtual void ResetContent() = 0;
    // A sorted list puts the text in its place; an unsorted one appends it. The new index.
    virtual int AddString(std::string_view text) = 0;
    // The number of entries left, or kError for an index out of range.
    virtual int DeleteString(int index) = 0;
    virtual int GetCount() const = 0;
    // The entry's text into `text`; its length, or kError (and an empty text).
    virtual int GetText(int index, std::string& text) const = 0;
    virtual std::uintptr_t GetItemData(int index) const = 0;
    virtual int SetItemData(int index, std::uintptr_t data) = 0;
    // The focused entry in a single-selection list; kError when none.
    virtual int GetCurSel() const = 0;
    virtual int SetCurSel(int index) = 0;
    // Extended selection.
    virtual int GetSelCount() const = 0;
    // Up to `max` selected indexes in ascending order into `indexes`; the number written.
    virtual int GetSelItems(int max, int* indexes) const = 0;
    virtual int SetSel(int index, bool select) = 0;
    // The first entry after `start` (from the top when -1, wrapping round) equal to `text`
    // without regard to case; kError when there is none.
    virtual int FindStringExact(int start, std::string_view text) const = 0;
    virtual void SetRedraw(bool redraw) = 0;
    virtual void SetHorizontalExtent(int pixels) = 0;
    // LB_DIR: adds the listing's entries for `attributes` and `pattern`; the index of the
    // last one added, or kError when none was.
    virtual int Dir(unsigned attributes, const char* pattern);
};

class ComboBoxBackend {
  public:
    virtual ~ComboBoxBackend() = default;
    virtual void ResetContent() = 0;
    virtual int AddString(std::string_view text) = 0;
    virtual int DeleteString(int index) = 0;
    virtual int GetCount() const = 0;
    virtual int GetLBText(int index, std::string& text) const = 0;
    virtual std::uintptr_t GetItemData(int index) const = 0;
    virtual int SetItemData(int index, std::uintptr_t data) = 0;
    virtual int GetCurSel() const = 0;
    // Selecting -1 (or an index out of range) leaves no selection; returns kError then.
    virtual int SetCurSel(int index) = 0;
    // The first entry after `start` whose text begins with `prefix` without regard to case.
    virtual int FindString(int start, std::string_view prefix) const = 0;
    // CB_DIR, as ListBoxBackend::Dir.
    virtual int Dir(unsigned attributes, const char* pattern);
};

class EditBackend {
  public:
    virtual ~EditBackend() = default;
    virtual void SetWindowText(std::string_view text) = 0;
    virtual std::string GetWindowText() const = 0;
    // Lines are the text split at CR LF; an empty box has one line.
    virtual int GetLineCount() const = 0;
    // EM_GETLINE: copies at most the capacity held in the buffer's first 16-bit word, without
    // CR LF. When fewer characters than the capacity were copied a NUL follows them, so the
    // capacity word never shows through a short line. The number of characters copied.
    virtual int GetLine(int index, char* buffer) const = 0;
    // EM_SETSEL: start -1 removes the selection and leaves the caret; end -1 means the end.
    virtual void SetSel(int start, int end, bool noScroll) = 0;
    virtual void ScrollCaret() = 0;
    // EM_REPLACESEL: the text replaces the selection (or goes in at the caret); the caret
    // ends after it.
    virtual void ReplaceSel(std::string_view text, bool canUndo) = 0;
    // WM_COPY: the selection to the clipboard.
    virtual void Copy() = 0;
};
