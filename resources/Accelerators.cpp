// SPDX-License-Identifier: MIT
#include "resources/Accelerators.h"

#include <array>

#include "platform/commands/CommandIds.h"

namespace {

// Keeps the keyboard shortcuts as a constant table and hands it out as a span over static storage,
// valid for the whole run. Ctrl+C and Ctrl+Insert issue the same command, so a search by command
// from the front meets Ctrl+C first.
constexpr std::array<Accelerator, 8> kAccelerators{{
    {"Ctrl+C", 'C', true, false, ID_EDIT_COPY},
    {"Ctrl+N", 'N', true, false, ID_FILE_NEW},
    {"Ctrl+O", 'O', true, false, ID_FILE_OPEN},
    {"Ctrl+P", 'P', true, false, ID_FILE_PRINT},
    {"Ctrl+S", 'S', true, false, ID_FILE_SAVE},
    {"F6", VK_F6, false, false, ID_NEXT_PANE},
    {"Shift+F6", VK_F6, false, true, ID_PREV_PANE},
    {"Ctrl+Insert", VK_INSERT, true, false, ID_EDIT_COPY},
}};

}  // namespace

std::span<const Accelerator> GetAccelerators() {
    return kAccelerators;
}
