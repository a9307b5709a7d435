// SPDX-License-Identifier: MIT
#include "resources/FrameBars.h"

#include <array>

#include "platform/commands/CommandIds.h"

namespace {

// Lists the toolbar's slots and the status bar's panes as constant tables, returned as spans over
// static storage. Image numbers count pictures in the toolbar bitmap, not slots, so they fall
// behind after a gap: Copy is slot 4, counted from 0, but image 3.
constexpr std::array<ToolBarSlot, 8> kToolBar{{
    {ID_FILE_NEW, 0},
    {ID_FILE_OPEN, 1},
    {ID_FILE_SAVE, 2},
    {ID_SEPARATOR, -1},
    {ID_EDIT_COPY, 3},
    {ID_SEPARATOR, -1},
    {ID_FILE_PRINT, 4},
    {ID_APP_ABOUT, 5},
}};

constexpr std::array<unsigned, 4> kIndicators{
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

}  // namespace

std::span<const ToolBarSlot> GetToolBarSlots() {
    return kToolBar;
}

std::span<const unsigned> GetStatusIndicators() {
    return kIndicators;
}
