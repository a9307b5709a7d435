// SPDX-License-Identifier: MIT
#include "Win32DialogHost.h"

#include <cstdint>
#include <vector>

#include "backends/win32/Win32DialogColors.h"
#include "backends/win32/Win32DialogTemplate.h"
#include "backends/win32/Win32Resources.h"
#include "platform/framework/MessageBox.h"
#include "resources/DialogTemplate.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

namespace {

// Shows a dialog template as a modal box. RunModal looks the template up, builds its in-memory
// form and runs it with ModalProc as the dialog procedure. The colours travel as the creation
// parameter, are kept in the window's DWLP_USER slot and are read back for each colour message.
INT_PTR CALLBACK ModalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
            for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                    SendMessageA(child, STM_SETICON, reinterpret_cast<WPARAM>(ApplicationIcon()),
                                 0);
                }
            }
            return TRUE;  // the focus to the first tab stop, the OK button
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == IDOK || id == IDCANCEL) {
                EndDialog(hwnd, id);
            }
            return TRUE;
        }
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // The slot is zero until WM_INITDIALOG has filled it, so a colour message that comes
            // earlier gets the default answer.
            const auto* colors =
                reinterpret_cast<const Win32DialogColors*>(GetWindowLongPtrA(hwnd, DWLP_USER));
            // Colour messages are an exception among dialog messages: the brush is the procedure's
            // own return value, not set through DWLP_MSGRESULT.
            return colors != nullptr ? colors->Answer(message, reinterpret_cast<HDC>(wParam),
                                                      reinterpret_cast<HWND>(lParam))
                                     : FALSE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

int Win32DialogHost::RunModal(unsigned templateId) {
    const DialogTemplate* dialog = FindDialogTemplate(templateId);
    if (dialog == nullptr) {
        return IDCANCEL;
    }
    const std::vector<std::uint16_t> data = BuildDialogTemplate(*dialog);
    const INT_PTR result = DialogBoxIndirectParamA(
        GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(data.data()), m_owner,
        ModalProc, reinterpret_cast<LPARAM>(&m_colors));
    // A result of 0 or -1 means that the box could not be made; the caller sees that as a cancel,
    // as it does an unknown template.
    return result <= 0 ? IDCANCEL : static_cast<int>(result);
}
