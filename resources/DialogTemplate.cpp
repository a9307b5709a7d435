#include "resources/DialogTemplate.h"

#include <array>

#include "platform/framework/MessageBox.h"
#include "resources/ResourceIds.h"

namespace {

using namespace style;

constexpr Bits kChild = WS_CHILD | WS_VISIBLE;
constexpr Bits kListBox = kChild | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY;
constexpr Bits kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr Bits kLabel = kChild | WS_GROUP | SS_LEFT;

constexpr std::array<DialogControl, 15> kFormControls{{
    {ControlKind::ComboBox, IDC_DRIVES, "", 5, 12, 132, 71,
     kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT},
    {ControlKind::ListBox, IDC_DIRECTORIES, "", 5, 38, 132, 42,
     kListBox | LBS_SORT | LBS_NOINTEGRALHEIGHT},
    {ControlKind::ComboBox, IDC_FILTERS, "", 6, 94, 132, 67,
     kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST},
    {ControlKind::ListBox, IDC_AVAILABLE_FILES, "", 5, 120, 132, 55,
     kListBox | LBS_SORT | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL},
    {ControlKind::ListBox, IDC_SELECTED_FILES, "", 5, 189, 132, 54,
     kListBox | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL},
    {ControlKind::PushButton, IDC_ADD_FILES, "Add Files", 146, 229, 59, 14, kButton},
    {ControlKind::PushButton, IDC_REMOVE_FILES, "Remove Files", 218, 229, 59, 14, kButton},
    {ControlKind::PushButton, IDC_GO, "Go", 290, 229, 59, 14, kButton},
    {ControlKind::Label, IDC_STATIC, "Drives:", 5, 1, 132, 8, kLabel},
    {ControlKind::Label, IDC_STATIC, "Directories:", 5, 27, 132, 8, kLabel},
    {ControlKind::Label, IDC_STATIC, "Filters:", 5, 83, 132, 8, kLabel},
    {ControlKind::Label, IDC_STATIC, "Available Files:", 5, 109, 132, 8, kLabel},
    {ControlKind::Label, IDC_STATIC, "Selected Files:", 6, 178, 132, 8, kLabel},
    {ControlKind::Label, IDC_STATIC, "Results:", 145, 1, 95, 8, kLabel},
    {ControlKind::EditBox, IDC_RESULTS, "", 147, 12, 289, 209,
     kChild | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_LEFT | ES_MULTILINE |
         ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY},
}};

constexpr std::array<DialogControl, 3> kAboutControls{{
    {ControlKind::Icon, IDC_STATIC, "", 11, 10, 20, 20, kChild | SS_ICON, IDR_MAINFRAME},
    {ControlKind::Label, IDC_STATIC, "Kelmora Application Version 1.0", 40, 10, 119, 8,
     kChild | WS_GROUP | SS_LEFT},
    {ControlKind::PushButton, IDOK, "OK", 176, 9, 32, 14,
     kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
}};

const DialogTemplate kForm{
    IDD_KELMORA_FORM, WS_CHILD | DS_SETFONT, "", 0, 0, 463, 255, "MS Sans Serif", 8, kFormControls};

// The About box is 55 units high: room for the icon and the button with a margin below.
const DialogTemplate kAbout{IDD_ABOUTBOX,
                            DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
                            "About Kelmora",
                            34,
                            22,
                            217,
                            55,
                            "MS Sans Serif",
                            8,
                            kAboutControls};

}  // namespace

const DialogControl* DialogTemplate::FindControl(int controlId) const {
    for (const DialogControl& control : controls) {
        if (control.id == controlId) {
            return &control;
        }
    }
    return nullptr;
}

const DialogTemplate& GetFormTemplate() {
    return kForm;
}

const DialogTemplate& GetAboutTemplate() {
    return kAbout;
}

const DialogTemplate* FindDialogTemplate(unsigned id) {
    if (id == IDD_KELMORA_FORM) {
        return &kForm;
    }
    if (id == IDD_ABOUTBOX) {
        return &kAbout;
    }
    return nullptr;
}
