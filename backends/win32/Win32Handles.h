// SPDX-License-Identifier: MIT
// The window system's handle types, declared as <windows.h> declares them, so that the
// headers of backends/win32 name handles without including it (only its .cpp files do,
// through Win32Api.h).
#pragma once

struct HWND__;
struct HDC__;
struct HMENU__;
struct HACCEL__;
struct HBITMAP__;
struct HICON__;
struct HBRUSH__;
struct HFONT__;
struct HINSTANCE__;
struct HENHMETAFILE__;

using HWND = HWND__*;
using HDC = HDC__*;
using HMENU = HMENU__*;
using HACCEL = HACCEL__*;
using HBITMAP = HBITMAP__*;
using HICON = HICON__*;
using HBRUSH = HBRUSH__*;
using HFONT = HFONT__*;
using HINSTANCE = HINSTANCE__*;
using HENHMETAFILE = HENHMETAFILE__*;
