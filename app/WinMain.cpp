// SPDX-License-Identifier: MIT
// The desktop program on Windows: the application object on the system's own windows. The
// program never reads its command line. The settings file is named after the executable.

#include "backends/win32/Win32Framework.h"
#include "backends/win32/Win32Handles.h"
#include "shell/KelmoraApp.h"

extern "C" int __stdcall WinMain(HINSTANCE, HINSTANCE, char*, int) {
    theApp.SetProgramName(Win32Framework::ProgramPath());
    Win32Framework framework(theApp);
    return framework.Run();
}
