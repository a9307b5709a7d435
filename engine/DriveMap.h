// DriveMap: which Linux folder each drive letter stands for. Paths of the program are in
// drive form (c:\src\main.cpp); they are turned into Linux paths (/src/main.cpp) only where
// a file is opened or listed. Drive c is the file system root unless mapped elsewhere.
// Letters are kept in lower case and compared without regard to case.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DriveMap {
  public:
    DriveMap();  // c stands for "/"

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

  private:
    std::array<std::string, 26> m_roots;
};

// True when `text` starts with a drive letter, a colon and a backslash.
bool IsDriveForm(std::string_view text);
