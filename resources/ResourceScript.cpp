// SPDX-License-Identifier: MIT
#include "resources/ResourceScript.h"

#include <cstdio>
#include <string_view>

#include "resources/Accelerators.h"
#include "resources/DialogTemplate.h"
#include "resources/Menu.h"
#include "resources/StringTable.h"

namespace {

// A string literal of the script: quotes doubled, the backslash, TAB and LF escaped.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') {
            quoted += "\"\"";
        } else if (c == '\\') {
            // Without the doubling, a path such as C:\temp would be read with a TAB in it.
            quoted += "\\\\";
        } else if (c == '\t') {
            // The menu texts rely on this for the gap before their key names.
            quoted += "\\t";
        } else if (c == '\n') {
            quoted += "\\n";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Turns style bits into the names windres knows from windows.h, joined in table order, such as
// "WS_CHILD | WS_VISIBLE". A style needs an entry here to reach the script by name.
std::string Styles(style::Bits bits) {
    static constexpr std::pair<style::Bits, const char*> kNames[] = {
        {style::WsChild, "WS_CHILD"},
        {style::WsVisible, "WS_VISIBLE"},
        {style::WsPopup, "WS_POPUP"},
        {style::WsCaption, "WS_CAPTION"},
        {style::WsSysMenu, "WS_SYSMENU"},
        {style::WsVScroll, "WS_VSCROLL"},
        {style::WsHScroll, "WS_HSCROLL"},
        {style::WsBorder, "WS_BORDER"},
        {style::WsTabStop, "WS_TABSTOP"},
        {style::WsGroup, "WS_GROUP"},
        {style::DsSetFont, "DS_SETFONT"},
        {style::DsModalFrame, "DS_MODALFRAME"},
        {style::CbsDropDownList, "CBS_DROPDOWNLIST"},
        {style::CbsSort, "CBS_SORT"},
        {style::LbsNotify, "LBS_NOTIFY"},
        {style::LbsSort, "LBS_SORT"},
        {style::LbsNoIntegralHeight, "LBS_NOINTEGRALHEIGHT"},
        {style::LbsExtendedSel, "LBS_EXTENDEDSEL"},
        {style::BsPushButton, "BS_PUSHBUTTON"},
        {style::BsDefPushButton, "BS_DEFPUSHBUTTON"},
        {style::SsLeft, "SS_LEFT"},
        {style::SsIcon, "SS_ICON"},
        {style::EsLeft, "ES_LEFT"},
        {style::EsMultiline, "ES_MULTILINE"},
        {style::EsAutoVScroll, "ES_AUTOVSCROLL"},
        {style::EsAutoHScroll, "ES_AUTOHSCROLL"},
        {style::EsReadOnly, "ES_READONLY"},
    };
    std::string text;
    for (const auto& [bit, name] : kNames) {
        if ((bits & bit) != 0) {
            text += text.empty() ? "" : " | ";
            text += name;
        }
    }
    // With no name matched a 0 is written, since the STYLE line and the CONTROL field both need a
    // value.
    return text.empty() ? "0" : text;
}

// Gives the window class named in a CONTROL statement. There is no default case, so a compiler can
// warn about an unhandled kind; until it is handled, such a kind becomes STATIC.
const char* ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::ComboBox:
            return "COMBOBOX";
        case ControlKind::ListBox:
            return "LISTBOX";
        case ControlKind::PushButton:
            return "BUTTON";
        case ControlKind::EditBox:
            return "EDIT";
        case ControlKind::Label:
        case ControlKind::Icon:
            break;
    }
    return "STATIC";
}

// Used for the position and size of dialogs and controls. Four ints of at most 11 characters with
// three two-character separators need 50 characters and the terminator, which fits; snprintf would
// cut anything longer.
std::string Format(const char* format, int a, int b, int c, int d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

// Appends one dialog template to the script. Controls are written in template order, which matters
// because Windows takes the tab order from it.
void AddDialog(std::string& rc, const DialogTemplate& dialog) {
    rc += std::to_string(dialog.id) + " DIALOG " +
          Format("%d, %d, %d, %d", dialog.x, dialog.y, dialog.cx, dialog.cy) + "\n";
    rc += "STYLE " + Styles(dialog.style) + "\n";
    // The CAPTION line is left out altogether for a dialog without a title.
    if (!dialog.caption.empty()) {
        rc += "CAPTION " + Quoted(dialog.caption) + "\n";
    }
    rc += "FONT " + std::to_string(dialog.pointSize) + ", " + Quoted(dialog.fontName) + "\n";
    rc += "BEGIN\n";
    for (const DialogControl& control : dialog.controls) {
        const std::string place =
            Format("%d, %d, %d, %d", control.x, control.y, control.cx, control.cy);
        // An icon control has its own statement, which names the icon resource by number where
        // CONTROL has a text, and needs no class. Its style is not written, so a style set in the
        // template has no effect here.
        if (control.kind == ControlKind::Icon) {
            rc += "    ICON " + std::to_string(control.iconResource) + ", " +
                  std::to_string(control.id) + ", " + place + "\n";
            continue;
        }
        rc += "    CONTROL " + Quoted(control.text) + ", " + std::to_string(control.id) + ", " +
              Quoted(ClassOf(control.kind)) + ", " + Styles(control.style) + ", " + place + "\n";
    }
    rc += "END\n\n";
}

// Appends the version block: the numeric header, then the strings under a language block, then the
// translation entry that points to that block.
void AddVersion(std::string& rc, const VersionInfo& v) {
    // Taking a reference to an array of exactly four keeps the length in the type; {1, 0, 0, 1}
    // becomes "1,0,0,1".
    const auto numbers = [](const unsigned(&n)[4]) {
        return std::to_string(n[0]) + "," + std::to_string(n[1]) + "," + std::to_string(n[2]) +
               "," + std::to_string(n[3]);
    };
    char block[16];
    // The block's name is the language and code page as four hex digits each: 0x0409 and 1252 give
    // "040904E4". Eight characters and the terminator fit in the buffer.
    std::snprintf(block, sizeof block, "%04X%04X", v.language, v.codePage);
    rc += "1 VERSIONINFO\n";
    rc += "FILEVERSION " + numbers(v.fileVersion) + "\n";
    rc += "PRODUCTVERSION " + numbers(v.productVersion) + "\n";
    rc +=
        "FILEFLAGSMASK 0x3F\nFILEFLAGS 0x0\nFILEOS VOS__WINDOWS32\nFILETYPE VFT_APP\n"
        "FILESUBTYPE 0x0\nBEGIN\n";
    rc += "    BLOCK \"StringFileInfo\"\n    BEGIN\n        BLOCK \"" + std::string(block) +
          "\"\n        BEGIN\n";
    const std::pair<const char*, std::string_view> values[] = {
        {"FileDescription", v.fileDescription}, {"FileVersion", v.fileVersionText},
        {"InternalName", v.internalName},       {"OriginalFilename", v.originalFilename},
        {"ProductName", v.productName},         {"ProductVersion", v.productVersionText},
    };
    for (const auto& [name, value] : values) {
        rc += "            VALUE " + Quoted(name) + ", " + Quoted(value) + "\n";
    }
    rc += "        END\n    END\n";
    // Readers of version data use this pair to find the string block, so it must come from the
    // same two fields as the block name. Here they are in decimal: 1033, 1252.
    rc += "    BLOCK \"VarFileInfo\"\n    BEGIN\n        VALUE \"Translation\", " +
          std::to_string(v.language) + ", " + std::to_string(v.codePage) + "\n    END\nEND\n";
}

}  // namespace

// Builds the script as one string, from top to bottom. For a console program the toolbar name is
// ignored and everything between the icon and the version block is skipped.
std::string ResourceScript(bool desktop, const std::string& icon, const std::string& toolbar) {
    std::string rc = "#include <windows.h>\n\n";
    // The number 2 is that of IDR_MAINFRAME. Icon, bitmap, menu and accelerators can share it
    // because Windows keeps resource numbers apart by type.
    rc += "2 ICON " + Quoted(icon) + "\n";
    if (desktop) {
        rc += "2 BITMAP " + Quoted(toolbar) + "\n\n";
        rc += "2 MENU\nBEGIN\n";
        for (const MenuPopup& popup : GetMainMenu()) {
            rc += "    POPUP " + Quoted(popup.text) + "\n    BEGIN\n";
            for (const MenuItem& item : popup.items) {
                if (item.kind == MenuItem::Separator) {
                    rc += "        MENUITEM SEPARATOR\n";
                } else {
                    // Quoted keeps the '&' as it is, so the mnemonic reaches the script, and turns
                    // the TAB into its escape.
                    rc += "        MENUITEM " + Quoted(item.text) + ", " +
                          std::to_string(item.command) + (item.grayed ? ", GRAYED" : "") + "\n";
                }
            }
            rc += "    END\n";
        }
        rc += "END\n\n2 ACCELERATORS\nBEGIN\n";
        for (const Accelerator& key : GetAccelerators()) {
            // The key is written as a number, and VIRTKEY makes windres take it as a virtual key
            // code and not as a character. CONTROL and SHIFT appear only when the entry asks for
            // them.
            rc += "    " + std::to_string(key.virtualKey) + ", " + std::to_string(key.command) +
                  ", VIRTKEY" + (key.control ? ", CONTROL" : "") + (key.shift ? ", SHIFT" : "") +
                  ", NOINVERT\n";
        }
        rc += "END\n\n";
        AddDialog(rc, GetFormTemplate());
        AddDialog(rc, GetAboutTemplate());
        // The document string is not part of GetStringTable, so it is written here ahead of the
        // loop. Its newlines become \n escapes, which keeps the literal on one line.
        rc += "STRINGTABLE\nBEGIN\n    2, " + Quoted(kDocumentString) + "\n";
        for (const StringResource& string : GetStringTable()) {
            rc += "    " + std::to_string(string.id) + ", " + Quoted(string.text) + "\n";
        }
        rc += "END\n\n";
    }
    // This comes last and for both kinds of program; only the data differs.
    AddVersion(rc, desktop ? GetVersionInfo() : GetCounterVersionInfo());
    return rc;
}
