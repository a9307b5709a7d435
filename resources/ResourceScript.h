// SPDX-License-Identifier: MIT
// The resource script of the Windows programs (a .rc file for windres), written from the
// resource data: icon 2 and toolbar bitmap 2 (as files the script names), menu 2,
// accelerators 2, dialog templates 101 and 102, the string table with document string 2,
// and the version block. A console program's script holds only the icon and the version
// block of the counter (GetCounterVersionInfo).
// Compiling and linking it is the build's.
#pragma once

#include <string>

// The script's text; `icon` and `toolbar` are the file names it gives for the pictures.
std::string ResourceScript(bool desktop, const std::string& icon, const std::string& toolbar);
