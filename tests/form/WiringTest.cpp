// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "FormFixture.h"
#include "platform/commands/CommandIds.h"
#include "platform/commands/MessageMap.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/Document.h"
#include "resources/ResourceIds.h"
#include "tests/support/MemoryClipboard.h"

namespace {

// The form's controls by number, as the platform builds them.
class MemorySite : public ControlSite {
  public:
    // Only references are kept, so the controls must outlive the site.
    MemorySite(MemoryComboBox& drives, MemoryListBox& directories, MemoryComboBox& filters,
               MemoryListBox& available, MemoryListBox& selected, MemoryEdit& results)
        : m_drives(drives),
          m_directories(directories),
          m_filters(filters),
          m_available(available),
          m_selected(selected),
          m_results(results) {}
    // A number that belongs to no list box gives null, also when another kind of control has it,
    // such as IDC_DRIVES.
    ListBoxBackend* FindListBox(int id) override {
        switch (id) {
            case IDC_DIRECTORIES:
                return &m_directories;
            case IDC_AVAILABLE_FILES:
                return &m_available;
            case IDC_SELECTED_FILES:
                return &m_selected;
            default:
                return nullptr;
        }
    }
    ComboBoxBackend* FindComboBox(int id) override {
        return id == IDC_DRIVES ? &m_drives : id == IDC_FILTERS ? &m_filters : nullptr;
    }
    EditBackend* FindEdit(int id) override { return id == IDC_RESULTS ? &m_results : nullptr; }

  private:
    MemoryComboBox& m_drives;
    MemoryListBox& m_directories;
    MemoryComboBox& m_filters;
    MemoryListBox& m_available;
    MemoryListBox& m_selected;
    MemoryEdit& m_results;
};

// The view here starts unbound, and the tests drive it from outside: OnInitialUpdate binds it to
// the controls of the site, and then notifications, commands or direct calls act on it. Results
// are read from the memory controls behind the site, not only through the view's handles.
class WiringTest : public FormTest {
  protected:
    WiringTest() : site(drives, directories, filters, available, selected, boundResults) {
        // A view that no initial update has bound yet.
        fresh.SetControlSite(&site);
        fresh.SetDocument(&document);
        fresh.SetCursorHost(&cursor);
    }
    // The order of these members matters: the box takes the clipboard's address, the site refers
    // to the box, and the view is given the site and the document. Destruction runs backwards, so
    // the view goes first.
    MemoryClipboard clipboard;
    MemoryEdit boundResults{&clipboard};
    MemorySite site;
    CDocument document;
    CFileView fresh;
};

TEST_F(WiringTest, InitialUpdateBindsAndListsDriveC) {
    // Setting the site in the fixture binds nothing yet; the handles are bound in the initial
    // update.
    EXPECT_FALSE(fresh.m_results.IsBound());
    fresh.OnInitialUpdate();
    EXPECT_TRUE(fresh.m_drives.IsBound());
    EXPECT_TRUE(fresh.m_results.IsBound());
    std::string text;
    fresh.m_drives.GetLBText(fresh.m_drives.GetCurSel(), text);
    EXPECT_EQ(text, "[-c-]");
    fresh.m_filters.GetLBText(fresh.m_filters.GetCurSel(), text);
    EXPECT_EQ(text, "Source *.cpp;*.c");
    EXPECT_EQ(available.horizontalExtent(), 640);
    EXPECT_EQ(selected.horizontalExtent(), 640);
    EXPECT_EQ(fresh.m_pathStack.GetTop(), "c:\\");
    EXPECT_EQ(directories.Texts(), (Texts{"[docs]", "[src]"}));
    // Only top.cpp is listed because the selected filter takes *.cpp and *.c.
    EXPECT_EQ(available.Texts(), (Texts{"top.cpp"}));
    // The initial update holds the wait guard as well: cursor restored, capture released.
    EXPECT_FALSE(cursor.hasCapture());
    EXPECT_EQ(cursor.current(), RecordingCursorHost::kArrow);
    // The wait cursor is the first thing the update asks of the host, so the guard is in place
    // before any other host call.
    EXPECT_EQ(cursor.calls().front(), "LoadCursor wait");
}

TEST_F(WiringTest, NotificationsReachTheirHandlers) {
    fresh.OnInitialUpdate();
    // Written after the initial update has filled the lists, so the file can show up only when the
    // list is filled again.
    c.Write("one.c", "x;\n// y\n");
    fresh.m_filters.SetCurSel(4);
    // SetCurSel only moves the selection in the box. The notification has to be passed in by hand
    // for the view to list the files anew.
    EXPECT_TRUE(fresh.OnNotify(IDC_FILTERS, CBN_SELCHANGE));
    const int one = available.FindStringExact(-1, "one.c");
    // A failed search gives a negative index, which must not go on to SetSel, so the test stops
    // here.
    ASSERT_GE(one, 0);
    available.SetSel(one, true);
    EXPECT_TRUE(fresh.OnNotify(IDC_ADD_FILES, BN_CLICKED));
    EXPECT_EQ(selected.Texts(), (Texts{"c:\\one.c"}));
    // Choosing files leaves the document unmodified; it is the count started by IDC_GO that marks
    // it.
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(fresh.OnNotify(IDC_GO, BN_CLICKED));
    EXPECT_TRUE(document.IsModified());
    // The file has two lines, one of code ("x;") and one of comment ("// y"), which gives 02, 01
    // and 01. With a single file the Total row repeats its numbers.
    EXPECT_EQ(boundResults.text(),
              "Lines\tCode\tComment\t\tFile\r\n\r\n02\t01\t01\t\tc:\\one."
              "c\r\n\r\n02\t01\t01\t\tTotal\r\n");
    // The caret stands after the last append.
    EXPECT_EQ(boundResults.selectionEnd(), boundResults.text().size());
    // A notification no handler takes is left to others.
    EXPECT_FALSE(fresh.OnNotify(IDC_RESULTS, BN_CLICKED));
    // IDC_GO does have a handler, but for BN_CLICKED: the control number and the notification code
    // must both match.
    EXPECT_FALSE(fresh.OnNotify(IDC_GO, LBN_DBLCLK));
}

TEST_F(WiringTest, GoWithNothingSelectedEmptiesTheBoxAndMarksTheDocument) {
    fresh.OnInitialUpdate();
    // Old text is put in first, so that the empty box below shows that OnGo cleared it.
    boundResults.SetWindowText("an old report");
    fresh.OnGo();
    EXPECT_EQ(boundResults.text(), "");
    EXPECT_TRUE(document.IsModified());
}

TEST_F(WiringTest, CopyTakesTheWholeReportAndLeavesNoSelection) {
    fresh.OnInitialUpdate();
    boundResults.SetWindowText("Lines\tCode\r\nrow\r\n");
    boundResults.SetSel(2, 5, false);  // a partial selection by the user
    EXPECT_TRUE(fresh.HandlesCommand(ID_EDIT_COPY));
    EXPECT_TRUE(fresh.OnCmdMsg(ID_EDIT_COPY));
    // The clipboard holds all the text, not just the three characters from 2 to 5 that were
    // selected.
    EXPECT_EQ(clipboard.GetText(), "Lines\tCode\r\nrow\r\n");
    // Equal ends mean an empty selection: the user's partial one is not put back after the copy.
    EXPECT_EQ(boundResults.selectionStart(), boundResults.selectionEnd());
    EXPECT_EQ(boundResults.scrollCount(), 0);
    EXPECT_FALSE(fresh.HandlesCommand(ID_FILE_NEW));
}

}  // namespace
