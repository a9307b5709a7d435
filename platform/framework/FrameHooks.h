// SPDX-License-Identifier: MIT
// FrameHooks: what the main frame's window asks of the program, by command number: run a
// command, whether a menu item is enabled or checked, the recent files' menu entries, and
// whether the window may close. For() wires them to the application and its command pump;
// drawing the menus, bars and window is left to the backend.
#pragma once

#include <functional>
#include <vector>

#include "platform/settings/RecentFileList.h"

class CCommandPump;
class CWinApp;

struct FrameHooks {
    std::function<void(unsigned id)> command;
    std::function<bool(unsigned id)> enabled;
    std::function<bool(unsigned id)> checked;
    // The recent files' menu entries, most recent first (a grayed placeholder alone while
    // the list is empty).
    std::function<std::vector<CRecentFileList::MenuEntry>()> recentFiles;
    // True when the window may close (the exit question answered).
    std::function<bool()> close;

    // The hooks of the application's frame: commands go through `pump`.
    static FrameHooks For(CWinApp& app, CCommandPump& pump);
};
