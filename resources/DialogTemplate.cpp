// SPDX-License-Identifier: MIT
#include "resources/DialogTemplate.h"

#include <array>

#include "platform/commands/CommandIds.h"
#include "resources/ResourceIds.h"

namespace {

using namespace style;

// Describes the program's two dialogs as constant data and looks them up by number. The masks
// below combine style bits into the sets that controls share, the control arrays use them, and
// each template holds a span over its array. The getters and FindDialogTemplate hand out the same
// two static templates, so pointers and references to them, and to their controls, stay valid for
// the whole run and are not the caller's to free.
constexpr Bits kChild = WsChild | WsVisible;
constexpr Bits kListBox = kChild | WsBorder | WsVScroll | WsHScroll | WsTabStop | LbsNotify;
// The push-button style is a real bit here, so Has can tell this kind from the About box's default
// button, which carries BsDefPushButton instead.
constexpr Bits kButton = kChild | WsTabStop | BsPushButton;
constexpr Bits kLabel = kChild | WsGroup | SsLeft;

// Sorting differs between the boxes. The filters' combo box lacks CbsSort, so its entries stay in
// the order they are added, and the selected files' list lacks LbsSort for the same effect. The
// order of the array matters as well, since it is the tab order.
constexpr std::array<DialogControl, 15> kFormControls{{
    {ControlKind::ComboBox, IDC_DRIVES, "", 5, 12, 132, 71,
     kChild | WsVScroll | WsTabStop | CbsDropDownList | CbsSort},
    {ControlKind::ListBox, IDC_DIRECTORIES, "", 5, 38, 132, 42,
     kListBox | LbsSort | LbsNoIntegralHeight},
    {ControlKind::ComboBox, IDC_FILTERS, "", 6, 94, 132, 67,
     kChild | WsVScroll | WsTabStop | CbsDropDownList},
    {ControlKind::ListBox, IDC_AVAILABLE_FILES, "", 5, 120, 132, 55,
     kListBox | LbsSort | LbsNoIntegralHeight | LbsExtendedSel},
    {ControlKind::ListBox, IDC_SELECTED_FILES, "", 5, 189, 132, 54,
     kListBox | LbsNoIntegralHeight | LbsExtendedSel},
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
     kChild | WsBorder | WsVScroll | WsHScroll | WsTabStop | EsLeft | EsMultiline | EsAutoVScroll |
         EsAutoHScroll | EsReadOnly},
}};

// The icon comes first and shares IDC_STATIC with the label, so FindControl(IDC_STATIC) returns
// the icon here but the "Drives:" label in the form.
constexpr std::array<DialogControl, 3> kAboutControls{{
    {ControlKind::Icon, IDC_STATIC, "", 11, 10, 20, 20, kChild | SsIcon, IDR_MAINFRAME},
    {ControlKind::Label, IDC_STATIC, "Kelmora Application Version 1.0", 40, 10, 119, 8,
     kChild | WsGroup | SsLeft},
    {ControlKind::PushButton, IDOK, "OK", 176, 9, 32, 14,
     kChild | WsGroup | WsTabStop | BsDefPushButton},
}};

// A child window without a caption, and without WsVisible: the template itself does not ask to be
// shown.
const DialogTemplate kForm{
    IDD_KELMORA_FORM, WsChild | DsSetFont, "", 0, 0, 463, 255, "MS Sans Serif", 8, kFormControls};

// The About box is 55 units high: room for the icon and the button with a margin below.
const DialogTemplate kAbout{IDD_ABOUTBOX,
                            DsModalFrame | WsPopup | WsCaption | WsSysMenu | DsSetFont,
                            "About Kelmora",
                            34,
                            22,
                            217,
                            55,
                            "MS Sans Serif",
                            8,
                            kAboutControls};

}  // namespace

// Searches from the front and returns a pointer into the template's own array, so with a shared
// number the earliest control in template order wins.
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

// An unknown number gives nullptr, so callers must test the result, unlike that of the two
// getters.
const DialogTemplate* FindDialogTemplate(unsigned id) {
    if (id == IDD_KELMORA_FORM) {
        return &kForm;
    }
    if (id == IDD_ABOUTBOX) {
        return &kAbout;
    }
    return nullptr;
}
