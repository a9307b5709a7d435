// SPDX-License-Identifier: MIT
// The Filters box and the Available Files list.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FormFixture.h"
#include "form/FilterSpec.h"
#include "resources/FilterTable.h"

namespace {

// c:\mixed\ holds every extension in upper and lower case, names without a matching
// extension, a hidden file, a sub-directory with a source's name and a FIFO.
class Filters : public FormTest {
  protected:
    // The tree has to be complete before Start and the double-click, since the directory is listed
    // at that moment.
    void SetUp() override {
        for (const char* name :
             {"a.cpp", "B.CPP", "c.c", "D.C", "e.hpp", "F.HPP", "g.h", "H.H", "i.rc", "J.RC",
              "readme", "notes.txt", "x.cpp.bak", "y.cc", ".hidden.cpp", ".hidden.h"}) {
            c.Write(std::string("mixed/") + name);
        }
        // These two directories and the FIFO match the source and header patterns by name, so a
        // listing that went by name alone would show them.
        c.MakeDir("mixed/sub.cpp");
        c.MakeDir("mixed/inc.h");
        c.MakeFifo("mixed/pipe.c");
        Start();
        DoubleClickDirectory("mixed");
    }
};

struct FilterRow {
    int index;
    Texts names;
};

class EachFilter : public Filters, public testing::WithParamInterface<FilterRow> {};

TEST_P(EachFilter, ListsTheMatchingPlainFilesInOneSortedList) {
    // An entry put there beforehand, to show that a change of filter leaves Selected Files as it
    // was.
    selected.AddString("c:\\src\\main.cpp");
    const Texts directoriesBefore = directories.Texts();
    ChooseFilter(GetParam().index);
    EXPECT_EQ(available.Texts(), GetParam().names);
    // Only the Available Files list changes.
    EXPECT_EQ(Top(), "c:\\mixed\\");
    EXPECT_EQ(directories.Texts(), directoriesBefore);
    EXPECT_EQ(selected.Texts(), Texts{"c:\\src\\main.cpp"});
    EXPECT_TRUE(available.redraw());
}

// The order ignores case, so B.CPP stands between a.cpp and c.c. Row 2 mixes the matches of four
// patterns into one order instead of one group per pattern. Patterns match the whole extension:
// y.cc and x.cpp.bak appear under *.* only, which also takes readme, a name without a dot.
INSTANTIATE_TEST_SUITE_P(
    Table, EachFilter,
    testing::Values(FilterRow{0, {"a.cpp", "B.CPP", "c.c", "D.C"}},
                    FilterRow{1, {"e.hpp", "F.HPP", "g.h", "H.H"}},
                    FilterRow{2, {"a.cpp", "B.CPP", "c.c", "D.C", "e.hpp", "F.HPP", "g.h", "H.H"}},
                    FilterRow{3, {"i.rc", "J.RC"}},
                    FilterRow{4,
                              {"a.cpp", "B.CPP", "c.c", "D.C", "e.hpp", "F.HPP", "g.h", "H.H",
                               "i.rc", "J.RC", "notes.txt", "readme", "x.cpp.bak", "y.cc"}}));

TEST_F(Filters, TheBoxHoldsTheFiveRecordsInTableOrder) {
    EXPECT_EQ(filters.Texts(), (Texts{"Source *.cpp;*.c", "Header *.hpp;*.h",
                                      "Code *.cpp;*.c;*.hpp;*.h", "Resource *.rc", "All *.*"}));
    EXPECT_EQ(filters.GetCurSel(), 0);
    // Keeps each entry's item data, which is the address of its CFilterSpec, to compare with the
    // addresses after the second fill.
    std::uintptr_t first[5];
    for (int i = 0; i < 5; ++i) {
        first[i] = filters.GetItemData(i);
        const auto* filter = reinterpret_cast<const CFilterSpec*>(first[i]);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->m_strCaption, kFilterTable[static_cast<std::size_t>(i)].caption);
        // All four pattern slots are compared, including those that a record with fewer patterns
        // does not need.
        for (std::size_t p = 0; p < 4; ++p) {
            EXPECT_EQ(filter->m_strPatterns[p],
                      kFilterTable[static_cast<std::size_t>(i)].patterns[p]);
        }
    }
    // A later fill (after a New or Open) uses the same records and chooses entry 0 again.
    ChooseFilter(3);
    view.FillFiltersBox();
    EXPECT_EQ(filters.GetCount(), 5);
    EXPECT_EQ(filters.GetCurSel(), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(filters.GetItemData(i), first[i]);
    }
}

// This view has had no drive chosen, so its path stack is empty and the pattern carries no
// directory in front.
TEST_F(Filters, WithAnEmptyPathStackThePatternsNameTheWorkingDirectory) {
    CFileView fresh;
    MemoryComboBox freshFilters(false);
    MemoryListBox freshAvailable({.sorted = true, .extendedSelection = true});
    fresh.m_filters.Attach(&freshFilters);
    fresh.m_availableFiles.Attach(&freshAvailable);
    fresh.FillFiltersBox();
    freshFilters.SetCurSel(3);
    // Entered before the handler runs, because the relative pattern is resolved at the time of
    // listing.
    ScopedWorkingDirectory inside(c.path() / "mixed");
    fresh.OnSelchangeFilters();
    EXPECT_EQ(freshAvailable.Texts(), (Texts{"i.rc", "J.RC"}));
}

TEST_F(Filters, WithoutASelectionOrARecordTheListIsLeftAlone) {
    const Texts before = available.Texts();
    // The text alone could not tell an untouched list from one refilled with the same files, so
    // the redraw switches are counted too.
    const int refills = available.redrawOffCount();
    filters.SetCurSel(kError);
    view.OnSelchangeFilters();
    filters.AddString("no record");
    // The five records take indexes 0 to 4, so the added entry, which was given no item data, is
    // number 5.
    filters.SetCurSel(5);
    view.OnSelchangeFilters();
    EXPECT_EQ(available.Texts(), before);
    EXPECT_EQ(available.redrawOffCount(), refills);
}

TEST_F(Filters, RefillingDropsTheUsersSelection) {
    ChooseFilter(4);
    Select(available, {"a.cpp", "readme"});
    // The same filter again still refills the list, and the new entries start unselected.
    ChooseFilter(4);
    EXPECT_EQ(available.GetSelCount(), 0);
}

}  // namespace
