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
// BS_PUSHBUTTON) can be asked for like the others.
namespace style {
using Bits = std::uint32_t;
inline constexpr Bits WS_CHILD = 1u << 0;
inline constexpr Bits WS_VISIBLE = 1u << 1;
inline constexpr Bits WS_POPUP = 1u << 2;
inline constexpr Bits WS_CAPTION = 1u << 3;
inline constexpr Bits WS_SYSMENU = 1u << 4;
inline constexpr Bits WS_VSCROLL = 1u << 5;
inline constexpr Bits WS_HSCROLL = 1u << 6;
inline constexpr Bits WS_BORDER = 1u << 7;
inline constexpr Bits WS_TABSTOP = 1u << 8;
inline constexpr Bits WS_GROUP = 1u << 9;
inline constexpr Bits DS_SETFONT = 1u << 10;
inline constexpr Bits DS_MODALFRAME = 1u << 11;
inline constexpr Bits CBS_DROPDOWNLIST = 1u << 12;
inline constexpr Bits CBS_SORT = 1u << 13;
inline constexpr Bits LBS_NOTIFY = 1u << 14;
inline constexpr Bits LBS_SORT = 1u << 15;
inline constexpr Bits LBS_NOINTEGRALHEIGHT = 1u << 16;
inline constexpr Bits LBS_EXTENDEDSEL = 1u << 17;
inline constexpr Bits BS_PUSHBUTTON = 1u << 18;
inline constexpr Bits BS_DEFPUSHBUTTON = 1u << 19;
inline constexpr Bits SS_LEFT = 1u << 20;
inline constexpr Bits SS_ICON = 1u << 21;
inline constexpr Bits ES_LEFT = 1u << 22;
inline constexpr Bits ES_MULTILINE = 1u << 23;
inline constexpr Bits ES_AUTOVSCROLL = 1u << 24;
inline constexpr Bits ES_AUTOHSCROLL = 1u << 25;
inline constexpr Bits ES_READONLY = 1u << 26;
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
