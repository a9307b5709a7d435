// SPDX-License-Identifier: MIT
// Adding to and removing from the Selected Files list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormFixture.h"
#include "tests/support/SystemOnly.h"

namespace {

class Selection : public FormTest {
  protected:
    void SetUp() override {
        Start();
        DoubleClickDirectory("src");
        ChooseFilter(4);  // main.cpp, util.c, util.h
    }
};

TEST_F(Selection, AddingWithNothingSelectedChangesNothing) {
    selected.AddString("c:\\top.cpp");
    view.OnAddFiles();
    EXPECT_EQ(selected.Texts(), Texts{"c:\\top.cpp"});
    // Nothing was selected, so the handler returns before it switches either list off.
    EXPECT_EQ(selected.redrawOffCount(), 0);
    EXPECT_FALSE(cursor.hasCapture());
}

TEST_F(Selection, SelectedFilesGoBehindTheEntriesInTheAvailableListsOrder) {
    selected.AddString("d:\\d.c");
    // Selected out of order on purpose: the entries are added by their index in the list, not in
    // the order of the clicks.
    Select(available, {"util.h", "main.cpp", "util.c"});
    view.OnAddFiles();
    EXPECT_EQ(selected.Texts(),
              (Texts{"d:\\d.c", "c:\\src\\main.cpp", "c:\\src\\util.c", "c:\\src\\util.h"}));
    EXPECT_EQ(available.GetSelCount(), 3);  // the user's selection stays
}

// Names that differ only in case are different files: only the same path (its drive
// letter in either case) is not added again, whether Add Files or a project put it there.
TEST_F(Selection, APathAlreadyThereIsNotAddedAgainButOneInAnotherCaseIs) {
    selected.AddString("C:\\src\\main.cpp");  // as a project file may hold them
    selected.AddString("c:\\SRC\\UTIL.C");
    Select(available, {"main.cpp", "util.c"});
    view.OnAddFiles();
    // The second call meets the entries of the first, so it must add nothing.
    view.OnAddFiles();
#ifdef _WIN32
    // Windows folds case: util.c is the UTIL.C already there.
    EXPECT_EQ(selected.Texts(), (Texts{"C:\\src\\main.cpp", "c:\\SRC\\UTIL.C"}));
#else
    EXPECT_EQ(selected.Texts(), (Texts{"C:\\src\\main.cpp", "c:\\SRC\\UTIL.C", "c:\\src\\util.c"}));
#endif
}

TEST_F(Selection, TwoNamesThatDifferInCaseOnlyGiveTwoEntries) {
    KELMORA_POSIX_ONLY("two names that differ only in case");
    c.Write("src/UTIL.C");
    // The new file came after the last listing, so the list has to be filled again before the file
    // can be selected.
    ChooseFilter(4);
    Select(available, {"UTIL.C", "util.c"});
    view.OnAddFiles();
    view.OnAddFiles();
    EXPECT_EQ(selected.Texts(), (Texts{"c:\\src\\UTIL.C", "c:\\src\\util.c"}));
}

TEST_F(Selection, EntriesKeepTheirDirectoriesWhateverHappensAfter) {
    Select(available, {"main.cpp"});
    view.OnAddFiles();
    DoubleClickDirectory("lib");
    Select(available, {"list.cpp"});
    view.OnAddFiles();
    ChooseFilter(1);
    ChooseDrive('d');
    EXPECT_EQ(selected.Texts(), (Texts{"c:\\src\\main.cpp", "c:\\src\\lib\\list.cpp"}));
}

TEST_F(Selection, BothListsStopRedrawingWhileAddingAndTheGuardEndsFirst) {
    std::vector<std::string> events;
    auto record = [&](const char* list) {
        // The list name is captured by value because it is a parameter that ends when record
        // returns, while the returned function is called later.
        return [&, list](const std::string& event) {
            if (event != "reset")
                events.push_back(std::string(list) + " " + event +
                                 (cursor.hasCapture() ? " (waiting)" : ""));
        };
    };
    available.onEvent = record("available");
    selected.onEvent = record("selected");
    Select(available, {"main.cpp"});
    view.OnAddFiles();
    // The mark shows whether the cursor was captured at each event. Both lists go off under the
    // wait guard, the guard ends, and only then are they switched on again, in the order in which
    // they went off.
    EXPECT_EQ(events, (std::vector<std::string>{"available redraw off (waiting)",
                                                "selected redraw off (waiting)",
                                                "available redraw on", "selected redraw on"}));
    EXPECT_EQ(cursor.current(), RecordingCursorHost::kArrow);
}

// The indexes to select, counted before anything is removed, and the entries that must remain.
struct RemoveRow {
    std::vector<int> chosen;
    Texts left;
};

class Removing : public Selection, public testing::WithParamInterface<RemoveRow> {};

TEST_P(Removing, TakesOutTheSelectedEntriesAndKeepsTheOrder) {
    for (const char* path : {"c:\\1.c", "c:\\2.c", "c:\\3.c", "c:\\4.c", "c:\\5.c"}) {
        selected.AddString(path);
    }
    for (int index : GetParam().chosen) {
        selected.SetSel(index, true);
    }
    view.OnRemoveFiles();
    EXPECT_EQ(selected.Texts(), GetParam().left);
    EXPECT_EQ(selected.redrawOffCount(), 0);  // removing switches no redrawing off
}

// The row {1, 3} catches a removal that runs forward: once index 1 is gone, 5.c has moved to index
// 3 and would be taken in place of 4.c.
INSTANTIATE_TEST_SUITE_P(
    Rows, Removing,
    testing::Values(RemoveRow{{1, 3}, {"c:\\1.c", "c:\\3.c", "c:\\5.c"}},
                    RemoveRow{{}, {"c:\\1.c", "c:\\2.c", "c:\\3.c", "c:\\4.c", "c:\\5.c"}},
                    RemoveRow{{0, 1, 2, 3, 4}, {}},
                    RemoveRow{{4}, {"c:\\1.c", "c:\\2.c", "c:\\3.c", "c:\\4.c"}}));

TEST_F(Selection, DoubleClicksActOnEverySelectedEntry) {
    Select(available, {"main.cpp", "util.h"});
    view.OnDblclkAvailableFiles();
    EXPECT_EQ(selected.Texts(), (Texts{"c:\\src\\main.cpp", "c:\\src\\util.h"}));
    selected.AddString("c:\\x.c");
    // Select clears the earlier selection first, so exactly these two entries are chosen, and they
    // are not neighbours.
    Select(selected, {"c:\\src\\main.cpp", "c:\\x.c"});
    view.OnDblclkSelectedFiles();
    EXPECT_EQ(selected.Texts(), Texts{"c:\\src\\util.h"});
}

TEST_F(Selection, AFailedFetchOfTheSelectionChangesNothing) {
    Select(available, {"main.cpp"});
    // Only the fetch of the indexes fails now. The entry is still selected, so the handler gets
    // past the check for an empty selection.
    available.failSelItems = true;
    view.OnAddFiles();
    EXPECT_EQ(selected.Texts(), Texts{});
    EXPECT_TRUE(available.redraw());
    selected.AddString("c:\\x.c");
    selected.SetSel(0, true);
    selected.failSelItems = true;
    view.OnRemoveFiles();
    EXPECT_EQ(selected.Texts(), Texts{"c:\\x.c"});
}

// Which operations hold a wait guard: one guard each, undone when they return.
struct GuardRow {
    const char* name;
    // The table holds handlers and refresh functions alike, so each must be a member without
    // parameters that returns nothing.
    void (CFileView::*operation)();
    int guards;
};

class Guards : public Selection, public testing::WithParamInterface<GuardRow> {};

TEST_P(Guards, AreHeldByTheLongerHandlersOnly) {
    // Gives each operation something to work on: a selected available file, a selected entry in
    // Selected Files and a chosen directory. Without these some handlers would return early.
    Select(available, {"main.cpp"});
    view.OnAddFiles();
    selected.SetSel(0, true);
    directories.SetCurSel(directories.FindStringExact(-1, "[lib]"));
    // The setup called OnAddFiles, whose capture would otherwise be counted as well.
    cursor.ClearCalls();
    (view.*GetParam().operation)();
    int captures = 0;
    for (const std::string& call : cursor.calls()) {
        captures += call == "SetCapture";
    }
    EXPECT_EQ(captures, GetParam().guards);
    EXPECT_EQ(cursor.current(), RecordingCursorHost::kArrow);
    EXPECT_FALSE(cursor.hasCapture());
}

// The double-click handlers also count 1, so a second guard nested inside the first would show up
// as 2. The refresh and fill functions take none and leave the wait cursor to the handler that
// calls them.
INSTANTIATE_TEST_SUITE_P(
    Handlers, Guards,
    testing::Values(GuardRow{"SelchangeDrives", &CFileView::OnSelchangeDrives, 1},
                    GuardRow{"DblclkDirectories", &CFileView::OnDblclkDirectories, 1},
                    GuardRow{"SelchangeFilters", &CFileView::OnSelchangeFilters, 1},
                    GuardRow{"AddFiles", &CFileView::OnAddFiles, 1},
                    GuardRow{"RemoveFiles", &CFileView::OnRemoveFiles, 1},
                    GuardRow{"DblclkAvailable", &CFileView::OnDblclkAvailableFiles, 1},
                    GuardRow{"DblclkSelected", &CFileView::OnDblclkSelectedFiles, 1},
                    GuardRow{"RefreshDirectories", &CFileView::RefreshDirectories, 0},
                    GuardRow{"RefreshFiles", &CFileView::RefreshFiles, 0},
                    GuardRow{"FillDrivesBox", &CFileView::FillDrivesBox, 0},
                    GuardRow{"FillFiltersBox", &CFileView::FillFiltersBox, 0}),
    [](const testing::TestParamInfo<GuardRow>& info) { return std::string(info.param.name); });

}  // namespace
