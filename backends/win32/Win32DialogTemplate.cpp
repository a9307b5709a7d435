// SPDX-License-Identifier: MIT
#include "Win32DialogTemplate.h"

#include <string_view>

#include "resources/DialogTemplate.h"

namespace {

// The system's values of the styles, beside the template's own bits. (This file does not
// include <windows.h>: its style macros would clash with the template's names.)
struct StyleValue {
    // Tested against the template's style; on a match `value` goes into the system's style.
    style::Bits bit;
    std::uint32_t value;
};

// Used for dialogs and controls alike, since both can carry these styles.
constexpr StyleValue kWindowStyles[] = {
    {style::WsChild, 0x40000000u},   {style::WsVisible, 0x10000000u},
    {style::WsPopup, 0x80000000u},   {style::WsCaption, 0x00C00000u},
    {style::WsSysMenu, 0x00080000u}, {style::WsVScroll, 0x00200000u},
    {style::WsHScroll, 0x00100000u}, {style::WsBorder, 0x00800000u},
    {style::WsTabStop, 0x00010000u}, {style::WsGroup, 0x00020000u},
};

constexpr StyleValue kDialogStyles[] = {
    {style::DsSetFont, 0x0040u},
    {style::DsModalFrame, 0x0080u},
};

// The low bits are a type number, not separate flags: 3 is the drop-down list.
constexpr StyleValue kComboBoxStyles[] = {
    {style::CbsDropDownList, 0x0003u},
    {style::CbsSort, 0x0100u},
};

constexpr StyleValue kListBoxStyles[] = {
    {style::LbsNotify, 0x0001u},
    {style::LbsSort, 0x0002u},
    {style::LbsNoIntegralHeight, 0x0100u},
    {style::LbsExtendedSel, 0x0800u},
};

constexpr StyleValue kButtonStyles[] = {
    {style::BsPushButton, 0x0000u},
    {style::BsDefPushButton, 0x0001u},
};

constexpr StyleValue kStaticStyles[] = {
    {style::SsLeft, 0x0000u},
    {style::SsIcon, 0x0003u},
};

constexpr StyleValue kEditStyles[] = {
    {style::EsLeft, 0x0000u},        {style::EsMultiline, 0x0004u}, {style::EsAutoVScroll, 0x0040u},
    {style::EsAutoHScroll, 0x0080u}, {style::EsReadOnly, 0x0800u},
};

// Collects the values of the bits found in one table: WsChild with WsVisible gives 0x40000000 |
// 0x10000000 = 0x50000000. Bits without an entry are ignored, so a caller combines the tables it
// needs.
template <std::size_t N>
std::uint32_t Translate(style::Bits bits, const StyleValue (&table)[N]) {
    std::uint32_t value = 0;
    for (const StyleValue& entry : table) {
        if ((bits & entry.bit) != 0) {
            value |= entry.value;
        }
    }
    return value;
}

// The predefined window classes by their atoms.
constexpr std::uint16_t kButtonClass = 0x0080;
constexpr std::uint16_t kEditClass = 0x0081;
constexpr std::uint16_t kStaticClass = 0x0082;
constexpr std::uint16_t kListBoxClass = 0x0083;
constexpr std::uint16_t kComboBoxClass = 0x0085;

// Labels and icons share the static class; only their style tells them apart.
std::uint16_t ClassAtom(ControlKind kind) {
    switch (kind) {
        case ControlKind::ComboBox:
            return kComboBoxClass;
        case ControlKind::ListBox:
            return kListBoxClass;
        case ControlKind::PushButton:
            return kButtonClass;
        case ControlKind::EditBox:
            return kEditClass;
        case ControlKind::Label:
        case ControlKind::Icon:
            break;
    }
    return kStaticClass;
}

class Words {
  public:
    void Word(std::uint16_t w) { m_words.push_back(w); }
    // The low word goes first, as the system reads a DWORD from memory: 0x50000000 is written as
    // 0x0000, 0x5000.
    void DWord(std::uint32_t d) {
        Word(static_cast<std::uint16_t>(d & 0xFFFFu));
        Word(static_cast<std::uint16_t>(d >> 16));
    }
    // The template's texts are ASCII; each byte becomes one UTF-16 unit.
    void Text(std::string_view text) {
        for (char c : text) {
            Word(static_cast<unsigned char>(c));
        }
        // The terminator is written for an empty text too, which is then a single zero word.
        Word(0);
    }
    void AlignToDWord() {
        // Two words make a DWORD, so an odd count needs one word of padding. The count runs from
        // the start of the template, which must itself be aligned.
        if (m_words.size() % 2 != 0) {
            Word(0);
        }
    }
    // Moves the words out, so this must be the last call on the object.
    std::vector<std::uint16_t> Take() { return std::move(m_words); }

  private:
    std::vector<std::uint16_t> m_words;
};

// A negative place keeps its two's complement form: -1 becomes 0xFFFF.
std::uint16_t Coordinate(int value) {
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
}

}  // namespace

std::uint32_t SystemDialogStyle(const DialogTemplate& dialog) {
    return Translate(dialog.style, kWindowStyles) | Translate(dialog.style, kDialogStyles);
}

// The low style bits mean different things in each class: 0x0003 is a drop-down list for a combo
// box but an icon for a static. So only the table of the control's own kind is applied.
std::uint32_t SystemControlStyle(const DialogControl& control) {
    std::uint32_t value = Translate(control.style, kWindowStyles);
    switch (control.kind) {
        case ControlKind::ComboBox:
            return value | Translate(control.style, kComboBoxStyles);
        case ControlKind::ListBox:
            return value | Translate(control.style, kListBoxStyles);
        case ControlKind::PushButton:
            return value | Translate(control.style, kButtonStyles);
        case ControlKind::EditBox:
            return value | Translate(control.style, kEditStyles);
        case ControlKind::Label:
        case ControlKind::Icon:
            break;
    }
    return value | Translate(control.style, kStaticStyles);
}

// The system reads these fields by position, so their order and widths must not change.
std::vector<std::uint16_t> BuildDialogTemplate(const DialogTemplate& dialog) {
    Words out;
    out.DWord(SystemDialogStyle(dialog));
    out.DWord(0);  // extended style
    // Must equal the number of items the loop below writes, as the system reads that many.
    out.Word(static_cast<std::uint16_t>(dialog.controls.size()));
    out.Word(Coordinate(dialog.x));
    out.Word(Coordinate(dialog.y));
    out.Word(Coordinate(dialog.cx));
    out.Word(Coordinate(dialog.cy));
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(dialog.caption);
    // The size and font name may be present only when the style written above has the font bit;
    // otherwise the system would take them for the first control.
    if (dialog.Has(style::DsSetFont)) {
        out.Word(static_cast<std::uint16_t>(dialog.pointSize));
        out.Text(dialog.fontName);
    }
    for (const DialogControl& control : dialog.controls) {
        // Each item must start on a DWORD boundary, and the texts before it vary in length. The
        // header takes 11 words; with a five-letter caption and no font that makes 17, so one zero
        // word is added.
        out.AlignToDWord();
        out.DWord(SystemControlStyle(control));
        out.DWord(0);  // extended style
        out.Word(Coordinate(control.x));
        out.Word(Coordinate(control.y));
        out.Word(Coordinate(control.cx));
        out.Word(Coordinate(control.cy));
        out.Word(static_cast<std::uint16_t>(control.id));  // IDC_STATIC is 0xFFFF
        // Says that the next word is a class atom and not the start of a class name.
        out.Word(0xFFFF);
        out.Word(ClassAtom(control.kind));
        // The system would take an icon control's text as the name of an icon resource to load, so
        // it is left empty.
        out.Text(control.kind == ControlKind::Icon ? std::string_view() : control.text);
        out.Word(0);  // no creation data
    }
    return out.Take();
}
