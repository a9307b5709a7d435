// SPDX-License-Identifier: MIT
// Choosing drives and moving through directories.
#include <gtest/gtest.h>

#include <string>

#include "FormFixture.h"
#include "tests/support/SystemOnly.h"
#include "tests/support/UnprivilegedChild.h"
#include "tests/support/Unreadable.h"

namespace {

using Navigation = FormTest;

// Drives the view's handlers over the small trees on drives c and d and checks the three things
// that must agree after each move: the top of the path stack, the directory list and the available
// files. Most tests call Start first, which fills the boxes and lists the chosen drive's root, and
// then choose drives or double-click entries. Others take a drive or folder away, so that a move
// finds nothing to list. Refill counts and cursor state show whether a handler did any work at
// all.
TEST_F(Navigation, StartListsTheRootOfDriveC) {
    TempDir elsewhere;
    // One name sorts after a bracket, one before it, and the third begins with a bracket just as a
    // drive entry does, so neither position nor first character is enough to tell files from
    // drives.
    elsewhere.Write("zeta.txt");
    elsewhere.Write("1.c");
    elsewhere.Write("[odd].c");
    ScopedWorkingDirectory inside(elsewhere.path());
    Start();
    // The working directory's files came with the drives and are gone again.
    EXPECT_EQ(drives.Texts(), (Texts{"[-c-]", "[-d-]"}));
    EXPECT_EQ(drives.GetCurSel(), 0);
    EXPECT_EQ(Top(), "c:\\");
    EXPECT_EQ(directories.Texts(), (Texts{"[docs]", "[src]"}));  // no parent at the root
    EXPECT_EQ(available.Texts(), (Texts{"top.cpp"}));            // "Source *.cpp;*.c"
    EXPECT_EQ(cursor.current(), RecordingCursorHost::kArrow);
    EXPECT_FALSE(cursor.hasCapture());
}

TEST_F(Navigation, DownIntoSubDirectoriesAndBackUp) {
    Start();
    DoubleClickDirectory("src");
    EXPECT_EQ(Top(), "c:\\src\\");
    EXPECT_EQ(directories.Texts(), (Texts{"[..]", "[lib]"}));
    EXPECT_EQ(available.Texts(), (Texts{"main.cpp", "util.c"}));
    DoubleClickDirectory("lib");
    EXPECT_EQ(Top(), "c:\\src\\lib\\");
    EXPECT_EQ(directories.Texts(), (Texts{"[..]"}));
    EXPECT_EQ(available.Texts(), (Texts{"list.cpp"}));
    DoubleClickDirectory("..");
    EXPECT_EQ(Top(), "c:\\src\\");
    EXPECT_EQ(directories.Texts(), (Texts{"[..]", "[lib]"}));
    DoubleClickDirectory("..");
    EXPECT_EQ(Top(), "c:\\");
    EXPECT_EQ(directories.FindStringExact(-1, "[..]"), kError);
}

TEST_F(Navigation, ChoosingAnotherDriveLeavesOnlyItsRoot) {
    Start();
    DoubleClickDirectory("src");
    DoubleClickDirectory("lib");
    ChooseDrive('d');
    EXPECT_EQ(Top(), "d:\\");
    EXPECT_EQ(directories.Texts(), (Texts{"[work]"}));
    EXPECT_EQ(available.Texts(), (Texts{"d.c"}));
    view.m_pathStack.Pop();
    EXPECT_EQ(Top(), "");  // the root was the only entry
}

TEST_F(Navigation, ChoosingTheSameDriveAgainGoesBackToItsRoot) {
    Start();
    DoubleClickDirectory("src");
    DoubleClickDirectory("lib");
    // Called directly, as the selection does not change. The handler starts again from the root
    // and does not push a second c.
    view.OnSelchangeDrives();  // drive c is still the chosen one
    EXPECT_EQ(Top(), "c:\\");
    EXPECT_EQ(directories.Texts(), (Texts{"[docs]", "[src]"}));
}

TEST_F(Navigation, DoubleClickWithoutAnEntryDoesNothing) {
    Start();
    DoubleClickDirectory("src");
    // Listing a directory switches redrawing off, so an unchanged count means that no listing took
    // place.
    const int refills = directories.redrawOffCount();
    directories.SetCurSel(kError);
    view.OnDblclkDirectories();
    directories.AddString("");  // an empty entry, as no listing makes it
    directories.SetCurSel(directories.FindStringExact(-1, ""));
    view.OnDblclkDirectories();
    EXPECT_EQ(Top(), "c:\\src\\");
    EXPECT_EQ(directories.redrawOffCount(), refills);  // nothing was listed again
    EXPECT_FALSE(cursor.hasCapture());
}

TEST_F(Navigation, WithoutDriveCThereIsNoSelectionAndNothingMoves) {
    // An empty folder takes the letter out of the map. This comes before Start, which fills the
    // drives box from it.
    DriveMap::Process().Map('c', "");
    Start();
    EXPECT_EQ(drives.Texts(), (Texts{"[-d-]"}));
    EXPECT_EQ(drives.GetCurSel(), kError);
    EXPECT_EQ(Top(), "");
    EXPECT_EQ(directories.Texts(), Texts{});
}

TEST_F(Navigation, ALaterStartWithoutDriveCKeepsWhereTheUserWas) {
    Start();
    DoubleClickDirectory("src");
    DriveMap::Process().Map('c', "");
    // The drives box is refilled and ends without a selection, so the drive handler returns before
    // it touches the path stack or the lists.
    Start();  // the initial update after a New or Open
    EXPECT_EQ(drives.GetCurSel(), kError);
    EXPECT_EQ(Top(), "c:\\src\\");
    EXPECT_EQ(directories.Texts(), (Texts{"[..]", "[lib]"}));
    EXPECT_EQ(filters.GetCurSel(), 0);
}

TEST_F(Navigation, DriveWithoutAFolderListsNothing) {
    // A drive is offered as soon as it is mapped, whether or not its folder exists, so it can be
    // chosen and becomes the top.
    DriveMap::Process().Map('e', (c.path() / "no such folder").string());
    Start();
    ChooseDrive('e');
    EXPECT_EQ(Top(), "e:\\");
    EXPECT_EQ(directories.Texts(), Texts{});
    EXPECT_EQ(available.Texts(), Texts{});
    ChooseDrive('c');  // the way back
    EXPECT_EQ(Top(), "c:\\");
}

TEST_F(Navigation, FolderThatVanishedListsNothingAndKeepsTheStack) {
    Start();
    DoubleClickDirectory("src");
    // Removed behind the view's back: the [lib] entry from the earlier listing is still there to
    // be double-clicked.
    std::filesystem::remove_all(c.path() / "src" / "lib");
    DoubleClickDirectory("lib");
    EXPECT_EQ(Top(), "c:\\src\\lib\\");
    EXPECT_EQ(directories.Texts(), Texts{});  // no parent entry either
    EXPECT_EQ(available.Texts(), Texts{});
}

TEST_F(Navigation, UnreadableFolderListsNothing) {
    KELMORA_POSIX_ONLY("a folder without permissions");
    c.Write("locked/inside.cpp");
    c.MakeDir("locked/deeper");
    Start();
    UnprivilegedChild::GiveAway(c.path());
    // Permission bits do not stop root, so the steps run in the child, after the tree has been
    // given away.
    UnprivilegedChild::Run([&] {
        // A failed assertion here leaves only the lambda, which skips the checks that need an
        // unreadable folder.
        ASSERT_TRUE(MakeUnreadable(c.path() / "locked")) << "the folder still reads for this user";
        DoubleClickDirectory("locked");
        EXPECT_EQ(Top(), "c:\\locked\\");
        EXPECT_EQ(directories.Texts(), Texts{});
        EXPECT_EQ(available.Texts(), Texts{});
        ChooseDrive('c');  // the way back lists again
        EXPECT_EQ(Top(), "c:\\");
        EXPECT_EQ(directories.Texts(), (Texts{"[docs]", "[locked]", "[src]"}));
    });
}

TEST_F(Navigation, AvailableFilesAreListedWhileTheDirectoriesDoNotRedraw) {
    Start();
    std::vector<bool> directoriesRedrawAtRefill;
    // The spy reports a reset before it empties the list, so this records the directory list's
    // redraw state at the start of the refill.
    available.onEvent = [&](const std::string& event) {
        if (event == "reset")
            directoriesRedrawAtRefill.push_back(directories.redraw());
    };
    DoubleClickDirectory("src");
    // A single false means one refill of the files, made while the directory list was still
    // switched off.
    EXPECT_EQ(directoriesRedrawAtRefill, std::vector<bool>{false});
    EXPECT_TRUE(directories.redraw());
    EXPECT_TRUE(available.redraw());
}

}  // namespace
