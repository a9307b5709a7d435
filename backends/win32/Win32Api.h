// SPDX-License-Identifier: MIT
// The one door to <windows.h> (with the common controls and the common dialogs) for the
// .cpp files of backends/win32 and its tests, and for nothing else. Include it after every header
// of the project: the project names members MessageBox, GetWindowText, TabbedTextOut and the like,
// and declares the framework's constants (MB_OK, DDL_DRIVES, WS_CHILD ...) itself, so
// <windows.h> must come last and its macros of those names must go. Call the system's
// functions by their ANSI names (MessageBoxA, DispatchMessageA): the program's text is
// 8-bit in the ANSI code page.
#pragma once

#ifndef STRICT
#define STRICT
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

// The device context's TEXTMETRIC and the dialog units' MulDiv are the project's own; the
// system's declarations of those names are put aside under names nobody uses.
#define TEXTMETRIC Win32SystemTextMetric
#define Win32SystemTextMetricA TEXTMETRICA
#define Win32SystemTextMetricW TEXTMETRICW
#define MulDiv Win32SystemMulDivUnused

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#undef TEXTMETRIC
#undef Win32SystemTextMetricA
#undef Win32SystemTextMetricW
#undef MulDiv

// Macros that would rename the project's members and free functions of the same names.
#undef DispatchMessage
#undef GetProfileInt
#undef GetProfileString
#undef GetTempPath
#undef GetTextMetrics
#undef GetWindowText
#undef LoadBitmap
#undef LoadCursor
#undef MessageBox
#undef PostMessage
#undef SetWindowText
#undef StartDoc
#undef TabbedTextOut
#undef TextOut
#undef TranslateAccelerator
#undef WriteProfileString
