// SPDX-License-Identifier: MIT
// The main frame's bars as data: the toolbar's eight slots (with the image of the toolbar
// bitmap each button shows) and the status bar's four panes. Creating, docking and drawing
// the bars are the platform's.
#pragma once

#include <span>

// A toolbar slot or status pane that is a separator (the toolbar) or the message pane.
inline constexpr unsigned ID_SEPARATOR = 0;

struct ToolBarSlot {
    unsigned command;  // ID_SEPARATOR for a gap
    int image;         // the button's image in the toolbar bitmap; -1 for a gap
};

// The toolbar's slots, left to right.
std::span<const ToolBarSlot> GetToolBarSlots();

// The status bar's panes, left to right: the stretching message pane (ID_SEPARATOR), then
// the CAP, NUM and SCRL indicators. An indicator's text is the string of its number.
std::span<const unsigned> GetStatusIndicators();
