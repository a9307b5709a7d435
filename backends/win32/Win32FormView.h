// SPDX-License-Identifier: MIT
// Win32FormView: a form view's window: a child dialog of the frame made from the view's
// dialog template (in memory, the template's styles, "MS Sans Serif" 8 points), with a
// backend for each list box, combo box and edit control of it. It is the view's ControlSite
// and passes the controls' notifications on by number. Tab and the arrow keys move through
// it as through any dialog once the message loop gives it IsDialogMessage.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "backends/win32/Win32ComboBox.h"
#include "backends/win32/Win32Edit.h"
#include "backends/win32/Win32Handles.h"
#include "backends/win32/Win32ListBox.h"
#include "platform/framework/DataExchange.h"

struct DialogTemplate;
class Win32DialogColors;

class Win32FormView : public ControlSite {
  public:
    using Notify = std::function<void(unsigned id, unsigned code)>;

    // Creates the dialog as a child of `parent`; hwnd() is nullptr when that failed.
    Win32FormView(const DialogTemplate& form, HWND parent, const Win32DialogColors& colors,
                  Notify notify);
    ~Win32FormView() override;
    Win32FormView(const Win32FormView&) = delete;
    Win32FormView& operator=(const Win32FormView&) = delete;

    ListBoxBackend* FindListBox(int id) override;
    ComboBoxBackend* FindComboBox(int id) override;
    EditBackend* FindEdit(int id) override;

    HWND hwnd() const { return m_hwnd; }
    HWND Control(int id) const;
    // The form's size in pixels.
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Hands every edit control its gathered appends (after each command).
    void FlushEdits();
    // The keyboard focus to the first tab stop of the form.
    void FocusFirstTabStop();
    // The control that had the focus when the frame was left gets it back.
    void SaveFocus();
    void RestoreFocus();

    // The dialog procedure's work.
    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

  private:
    HWND m_hwnd = nullptr;
    HWND m_lastFocus = nullptr;
    const Win32DialogColors& m_colors;
    Notify m_notify;
    int m_width = 0;
    int m_height = 0;
    std::map<int, std::unique_ptr<Win32ListBox>> m_lists;
    std::map<int, std::unique_ptr<Win32ComboBox>> m_combos;
    std::map<int, std::unique_ptr<Win32Edit>> m_edits;
};
