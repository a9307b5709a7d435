// SPDX-License-Identifier: MIT
// DriveMap: which folder each drive letter stands for. Paths of the program are in drive
// form (c:\src\main.cpp); they are turned into the system's paths only where a file is
// opened or listed. On Linux drive c is the file system root unless mapped elsewhere, and
// "Linux path" means /src/main.cpp. On Windows every drive the system has stands for itself
// (c:\src\main.cpp opens as it is) unless mapped to a folder or removed, and the "Linux
// path" is the Windows path. Letters are kept in lower case and compared without regard
// to case.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DriveMap {
  public:
    DriveMap();  // Linux: c stands for "/"; Windows: each drive for itself

    // Maps `letter` to the absolute folder `root`; an empty root removes the letter.
    void Map(char letter, std::string root);
    // The folder a letter stands for, or nullptr when it is not mapped.
    const std::string* Root(char letter) const;
    // The mapped letters in alphabetical order, in lower case.
    std::vector<char> Letters() const;

    // "x:\a\b" to "<root of x>/a/b". Nothing when the entry is not in drive form or its
    // drive is not mapped.
    std::optional<std::string> ToLinuxPath(std::string_view entry) const;

    // An absolute, normalised Linux path in drive form, through the mapped folder that holds
    // it most closely. Nothing when no drive holds it, or when a name on the way holds a
    // backslash (which drive form cannot tell from a separator).
    std::optional<std::string> ToDriveForm(std::string_view linuxPath) const;

    // The drive map of this process: what CStdioFile and the listings open through.
    static DriveMap& Process();

    // 0 to 25 for a letter of either case, -1 for anything else.
    static int Index(char letter);

  private:
    std::array<std::string, 26> m_roots;
};

// True when `text` starts with a drive letter, a colon and a backslash.
bool IsDriveForm(std::string_view text);
