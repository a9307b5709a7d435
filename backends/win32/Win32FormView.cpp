// SPDX-License-Identifier: MIT
#include "Win32FormView.h"

#include <vector>

#include "backends/win32/Win32DialogColors.h"
#include "backends/win32/Win32DialogTemplate.h"
#include "resources/DialogTemplate.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

namespace {

// Turns a dialog template into a live child window and routes its messages. The constructor passes
// its own pointer through CreateDialogIndirectParamA, FormProc stores it at WM_INITDIALOG, and
// later messages reach OnMessage through it; until then they are answered FALSE. The constructor
// also fills three maps by control id, which the Find methods and FlushEdits read. Control
// notifications leave through m_notify, while m_lastFocus links SaveFocus with RestoreFocus.
INT_PTR CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        return FALSE;  // the focus is set when the frame shows
    }
    auto* view = reinterpret_cast<Win32FormView*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    return view != nullptr ? view->OnMessage(message, wParam, lParam) : FALSE;
}

}  // namespace

Win32FormView::Win32FormView(const DialogTemplate& form, HWND parent,
                             const Win32DialogColors& colors, Notify notify)
    : m_colors(colors), m_notify(std::move(notify)) {
    const std::vector<std::uint16_t> data = BuildDialogTemplate(form);
    m_hwnd = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                        reinterpret_cast<LPCDLGTEMPLATEA>(data.data()), parent,
                                        FormProc, reinterpret_cast<LPARAM>(this));
    if (m_hwnd == nullptr) {
        // The maps stay empty and the size stays 0, so every Find method then answers nullptr and
        // Control does too.
        return;
    }
    RECT r{};
    GetWindowRect(m_hwnd, &r);
    m_width = r.right - r.left;
    m_height = r.bottom - r.top;
    for (const DialogControl& c : form.controls) {
        HWND control = GetDlgItem(m_hwnd, c.id);
        // An id of -1 does not single out one control, so it gets no backend, and neither does a
        // control the dialog did not create.
        if (control == nullptr || c.id == -1) {
            continue;
        }
        switch (c.kind) {
            case ControlKind::ListBox:
                m_lists[c.id] = std::make_unique<Win32ListBox>(control);
                break;
            case ControlKind::ComboBox:
                m_combos[c.id] = std::make_unique<Win32ComboBox>(control);
                break;
            case ControlKind::EditBox:
                m_edits[c.id] = std::make_unique<Win32Edit>(control);
                break;
            default:
                break;
        }
    }
    ShowWindow(m_hwnd, SW_SHOW);
}

// As a child window the dialog may already have gone with its parent, hence IsWindow. The stored
// pointer is cleared first, so messages sent during the destruction no longer reach a
// half-destroyed object.
Win32FormView::~Win32FormView() {
    if (m_hwnd != nullptr && IsWindow(m_hwnd)) {
        SetWindowLongPtrA(m_hwnd, DWLP_USER, 0);
        DestroyWindow(m_hwnd);
    }
}

ListBoxBackend* Win32FormView::FindListBox(int id) {
    const auto it = m_lists.find(id);
    return it != m_lists.end() ? it->second.get() : nullptr;
}

ComboBoxBackend* Win32FormView::FindComboBox(int id) {
    const auto it = m_combos.find(id);
    return it != m_combos.end() ? it->second.get() : nullptr;
}

EditBackend* Win32FormView::FindEdit(int id) {
    const auto it = m_edits.find(id);
    return it != m_edits.end() ? it->second.get() : nullptr;
}

HWND Win32FormView::Control(int id) const {
    return m_hwnd != nullptr ? GetDlgItem(m_hwnd, id) : nullptr;
}

void Win32FormView::FlushEdits() {
    for (auto& [id, edit] : m_edits) {
        edit->Flush();
    }
}

void Win32FormView::FocusFirstTabStop() {
    if (m_hwnd == nullptr) {
        return;
    }
    // A null starting control makes the search begin at the dialog's edge, which gives the first
    // tab stop. Without one, the focus and m_lastFocus stay as they were.
    if (HWND first = GetNextDlgTabItem(m_hwnd, nullptr, FALSE)) {
        SetFocus(first);
        m_lastFocus = first;
    }
}

void Win32FormView::SaveFocus() {
    HWND focus = GetFocus();
    // A focus outside the form, or none at all, leaves the earlier remembered control in place.
    if (focus != nullptr && m_hwnd != nullptr && IsChild(m_hwnd, focus)) {
        m_lastFocus = focus;
    }
}

// A remembered window that no longer exists is passed over and the form starts again at its first
// tab stop.
void Win32FormView::RestoreFocus() {
    if (m_lastFocus != nullptr && IsWindow(m_lastFocus)) {
        SetFocus(m_lastFocus);
    } else {
        FocusFirstTabStop();
    }
}

std::intptr_t Win32FormView::OnMessage(unsigned message, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
    switch (message) {
        case WM_COMMAND: {
            const unsigned code = HIWORD(wParam);
            const unsigned id = LOWORD(wParam);
            // A nonzero lParam is the sending control's handle. The dialog navigation's IDOK
            // arrives without one, and so takes the second branch.
            if (lParam != 0 && m_notify) {
                m_notify(id, code);
            } else if (id == IDOK && m_notify) {
                // Return with the focus in a list: the dialog navigation asks for the default
                // button, which the form has none of; the list acts as on a double-click.
                HWND focus = GetFocus();
                char name[16] = {};
                // The handle must be a list inside this form that carries LBS_NOTIFY, as a list
                // without that style would not report a double-click either.
                if (focus != nullptr && IsChild(m_hwnd, focus) &&
                    GetClassNameA(focus, name, sizeof name) > 0 &&
                    lstrcmpiA(name, "ListBox") == 0 &&
                    (GetWindowLongA(focus, GWL_STYLE) & LBS_NOTIFY) != 0) {
                    m_notify(static_cast<unsigned>(GetDlgCtrlID(focus)), LBN_DBLCLK);
                }
            }
            return TRUE;
        }
        // For these messages a dialog procedure returns the brush itself as its result, not TRUE
        // with a separate message result.
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return m_colors.Answer(message, reinterpret_cast<HDC>(wParam),
                                   reinterpret_cast<HWND>(lParam));
        default:
            return FALSE;
    }
}
