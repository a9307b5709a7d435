// SPDX-License-Identifier: MIT
// The string table, document string 2 and the version block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Edition.h"
#include "resources/StringTable.h"
#include "resources/Version.h"

namespace {

// The 16-bit framework's number is one lower.
constexpr unsigned kPrintPreview = edition::kSixteenBit ? 57608 : 57609;

// The rows are in ascending order of their numbers in both editions, as the print preview number
// falls between 57607 and 57616 either way. Four numbers, 57616 to 57619, carry the same text for
// recent files, although the menu has an item for the first alone.
const StringResource kExpected[] = {
    {57344, "Kelmora"},
    {57345, "Ready"},
    {57600, "Create a new Kelmora project"},
    {57601, "Open an existing Kelmora project"},
    {57603, "Save the Kelmora project"},
    {57604, "Save the Kelmora project with a new name"},
    {57606, "Change the printer and printing options"},
    {57607, "Print the Kelmora project"},
    {kPrintPreview, "Display preview of Kelmora project print"},
    {57616, "Open this Kelmora project"},
    {57617, "Open this Kelmora project"},
    {57618, "Open this Kelmora project"},
    {57619, "Open this Kelmora project"},
    {57634, "Copy the Kelmora project and put it on the clipboard"},
    {57664, "Display Kelmora program information, version number, copyright and author"},
    {57665, "Quit Kelmora; prompts to save Kelmora project if modified"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
    {59392, "Show or hide the toolbar"},
    {59393, "Show or hide the status bar"},
};

TEST(StringTable, EveryStringUnderItsNumber) {
    const auto table = GetStringTable();
    ASSERT_EQ(table.size(), std::size(kExpected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(kExpected[i].id);
        EXPECT_EQ(table[i].id, kExpected[i].id);
        EXPECT_EQ(table[i].text, kExpected[i].text);
        // The same string is read by position and by number, so an entry that stands in the table
        // but can't be found by its number fails here.
        EXPECT_EQ(LoadResourceString(kExpected[i].id), kExpected[i].text);
    }
}

TEST(StringTable, NumbersWithoutAStringLoadEmpty) {
    // The number tested is the one the other edition uses for print preview. In the 16-bit edition
    // the string is at 57608, so 57609 must be empty, and the reverse holds otherwise.
    if constexpr (edition::kSixteenBit) {
        EXPECT_EQ(LoadResourceString(57609), "");
    } else {
        EXPECT_EQ(LoadResourceString(57608), "");
    }
    EXPECT_EQ(LoadResourceString(57602), "");  // Close has no menu item
    EXPECT_EQ(LoadResourceString(57680), "");
    // An unknown number gives an empty text, not an error, so a caller can't tell a missing string
    // from an empty one.
    EXPECT_EQ(LoadResourceString(0), "");
}

TEST(DocumentString, SevenFields) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    const std::string text(kDocumentString);
    for (;;) {
        const std::string::size_type end = text.find('\n', start);
        // The last field has no line end after it. There end is npos, and substr cuts the far too
        // large length to what is left, which is why the field is stored before the loop breaks.
        // Two line ends in a row would give an empty field and not be skipped.
        fields.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"Kelmora", "Kelmor", "Kelmor Document",
                                                "Kelmora Files (*.kmr)", ".kmr", "Kelmor.Document",
                                                "Kelmor Document"}));
}

TEST(VersionBlock, NumbersAndStrings) {
    const VersionInfo& version = GetVersionInfo();
    EXPECT_EQ(
        (std::vector<unsigned>(std::begin(version.fileVersion), std::end(version.fileVersion))),
        (std::vector<unsigned>{1, 0, 0, 1}));
    EXPECT_EQ((std::vector<unsigned>(std::begin(version.productVersion),
                                     std::end(version.productVersion))),
              (std::vector<unsigned>{1, 0, 0, 1}));
    // These two make up the name of the script's version block, 040904E4: 0x0409 is 1033, and 1252
    // is 04E4 in hex.
    EXPECT_EQ(version.language, 0x0409u);
    EXPECT_EQ(version.codePage, 1252u);
    EXPECT_EQ(version.fileDescription, "KELMORA MFC Application");
    EXPECT_EQ(version.fileVersionText, "1.0.001");
    EXPECT_EQ(version.internalName, "KELMORA");
    EXPECT_EQ(version.originalFilename, "KELMORA.EXE");
    EXPECT_EQ(version.productName, "KELMORA");
    EXPECT_EQ(version.productVersionText, "1.0.001");
}

// --version, the packages and the build take their number from the build's version header;
// it is the version block's, part for part.
TEST(VersionBlock, IsTheProgramsVersion) {
    const VersionInfo& version = GetVersionInfo();
    for (int part = 0; part < 4; ++part) {
        // The part number in the message shows which of the four differs.
        EXPECT_EQ(version.fileVersion[part], kKelmoraVersion[part]) << part;
        EXPECT_EQ(version.productVersion[part], kKelmoraVersion[part]) << part;
    }
    const std::string text =
        std::to_string(kKelmoraVersion[0]) + "." + std::to_string(kKelmoraVersion[1]) + "." +
        std::to_string(kKelmoraVersion[2]) + "." + std::to_string(kKelmoraVersion[3]);
    // The header gives the version both as four numbers and as text. Joining the numbers with dots
    // shows whether the two still agree.
    EXPECT_EQ(text, KELMORA_VERSION);
}

}  // namespace
