// SPDX-License-Identifier: MIT
// The program's pictures as the window system takes them: the toolbar strip as a bitmap
// (its "no colour" pixels in the system's button face colour) and the application icon,
// taken from the program's own icon resource when it has one, else made from the same data
// in resources/. Both live as long as the process.
#pragma once

#include "backends/win32/Win32Handles.h"

HBITMAP ToolBarBitmap();
HICON ApplicationIcon();
