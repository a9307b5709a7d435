// SPDX-License-Identifier: MIT
// Turning the program's 8-bit text into Qt's strings for display, and back. Text that is
// valid UTF-8 (the usual case on Linux) shows as such; any other text shows byte for byte in
// the ANSI code page (Windows-1252). FromQt gives UTF-8. The program keeps its own
// bytes; what a widget shows is only a view.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString ToQt(std::string_view text);
std::string FromQt(const QString& text);
