// SPDX-License-Identifier: MIT
// The state of the Caps Lock, Num Lock and Scroll Lock keys as the window system holds it,
// for the status bar's indicators. Read from the X server's named keyboard indicators; on a
// platform that cannot tell (Wayland, offscreen) the state is unknown and the indicators
// follow the lock keys pressed in the window.
#pragma once

#include <optional>

struct LockKeyState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

std::optional<LockKeyState> ReadLockKeys();
