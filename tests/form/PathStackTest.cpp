// SPDX-License-Identifier: MIT
#include "form/PathStack.h"

#include <gtest/gtest.h>

#include <string>

#include "form/ListingEntry.h"

namespace {

// Checks the path stack and the functions that take listing entries apart. The first push on an
// empty stack is read as a drive letter and gives c:\, while later ones append a name and a
// backslash, so popping down to empty makes the next push a drive root again.
TEST(PathStack, PushBuildsDrivePathsAndPopGoesBack) {
    CPathStack stack;
    EXPECT_EQ(stack.GetTop(), "");
    stack.Pop();  // nothing to pop
    EXPECT_EQ(stack.GetTop(), "");
    stack.Push("c");
    EXPECT_EQ(stack.GetTop(), "c:\\");
    stack.Push("src");
    EXPECT_EQ(stack.GetTop(), "c:\\src\\");
    stack.Push("my lib");
    EXPECT_EQ(stack.GetTop(), "c:\\src\\my lib\\");
    stack.Pop();
    EXPECT_EQ(stack.GetTop(), "c:\\src\\");
    stack.Pop();
    EXPECT_EQ(stack.GetTop(), "c:\\");
    stack.Pop();
    EXPECT_EQ(stack.GetTop(), "");
    stack.Push("d");  // empty again: a new drive root
    EXPECT_EQ(stack.GetTop(), "d:\\");
}

TEST(PathStack, TopIsACopy) {
    CPathStack stack;
    stack.Push("c");
    std::string top = stack.GetTop();
    top += "changed";
    EXPECT_EQ(stack.GetTop(), "c:\\");
}

// One entry text and what the four functions make of it.
struct EntryRow {
    const char* entry;
    bool bracket;
    bool parent;
    const char* name;   // between the brackets
    const char* drive;  // the character at index 2
};

class ListingEntries : public testing::TestWithParam<EntryRow> {};

TEST_P(ListingEntries, ReadAsTheFormReadsThem) {
    const EntryRow& row = GetParam();
    EXPECT_EQ(IsBracketEntry(row.entry), row.bracket);
    EXPECT_EQ(IsParentEntry(row.entry), row.parent);
    EXPECT_EQ(DirectoryNameOfEntry(row.entry), row.name);
    EXPECT_EQ(DriveLetterOfEntry(row.entry), row.drive);
}

// The functions cut by position and do not check for brackets: main.cpp loses its first and last
// character and gives ain.cp, and its index 2 is i. Entries too short for a cut or for index 2,
// such as [ and the empty one, give an empty string.
INSTANTIATE_TEST_SUITE_P(Entries, ListingEntries,
                         testing::Values(EntryRow{"[-c-]", true, false, "-c-", "c"},
                                         EntryRow{"[src]", true, false, "src", "r"},
                                         EntryRow{"[..]", true, true, "..", "."},
                                         EntryRow{"[my docs]", true, false, "my docs", "y"},
                                         EntryRow{"main.cpp", false, false, "ain.cp", "i"},
                                         EntryRow{"[]", true, false, "", ""},
                                         EntryRow{"[", true, false, "", ""},
                                         EntryRow{"", false, false, "", ""}));

}  // namespace
