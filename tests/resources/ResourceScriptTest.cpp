// SPDX-License-Identifier: MIT
#include "resources/ResourceScript.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/Bitmaps.h"
#include "resources/ImageEncoder.h"

namespace {

// Lines the Windows programs' resource script must hold, as windres reads them.
TEST(ResourceScript, HoldsTheResourcesOfTheDesktopProgram) {
    // The first argument chooses the desktop program's full script; with false it holds the icon
    // and the version block. The paths go into the script as text, and these two names need no
    // files behind them.
    const std::string rc = ResourceScript(true, "k.ico", "t.bmp");
    // Each entry is looked for as an exact piece of text, indentation included, so a change of
    // spacing fails while a change in the order of the lines does not. Key codes are decimal here:
    // 117 is F6 and 45 is Insert.
    for (const char* line : {
             "2 ICON \"k.ico\"\n",
             "2 BITMAP \"t.bmp\"\n",
             "        MENUITEM \"&New\\tCtrl+N\", 57600\n",
             "        MENUITEM \"Recent File\", 57616, GRAYED\n",
             "    117, 57681, VIRTKEY, SHIFT, NOINVERT\n",
             "    45, 57634, VIRTKEY, CONTROL, NOINVERT\n",
             "CAPTION \"About Kelmora\"\n",
             "FONT 8, \"MS Sans Serif\"\n",
             "    ICON 2, -1, 11, 10, 20, 20\n",
             "    2, \"Kelmora\\nKelmor\\nKelmor Document\\nKelmora Files (*.kmr)\\n.kmr\\n",
             "    57345, \"Ready\"\n",
             "FILEVERSION 1,0,0,1\n",
             "        BLOCK \"040904E4\"\n",
             "            VALUE \"OriginalFilename\", \"KELMORA.EXE\"\n",
             "        VALUE \"Translation\", 1033, 1252\n",
         }) {
        EXPECT_NE(rc.find(line), std::string::npos) << line;
    }
}

TEST(ResourceScript, TheConsoleProgramHasItsIconAndVersionOnly) {
    const std::string rc = ResourceScript(false, "k.ico", "t.bmp");
    EXPECT_NE(rc.find("2 ICON \"k.ico\"\n"), std::string::npos);
    EXPECT_NE(rc.find("1 VERSIONINFO\n"), std::string::npos);
    // Its version block names the counter, not the desktop program.
    for (const char* line : {
             "FILEVERSION 1,0,0,1\n",
             "            VALUE \"FileDescription\", \"Kelmora line counter for the command "
             "line\"\n",
             "            VALUE \"InternalName\", \"kelmora-count\"\n",
             "            VALUE \"OriginalFilename\", \"kelmora-count.exe\"\n",
         }) {
        EXPECT_NE(rc.find(line), std::string::npos) << line;
    }
    for (const char* absent : {"KELMORA.EXE", "MFC Application"}) {
        EXPECT_EQ(rc.find(absent), std::string::npos) << absent;
    }
    // The words are searched in the whole script, inside strings too. MENU would also be found in
    // MENUITEM.
    for (const char* absent : {"BITMAP", "MENU", "ACCELERATORS", "DIALOG", "STRINGTABLE"}) {
        EXPECT_EQ(rc.find(absent), std::string::npos) << absent;
    }
}

TEST(ResourceScript, PathsAndQuotesAreEscaped) {
    // The script doubles both characters: a backslash becomes two, and a quote becomes two quotes.
    const std::string rc = ResourceScript(false, "c:\\a \"b\"\\k.ico", "");
    EXPECT_NE(rc.find("2 ICON \"c:\\\\a \"\"b\"\"\\\\k.ico\"\n"), std::string::npos);
}

// The icon file: one 32 x 32 16-colour image, its colour bitmap and mask stacked.
TEST(IconFile, HoldsOneSixteenColourImageWithItsMask) {
    const std::string ico = EncodeIco(GetIconImage());
    // Directory header, directory entry, info header, 16 colours of four bytes, 32 colour rows of
    // 16 bytes and 32 mask rows of 4 bytes, at one bit a pixel: 766 bytes in all.
    ASSERT_EQ(ico.size(), 6u + 16 + 40 + 64 + 32 * 16 + 32 * 4);
    // The length is given because the text starts with a NUL. The three little-endian numbers are
    // 0, type 1 for an icon, and one image.
    EXPECT_EQ(ico.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
    EXPECT_EQ(static_cast<unsigned char>(ico[6]), 32u);
    EXPECT_EQ(static_cast<unsigned char>(ico[8]), 16u);
    // The info header starts at 22, after the 6 and 16 bytes before it, and has its height at
    // offset 8. Reading the low byte is enough for 64.
    EXPECT_EQ(static_cast<unsigned char>(ico[22 + 8]), 64u);  // twice the height
}

}  // namespace
