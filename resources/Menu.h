// SPDX-License-Identifier: MIT
// Menu 2, the main frame's menu bar, as data: its popups and their items with the exact
// texts ('&' before a mnemonic, a TAB before the key name), separators, the grayed
// placeholder of the recent-file list and the command numbers. Building the menu bar, and
// putting the recent files in the placeholder's place, are the platform's.
#pragma once

#include <span>
#include <string_view>

struct MenuItem {
    enum Kind { Command, Separator };
    Kind kind;
    std::string_view text;  // empty for a separator
    unsigned command;       // 0 for a separator
    bool grayed = false;    // only the "Recent File" placeholder
};

struct MenuPopup {
    std::string_view text;
    std::span<const MenuItem> items;
};

// The popups of menu 2, left to right.
std::span<const MenuPopup> GetMainMenu();
