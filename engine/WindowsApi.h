// SPDX-License-Identifier: MIT
// The door to <windows.h> for the Windows siblings of the core's system code (files, folders,
// drives, the settings file). Include it after every header of the project: its macros of
// the names the project gives its own members (GetProfileString, GetTempPath ...) go.
// Call the system's functions by their ANSI names: the program's text is 8-bit.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include <windows.h>

#undef GetProfileInt
#undef GetProfileString
#undef GetTempPath
#undef WriteProfileString
