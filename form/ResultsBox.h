// SPDX-License-Identifier: MIT
// The counting run's view of the form: the Selected Files list as its ordered entries, and the
// Results box as the sink it appends the report to (AppendResult). The run itself is the
// engine's.
#pragma once

#include <string>

#include "engine/CountingRun.h"
#include "engine/Edition.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"

// Whether the Copy command's selections pass the edit control's no-scroll flag (the 16-bit
// edition's does; the 32-bit selection never scrolls of itself).
inline constexpr bool kCopyNoScroll = edition::kSelectionScrolls;

// Appends `text` at the insertion point of the Results box, where the caret stands after the
// box was emptied and each earlier append.
void AppendResult(CEdit& box, const char* text);

class SelectedFilesEntries : public EntryList {
  public:
    explicit SelectedFilesEntries(const CListBox& list) : m_list(list) {}
    int GetCount() const override { return m_list.GetCount(); }
    std::string GetEntry(int index) const override {
        std::string text;
        m_list.GetText(index, text);
        return text;
    }

  private:
    const CListBox& m_list;
};

class ResultsBoxSink : public ResultSink {
  public:
    explicit ResultsBoxSink(CEdit& box) : m_box(box) {}
    void SetText(const char* text) override { m_box.SetWindowText(text); }
    void Append(const char* text) override { AppendResult(m_box, text); }

  private:
    CEdit& m_box;
};
