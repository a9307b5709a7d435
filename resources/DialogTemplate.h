// SPDX-License-Identifier: MIT
// The dialog templates as data: template 101 (the form) and template 102 (the About box),
// each with its style, place, size and font, and its controls in template order, which is
// also the tab order. Coordinates are dialog units; turning them into pixels is
// DialogUnits.h's, and making widgets from them is the platform's.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// One bit for each window, dialog and control style the templates use. The bits are this
// program's own, not the system's values, so that zero-valued styles (ES_LEFT, SS_LEFT,
// BS_PUSHBUTTON) can be asked for like the others; so are the names (WsChild for WS_CHILD),
// so that no macro of <windows.h> can take them.
namespace style {
using Bits = std::uint32_t;
inline constexpr Bits WsChild = 1u << 0;
inline constexpr Bits WsVisible = 1u << 1;
inline constexpr Bits WsPopup = 1u << 2;
inline constexpr Bits WsCaption = 1u << 3;
inline constexpr Bits WsSysMenu = 1u << 4;
inline constexpr Bits WsVScroll = 1u << 5;
inline constexpr Bits WsHScroll = 1u << 6;
inline constexpr Bits WsBorder = 1u << 7;
inline constexpr Bits WsTabStop = 1u << 8;
inline constexpr Bits WsGroup = 1u << 9;
inline constexpr Bits DsSetFont = 1u << 10;
inline constexpr Bits DsModalFrame = 1u << 11;
inline constexpr Bits CbsDropDownList = 1u << 12;
inline constexpr Bits CbsSort = 1u << 13;
inline constexpr Bits LbsNotify = 1u << 14;
inline constexpr Bits LbsSort = 1u << 15;
inline constexpr Bits LbsNoIntegralHeight = 1u << 16;
inline constexpr Bits LbsExtendedSel = 1u << 17;
inline constexpr Bits BsPushButton = 1u << 18;
inline constexpr Bits BsDefPushButton = 1u << 19;
inline constexpr Bits SsLeft = 1u << 20;
inline constexpr Bits SsIcon = 1u << 21;
inline constexpr Bits EsLeft = 1u << 22;
inline constexpr Bits EsMultiline = 1u << 23;
inline constexpr Bits EsAutoVScroll = 1u << 24;
inline constexpr Bits EsAutoHScroll = 1u << 25;
inline constexpr Bits EsReadOnly = 1u << 26;
}  // namespace style

enum class ControlKind {
    ComboBox,
    ListBox,
    PushButton,  // BS_PUSHBUTTON or, for the About box's OK, BS_DEFPUSHBUTTON
    Label,       // static text
    EditBox,
    Icon,  // static picture of an icon resource; `iconResource` names it
};

struct DialogControl {
    ControlKind kind;
    int id;                 // IDC_STATIC (-1) for labels and the icon
    std::string_view text;  // button and label text; empty for the lists and boxes
    int x, y;               // dialog units, from the template's client area
    int cx, cy;             // a combo box's height includes its drop-down list
    style::Bits style;
    unsigned iconResource = 0;  // for ControlKind::Icon

    bool Has(style::Bits bits) const { return (style & bits) == bits; }
};

struct DialogTemplate {
    unsigned id;
    style::Bits style;
    std::string_view caption;  // empty for the form, which has none
    int x, y, cx, cy;          // dialog units
    std::string_view fontName;
    int pointSize;
    std::span<const DialogControl> controls;  // template order = tab order

    bool Has(style::Bits bits) const { return (style & bits) == bits; }
    // The control with number `id`, or nullptr (labels share IDC_STATIC: the first one).
    const DialogControl* FindControl(int id) const;
};

// Template 101, the form.
const DialogTemplate& GetFormTemplate();
// Template 102, the About box.
const DialogTemplate& GetAboutTemplate();
// The template with number `id`, or nullptr.
const DialogTemplate* FindDialogTemplate(unsigned id);

// The edit control's default tab stops, in dialog units (every 32 units: 8 average
// characters). The Results box keeps them so the report's columns line up.
inline constexpr int kDefaultEditTabStop = 32;
