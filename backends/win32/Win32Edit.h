// SPDX-License-Identifier: MIT
// Win32Edit: the edit backend over a system multi-line edit control. Appends at the end of
// the text (the counting run's way of writing the report, thousands of pieces a run) are
// gathered and handed to the control in one EM_REPLACESEL when anything else is asked of it
// or when the command ends (Flush), so that a run stays linear in the report's length; every
// other operation is one message. The text has no length limit but the system's.
#pragma once

#include <string>

#include "backends/win32/Win32Handles.h"
#include "platform/controls/ControlBackends.h"

class Win32Edit : public EditBackend {
  public:
    explicit Win32Edit(HWND hwnd);

    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override;
    int GetLineCount() const override;
    int GetLine(int index, char* buffer) const override;
    void SetSel(int start, int end, bool noScroll) override;
    void ScrollCaret() override;
    void ReplaceSel(std::string_view text, bool canUndo) override;
    void Copy() override;

    // Hands the gathered appends to the control (and scrolls the caret into view when that
    // was asked for meanwhile).
    void Flush() const;
    HWND hwnd() const { return m_hwnd; }

  private:
    HWND m_hwnd;
    // Whether the caret stands at the end of the text with nothing selected, as far as this
    // backend has seen; only then do appends wait in m_pending.
    bool m_caretAtEnd = true;
    mutable std::string m_pending;
    mutable bool m_scrollPending = false;
};
