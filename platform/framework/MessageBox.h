// SPDX-License-Identifier: MIT
// AfxMessageBox and the message box styles and answers. The box is captioned with the
// application title and, when the style names no icon, gets the framework's icon for its
// buttons: the exclamation mark for OK and OK/Cancel, the question mark for Yes/No and
// Yes/No/Cancel. Showing it is left to the UserPrompts in use.
#pragma once

#include <string>
#include <string_view>

#include "platform/commands/CommandIds.h"

// <windows.h> defines these with the same values; where it came first, they are its.
#ifndef MB_OK
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_OKCANCEL = 0x01;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x02;
inline constexpr unsigned MB_YESNOCANCEL = 0x03;
inline constexpr unsigned MB_YESNO = 0x04;
inline constexpr unsigned MB_RETRYCANCEL = 0x05;
inline constexpr unsigned MB_TYPEMASK = 0x0F;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
#endif

// Shows `text` and waits for the answer. Without UserPrompts: IDOK for an OK box, IDCANCEL
// (or IDNO where there is no Cancel) otherwise.
int AfxMessageBox(std::string_view text, unsigned type = MB_OK, unsigned helpId = 0);

// The caption of every message box: "Kelmora" unless the shell sets another.
const std::string& AfxGetAppTitle();
void AfxSetAppTitle(std::string_view title);
