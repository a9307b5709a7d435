// SPDX-License-Identifier: MIT
#include "platform/controls/DirectoryListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DriveMap.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/MemoryComboBox.h"
#include "platform/controls/MemoryListBox.h"
#include "tests/support/ProcessState.h"
#include "tests/support/SystemOnly.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnprivilegedChild.h"
#include "tests/support/Unreadable.h"

namespace {

using Entries = std::vector<std::string>;

// Drive c is a folder holding every kind of entry a listing meets; drive d a second one.
class DirectoryListing : public testing::Test {
  protected:
    // Each entry is there to be listed or left out for one reason, and the rows of ListingForms
    // rely on these exact names. The folders are mapped last, as drives c and d.
    void SetUp() override {
        c.Write("main.cpp");
        c.Write("Util.H");
        c.Write("readme");
        c.Write(".hidden.cpp");
#ifndef _WIN32
        // Windows names hold no backslash (these would be a folder "back"), CR or LF.
        c.Write("back\\slash.cpp");
        c.MakeDir("back\\dir");
        c.Write("line\nend.cpp");  // a report holds one path a line: no CR or LF in a name
        c.Write("carriage\rreturn.cpp");
        c.MakeDir("line\ndir");
#endif
        c.Write("[bracketed].cpp");
        c.MakeDir("src");
        // Writing the file also makes the folder src/lib, which the rows expect as [lib].
        c.Write("src/lib/list.hpp");
        c.MakeDir(".git");
        // The name would match *.cpp, so only its type can keep it out of a listing.
        c.MakeFifo("pipe.cpp");
        // Both links must succeed: if the first fails, the second is not tried and the flag stays
        // false.
        links = c.MakeLink("link.cpp", "main.cpp") && c.MakeLink("srclink", "src");
        c.MakeLink("dangling.cpp", "nowhere.cpp");
        d.Write("d.c");
        DriveMap::Process().Map('c', c.path().string());
        DriveMap::Process().Map('d', d.path().string());
    }

    // Declared ahead of the folders, so it exists before SetUp changes the map of the process and
    // is destroyed after both folders.
    ScopedDriveMap savedMap;
    TempDir c;
    TempDir d;
    bool links = false;  // the system made the symbolic links (Wine makes none)
};

// One call of ListDirectory and its exact result. The text in what becomes part of the test's
// name, so it has to stay different from the others even after the spaces and punctuation are
// replaced.
struct ListingRow {
    const char* what;
    unsigned attributes;
    const char* pattern;
    Entries entries;
};

class ListingForms : public DirectoryListing, public testing::WithParamInterface<ListingRow> {};

TEST_P(ListingForms, GiveTheEntriesInListOrder) {
    Entries expected = GetParam().entries;
    if (!links) {
        // This catches c:\srclink\*, which lists through the link itself: without links there is
        // no such folder to list.
        if (std::string_view(GetParam().pattern).find("link") != std::string_view::npos) {
            GTEST_SKIP() << "this system made no symbolic link";
        }
        // The other rows stay useful without links once the two link entries are taken out; the
        // rest keeps its order.
        std::erase_if(expected, [](const std::string& entry) {
            return entry == "[srclink]" || entry == "link.cpp";
        });
    }
    // Vectors are compared element by element, so a wrong order fails as much as a wrong name.
    EXPECT_EQ(ListDirectory(GetParam().attributes, GetParam().pattern), expected);
}

// DDL_DIRECTORY adds folders to the plain files, and DDL_EXCLUSIVE leaves the files out. The
// pattern *.* also takes readme, which has no dot. [bracketed].cpp is listed under DDL_READWRITE
// but not under DDL_DIRECTORY, where it could be taken for a folder.
INSTANTIATE_TEST_SUITE_P(
    Rows, ListingForms,
    testing::Values(
        // Sub-directories (links to one too) in brackets, no parent at a drive root, and the
        // plain files, but not one whose name would read as a bracketed entry.
        ListingRow{"root",
                   DDL_DIRECTORY,
                   "c:\\*",
                   {"[src]", "[srclink]", "link.cpp", "main.cpp", "readme", "Util.H"}},
        ListingRow{"below the root", DDL_DIRECTORY, "c:\\src\\*", {"[..]", "[lib]"}},
        ListingRow{"two down", DDL_DIRECTORY, "c:\\src\\lib\\*", {"[..]", "list.hpp"}},
        ListingRow{"through a link", DDL_DIRECTORY, "c:\\srclink\\*", {"[..]", "[lib]"}},
        ListingRow{
            "directories only", DDL_DIRECTORY | DDL_EXCLUSIVE, "c:\\*", {"[src]", "[srclink]"}},
        // Plain files only: no folders, FIFOs, dangling links, hidden names, or names holding
        // a backslash, a CR or an LF.
        ListingRow{"all files",
                   DDL_READWRITE,
                   "c:\\*.*",
                   {"[bracketed].cpp", "link.cpp", "main.cpp", "readme", "Util.H"}},
        ListingRow{"case of the pattern",
                   DDL_READWRITE,
                   "c:\\*.CPP",
                   {"[bracketed].cpp", "link.cpp", "main.cpp"}},
        ListingRow{"case of the name", DDL_READWRITE, "c:\\*.h", {"Util.H"}},
        ListingRow{"question mark", DDL_READWRITE, "c:\\m??n.*", {"main.cpp"}},
        ListingRow{"no match", DDL_READWRITE, "c:\\*.rc", {}},
        ListingRow{"other drive", DDL_READWRITE, "D:\\*", {"d.c"}},
        ListingRow{"unmapped drive", DDL_DIRECTORY, "e:\\*", {}},
        ListingRow{"missing folder", DDL_DIRECTORY, "c:\\gone\\*", {}},
        ListingRow{"a file, not a folder", DDL_DIRECTORY, "c:\\main.cpp\\*", {}},
        ListingRow{"drives only", DDL_DRIVES | DDL_EXCLUSIVE, "*", {"[-c-]", "[-d-]"}}),
    [](const testing::TestParamInfo<ListingRow>& info) {
        std::string name;
        for (const char ch : std::string(info.param.what)) {
            // GoogleTest takes only letters, digits and underscores in these names: "a file, not a
            // folder" becomes "a_file__not_a_folder". The cast is needed because std::isalnum is
            // undefined for negative char values.
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST_F(DirectoryListing, DrivesComeWithTheFilesOfTheWorkingDirectory) {
    // A pattern without a drive is looked up in the working directory, so the test moves into the
    // folder of drive d.
    ScopedWorkingDirectory inside(d.path());
    // Without DDL_EXCLUSIVE the drives come first and the matching files follow.
    EXPECT_EQ(ListDirectory(DDL_DRIVES, "*"), (Entries{"[-c-]", "[-d-]", "d.c"}));
    EXPECT_EQ(ListDirectory(DDL_READWRITE, "*.c"), (Entries{"d.c"}));
}

TEST_F(DirectoryListing, DriveLettersAreLowerCaseAndFollowTheMap) {
    // An empty path takes a drive out of the map. The capital C removes the drive that SetUp
    // mapped as c.
    DriveMap::Process().Map('C', "");
    DriveMap::Process().Map('Q', d.path().string());
    EXPECT_EQ(ListDirectory(DDL_DRIVES | DDL_EXCLUSIVE, "*"), (Entries{"[-d-]", "[-q-]"}));
}

TEST_F(DirectoryListing, DriveMappedToTheFileSystemRootHasNoParentEntry) {
#ifdef _WIN32
    DriveMap::Process().Map('r', "C:\\");
#else
    DriveMap::Process().Map('r', "/");
#endif
    const Entries entries = ListDirectory(DDL_DIRECTORY | DDL_EXCLUSIVE, "r:\\*");
    // An empty listing would run the loop below zero times and prove nothing.
    EXPECT_FALSE(entries.empty());
    for (const std::string& entry : entries) {
        EXPECT_NE(entry, "[..]");
    }
}

TEST_F(DirectoryListing, UnreadableFolderListsNothing) {
    KELMORA_POSIX_ONLY("a folder without permissions");
    const auto locked = c.MakeDir("locked");
    c.Write("locked/inside.cpp");
    c.MakeDir("locked/deeper");
    // Root reads a folder whatever its permission bits say, so the checks run in a child without
    // privileges. The tree is given away first so that the child can change the folder's mode.
    UnprivilegedChild::GiveAway(c.path());
    UnprivilegedChild::Run([&] {
        ASSERT_TRUE(MakeUnreadable(locked)) << "the folder still reads for this user";
        EXPECT_EQ(ListDirectory(DDL_DIRECTORY, "c:\\locked\\*"), Entries{});
        EXPECT_EQ(ListDirectory(DDL_READWRITE, "c:\\locked\\*.*"), Entries{});
        // The drive itself still lists for this user.
        EXPECT_EQ(ListDirectory(DDL_READWRITE, "c:\\main.*"), Entries{"main.cpp"});
    });
}

// In the sorted lists' order, so a sorted list appends each entry at its end.
TEST_F(DirectoryListing, NamesComeInTheSortedListsOrder) {
    // Windows keeps no two names that differ only in case: "a.c" would be "A.c".
    const bool caseSensitive = !std::filesystem::exists(d.path() / "D.C");
    for (const char* name : {"b.c", "A.c", "a.c", "_x.c", "C.c", "1.c", "~.c", "[y.c", "\xe9.c"}) {
        // On a file system that ignores case, "a.c" would overwrite "A.c" instead of making a
        // second file.
        if (caseSensitive || std::string_view(name) != "a.c") {
            d.Write(name);
        }
    }
    d.MakeDir("B");
    d.MakeDir("_");
    d.MakeDir("fx2");
    d.MakeDir("fx");
    const Entries listed = ListDirectory(DDL_READWRITE, "d:\\*.c");
    // Names compare with letters folded to lower case: [ (91) and _ (95) come before a (97), and ~
    // (126) after z. Folded to upper case, _ would follow the letters. A.c and a.c are equal when
    // folded, and the capital comes first. The byte \xe9 counts as 233, not as a negative char, so
    // it is last.
    Entries expected{"1.c", "[y.c", "_x.c", "A.c", "a.c", "b.c", "C.c", "d.c", "~.c", "\xe9.c"};
    if (!caseSensitive) {
        // Index 4 is "a.c", the name that was not written.
        expected.erase(expected.begin() + 4);
    }
    EXPECT_EQ(listed, expected);
    MemoryListBox sorted({.sorted = true, .extendedSelection = false});
    CListBox handle;
    handle.Attach(&sorted);
    handle.Dir(DDL_DIRECTORY, "d:\\*");
    // The list sorts for itself and ListDirectory returns its own order; the two must agree entry
    // for entry.
    EXPECT_EQ(ListDirectory(DDL_DIRECTORY, "d:\\*"), sorted.Texts());
    const Entries folders = ListDirectory(DDL_DIRECTORY | DDL_EXCLUSIVE, "d:\\*");
    // Gives an entry's position, or the size of the list when the entry is not there.
    const auto at = [&folders](const char* entry) {
        return std::find(folders.begin(), folders.end(), entry) - folders.begin();
    };
    // Compared as whole strings, [fx2] would come first, because 2 (50) is below ] (93). The order
    // must come from the names inside the brackets.
    EXPECT_LT(at("[fx]"), at("[fx2]"));
}

TEST_F(DirectoryListing, HandlesAddEveryEntryAndUnboundOnesNothing) {
    MemoryListBox list({.sorted = true, .extendedSelection = false});
    CListBox listHandle;
    EXPECT_EQ(listHandle.Dir(DDL_DIRECTORY, "c:\\*"), kError);
    listHandle.Attach(&list);
    list.AddString("zzz");
    // The result is an index and not a count: [..] goes in at 0 and [lib] at 1, ahead of zzz, so
    // it is 1 although the list now holds three items.
    EXPECT_EQ(listHandle.Dir(DDL_DIRECTORY, "c:\\src\\*"), 1);  // index of the last added
    EXPECT_EQ(list.Texts(), (Entries{"[..]", "[lib]", "zzz"}));
    // Drive e is not mapped, so nothing is added and there is no last index to return.
    EXPECT_EQ(listHandle.Dir(DDL_DIRECTORY, "e:\\*"), kError);

    MemoryComboBox combo(true);
    CComboBox comboHandle;
    EXPECT_EQ(comboHandle.Dir(DDL_DRIVES | DDL_EXCLUSIVE, "*"), kError);
    comboHandle.Attach(&combo);
    EXPECT_EQ(comboHandle.Dir(DDL_DRIVES | DDL_EXCLUSIVE, "*"), 1);
    EXPECT_EQ(combo.Texts(), (Entries{"[-c-]", "[-d-]"}));
}

}  // namespace
