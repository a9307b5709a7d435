// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/MemoryComboBox.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/controls/MemoryListBox.h"
#include "platform/text/NoCase.h"
#include "tests/support/MemoryClipboard.h"

namespace {

using Texts = std::vector<std::string>;

// A handle that was never attached must be usable without a check by the caller: commands do
// nothing, counts are 0, texts are empty, and calls that return an index give kError.
TEST(UnboundHandles, DoNothingAndReadAsEmpty) {
    CListBox list;
    CComboBox combo;
    CEdit edit;
    list.ResetContent();
    EXPECT_EQ(list.AddString("x"), kError);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), kError);
    // Filled beforehand to show that a failing GetText still empties the caller's string.
    std::string text = "stale";
    EXPECT_EQ(list.GetText(0, text), kError);
    EXPECT_EQ(text, "");
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetCurSel(), kError);
    edit.SetWindowText("ignored");
    EXPECT_EQ(edit.GetWindowText(), "");
    // An unbound handle has no lines at all, while a bound but empty box has one.
    EXPECT_EQ(edit.GetLineCount(), 0);
}

TEST(MemoryListBox, SortedListKeepsItsOwnOrder) {
    MemoryListBox box({.sorted = true, .extendedSelection = true});
    // Added out of order on purpose. Folders come before files because [ (91) sorts below the
    // lower-case letters (from 97) that names are folded to, and [..] leads because the dot is
    // below every letter.
    for (const char* name : {"b.c", "A.c", "a.c", "C.h", "[x]", "[fx2]", "[fx]", "[..]"}) {
        box.AddString(name);
    }
    // A folder by its name: [fx] before [fx2], as fx before fx2.
    EXPECT_EQ(box.Texts(), (Texts{"[..]", "[fx]", "[fx2]", "[x]", "A.c", "a.c", "b.c", "C.h"}));
}

// The duplicate test of paths: on Linux names that differ in case are different files and a
// drive letter is one drive in either case; Windows folds the case of the whole path.
TEST(ListBox, FindPathFindsTheSameFileOnly) {
    MemoryListBox box({.sorted = false, .extendedSelection = true});
    CListBox list;
    list.Attach(&box);
    // The first three differ only in case: three files on Linux, one on Windows. The fourth is
    // another file on both.
    for (const char* path : {"c:\\a\\UP.C", "C:\\a\\up.c", "c:\\a\\Up.c", "c:\\b.c"}) {
        list.AddString(path);
    }
    struct Row {
        const char* path;
        int onLinux;
        int onWindows;
    };
    // Each row gives the expected index for both systems. C:\a\Up.c finds item 2 on Linux, where
    // only the drive letter is folded, but item 0 on Windows, where all three spellings match and
    // the first one wins. c:\B.C finds nothing on Linux, since the stored name is b.c.
    const Row rows[] = {{"c:\\a\\UP.C", 0, 0},      {"c:\\a\\up.c", 1, 0},  {"C:\\a\\Up.c", 2, 0},
                        {"c:\\a\\uP.c", kError, 0}, {"c:\\B.C", kError, 3}, {"c:\\b.c", 3, 3}};
    for (const Row& row : rows) {
#ifdef _WIN32
        EXPECT_EQ(list.FindPath(row.path), row.onWindows) << row.path;
#else
        EXPECT_EQ(list.FindPath(row.path), row.onLinux) << row.path;
#endif
    }
    CListBox unbound;
    EXPECT_EQ(unbound.FindPath("c:\\b.c"), kError);
}

TEST(MemoryListBox, FindStringExactIgnoresCaseAndFollowsDeletes) {
    MemoryListBox box({.sorted = false, .extendedSelection = true});
    box.AddString("c:\\src\\main.cpp");
    box.AddString("c:\\src\\b.h");
    box.AddString("C:\\SRC\\B.H");
    EXPECT_EQ(box.FindStringExact(-1, "C:\\SRC\\MAIN.CPP"), 0);
    EXPECT_EQ(box.FindStringExact(-1, "c:\\src\\B.h"), 1);
    // The search goes on after the given index, so the match at 1 is passed over and the one at 2
    // is found.
    EXPECT_EQ(box.FindStringExact(1, "c:\\src\\b.h"), 2);  // searching on after index 1
    box.DeleteString(1);
    // The deletion moved the last item from 2 to 1, and the search must give the new index.
    EXPECT_EQ(box.FindStringExact(-1, "c:\\src\\b.h"), 1);
    box.DeleteString(1);
    EXPECT_EQ(box.FindStringExact(-1, "c:\\src\\b.h"), kError);
    box.ResetContent();
    // The reset must clear what the search uses as well as the texts, or this would still find
    // item 0.
    EXPECT_EQ(box.FindStringExact(-1, "c:\\src\\main.cpp"), kError);
}

TEST(MemoryListBox, ExtendedSelection) {
    MemoryListBox box({.sorted = false, .extendedSelection = true});
    for (const char* name : {"a", "b", "c", "d"}) {
        box.AddString(name);
    }
    // Selected in the order 3, 1; GetSelItems below gives them in ascending order of index.
    box.SetSel(3, true);
    box.SetSel(1, true);
    EXPECT_EQ(box.GetSelCount(), 2);
    int indexes[4] = {};
    EXPECT_EQ(box.GetSelItems(4, indexes), 2);
    EXPECT_EQ(indexes[0], 1);
    EXPECT_EQ(indexes[1], 3);
    box.SetRedraw(false);
    box.SetRedraw(true);
    // Only the switch off is counted, so one pair of calls gives 1.
    EXPECT_EQ(box.redrawOffCount(), 1);
    EXPECT_TRUE(box.redraw());
}

TEST(MemoryComboBox, FindStringIsAPrefixSearchAndMinusOneSelectsNothing) {
    MemoryComboBox box(/*sorted=*/true);
    box.AddString("[-d-]");
    box.AddString("[-c-]");
    EXPECT_EQ(box.Texts(), (Texts{"[-c-]", "[-d-]"}));
    // The text lacks the closing bracket and has a capital C: a prefix is enough and case does not
    // matter.
    EXPECT_EQ(box.FindString(-1, "[-C-"), 0);
    // The failed search hands its error value straight to SetCurSel, which takes it as a request
    // for no selection and returns kError too.
    EXPECT_EQ(box.SetCurSel(box.FindString(-1, "[-e-]")), kError);
    EXPECT_EQ(box.GetCurSel(), kError);
    EXPECT_EQ(box.SetCurSel(1), 1);
    box.SetItemData(1, 42);
    EXPECT_EQ(box.GetItemData(1), std::uintptr_t{42});
}

// EM_GETLINE: the capacity in the buffer's first word, no CR LF, no terminator.
int FetchLine(const MemoryEdit& edit, int index, char (&buffer)[2048], std::uint16_t capacity) {
    // Filling with z shows afterwards how far GetLine wrote. The capacity then takes the place of
    // the first two bytes, where the text will go.
    std::memset(buffer, 'z', sizeof buffer);
    std::memcpy(buffer, &capacity, sizeof capacity);
    return edit.GetLine(index, buffer);
}

TEST(MemoryEdit, LinesAreTheTextSplitAtCrLf) {
    MemoryEdit edit;
    EXPECT_EQ(edit.GetLineCount(), 1);  // an empty box has one line
    edit.SetWindowText("Lines\r\n\r\nrow\r\n");
    // Three CR LF pairs make four lines; the last is empty because the text ends with a pair.
    EXPECT_EQ(edit.GetLineCount(), 4);
    char buffer[2048];
    EXPECT_EQ(FetchLine(edit, 0, buffer, 2047), 5);
    // With room to spare a terminator does follow the text.
    EXPECT_STREQ(buffer, "Lines");
    EXPECT_EQ(FetchLine(edit, 1, buffer, 2047), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(FetchLine(edit, 2, buffer, 2), 2);
    // A capacity of 2 takes r and o of "row", and the third byte is still the z of the fill.
    EXPECT_EQ(std::string(buffer, 3), "roz");  // full to the capacity: no terminator
    EXPECT_EQ(FetchLine(edit, 3, buffer, 2047), 0);
}

TEST(MemoryEdit, AppendingAtTheCaretKeepsTheLineIndexTrue) {
    MemoryEdit edit;
    CEdit box;
    box.Attach(&edit);
    box.SetWindowText("");
    std::string expected;
    // The pieces cut lines and even a CR LF pair in two: "a\r" and "\nb" make one break, not two.
    // Together they read "a\r\nbc\r\n\r\nd", which is the four lines a, bc, an empty one and d.
    for (const char* piece : {"a\r", "\nb", "c\r\n", "\r\n", "d"}) {
        // This drops any selection and leaves the caret after the last insertion, so ReplaceSel
        // appends.
        box.SetSel(-1, -1);
        box.GetLineCount();  // force the index so that appends must extend it
        box.ReplaceSel(piece);
        expected += piece;
    }
    EXPECT_EQ(box.GetWindowText(), expected);
    EXPECT_EQ(box.GetLineCount(), 4);
    char buffer[2048];
    FetchLine(edit, 1, buffer, 2047);
    EXPECT_STREQ(buffer, "bc");
    FetchLine(edit, 3, buffer, 2047);
    EXPECT_STREQ(buffer, "d");
}

TEST(MemoryEdit, AFetchIndexesOnlyAsFarAsItsLineAndAppendsStillCount) {
    // The first line is fetched before the rest is indexed; text appended then is found
    // when the index goes on, and lines addressed by size_t agree with the fetches.
    MemoryEdit edit;
    // Ends in a lone CR, whose LF comes with the text appended below; the pair must count as one
    // break.
    edit.SetWindowText("head\r\nx\r");
    char buffer[2048];
    EXPECT_EQ(FetchLine(edit, 0, buffer, 2047), 4);
    edit.SetSel(-1, -1, false);
    // Puts the caret at offset 8, the end of the text; the -1 above does not name a position.
    edit.SetSel(static_cast<int>(edit.text().size()), -1, false);
    edit.ReplaceSel("\ny\r\n", false);
    EXPECT_EQ(edit.GetLineCount(), 4);
    EXPECT_EQ(edit.LineCount(), 4u);
    EXPECT_EQ(edit.LineText(1), "x");
    EXPECT_EQ(edit.LineText(2), "y");
    EXPECT_EQ(edit.LineText(3), "");
    // The text is now "head\r\nx\r\ny\r\n": head starts at 0, x at 6 and y at 9. Offset 8 is the
    // LF after x and belongs to the line it ends. An offset past the end, such as 100, gives the
    // last line.
    EXPECT_EQ(edit.LineStart(2), 9u);
    EXPECT_EQ(edit.LineOf(9), 2u);
    EXPECT_EQ(edit.LineOf(8), 1u);
    EXPECT_EQ(edit.LineOf(100), 3u);
    FetchLine(edit, 2, buffer, 2047);
    EXPECT_STREQ(buffer, "y");
}

TEST(MemoryEdit, CopyPutsTheSelectionOnTheClipboard) {
    MemoryClipboard clipboard;
    MemoryEdit edit(&clipboard);
    edit.SetWindowText("whole\r\ntext");
    // From 0 to -1 selects the whole text.
    edit.SetSel(0, -1, true);
    edit.Copy();
    // Clearing the selection afterwards does not touch what was copied.
    edit.SetSel(-1, -1, true);
    EXPECT_EQ(clipboard.GetText(), "whole\r\ntext");
    EXPECT_EQ(edit.selectionStart(), edit.selectionEnd());
}

}  // namespace

namespace {

// The wrapping search of the list box message, done the slow way.
int ReferenceFind(const std::vector<std::string>& texts, int start, const std::string& text) {
    const int count = static_cast<int>(texts.size());
    // The search begins after start and wraps, so the item at start is tried last. A start of -1
    // or past the end begins at 0. With the last index, first equals count and the remainder below
    // brings it back to 0. An empty list never enters the loop, so there is no division by zero.
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        if (EqualNoCase(texts[static_cast<std::size_t>(i)], text)) {
            return i;
        }
    }
    return kError;
}

// The parameter says whether the list is sorted.
class FindAfterChanges : public testing::TestWithParam<bool> {};

// Adds and deletes anywhere, in sorted and unsorted lists, keep the hash's answers equal to a
// scan's, from every start.
TEST_P(FindAfterChanges, AgreesWithAScanFromEveryStart) {
    MemoryListBox box({.sorted = GetParam(), .extendedSelection = true});
    // Two pairs differ only in case, so the list holds many equal items and the answers depend on
    // the start.
    const std::vector<std::string> words = {"a.c", "A.C", "b.h", "B.h", "c.cpp", "[x]"};
    // A fixed seed makes the same steps in each run, so a failing step can be repeated.
    unsigned seed = 12345;
    auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods. The bound must not be 0.
        return (seed >> 16) % bound;
    };
    for (int step = 0; step < 400; ++step) {
        const unsigned what = next(10);
        // Values 0 to 5 add and 6 to 8 delete, so the list tends to grow. An empty list always
        // gets an item, which also keeps the bound of the deletion above 0. A 9 resets the list
        // only in every fiftieth step and otherwise changes nothing.
        if (what < 6 || box.GetCount() == 0) {
            box.AddString(words[next(static_cast<unsigned>(words.size()))]);
        } else if (what < 9) {
            box.DeleteString(static_cast<int>(next(static_cast<unsigned>(box.GetCount()))));
        } else if (step % 50 == 0) {
            box.ResetContent();
        }
        const std::vector<std::string> texts = box.Texts();
        for (const std::string& word : words) {
            // Runs from -1 to one past the last index, so both starts that mean "from the top" are
            // covered.
            for (int start = -1; start <= box.GetCount(); ++start) {
                ASSERT_EQ(box.FindStringExact(start, word), ReferenceFind(texts, start, word))
                    << "step " << step << ", " << word << " from " << start;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SortedAndNot, FindAfterChanges, testing::Bool());

}  // namespace
