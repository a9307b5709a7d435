// SPDX-License-Identifier: MIT
// The form as a keyboard user meets it: the focus from the start, the tab cycle, Return on
// the buttons and in the lists, the keyboard selection of the extended-selection lists, and
// the lists' scrolling after a refill.

#include <QAccessible>
#include <QKeyEvent>
#include <QScrollBar>

#include "tests/qt/DesktopFixture.h"

namespace {

using KeyboardTest = DesktopTest;

// The expected focus stops, read as a ring: the last one is followed by the first.
const std::vector<int> kTabOrder = {
    IDC_DRIVES,    IDC_DIRECTORIES,  IDC_FILTERS, IDC_AVAILABLE_FILES, IDC_SELECTED_FILES,
    IDC_ADD_FILES, IDC_REMOVE_FILES, IDC_GO,      IDC_RESULTS};

// Returns false if the window does not become active within QTest's time limit. Callers assert on
// it, because an inactive window has no focus widget and the key presses would have no target.
bool Activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

TEST_F(KeyboardTest, FocusStartsOnTheDrivesBoxAndNineTabsComeBack) {
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    ASSERT_EQ(QApplication::focusWidget(), d.form()->Control(IDC_DRIVES));
    // From the real first focus: every Tab lands on the next stop of the template's order.
    for (std::size_t i = 1; i <= kTabOrder.size(); ++i) {
        // The key goes to whatever has the focus now, as a real one would, so the loop follows the
        // actual path and does not set the focus itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The remainder closes the ring: Tab 1 must reach entry 1, Directories, and Tab 9 gives 9
        // % 9 = 0, Drives. That last step also shows that the Results box passes Tab on.
        EXPECT_EQ(QApplication::focusWidget(), d.form()->Control(kTabOrder[i % kTabOrder.size()]))
            << "after Tab " << i;
    }
    // Shift+Tab goes the other way round.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // The loop ended on Drives, so one step back wraps round to the last stop.
    EXPECT_EQ(QApplication::focusWidget(), d.form()->Control(IDC_RESULTS));
}

TEST_F(KeyboardTest, TheFormGetsItsFocusBackWhenTheWindowIsActivatedAgain) {
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    // Go is not where the focus starts, so finding it there again shows that the focus was
    // remembered and not merely reset to Drives.
    d.form()->Control(IDC_GO)->setFocus();
    QWidget other;
    other.show();
    ASSERT_TRUE(Activate(&other));
    ASSERT_TRUE(Activate(d.window()));
    EXPECT_EQ(QApplication::focusWidget(), d.form()->Control(IDC_GO));
}

TEST_F(KeyboardTest, ReturnOnAFocusedButtonPressesIt) {
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    d.control<QListWidget>(IDC_AVAILABLE_FILES)->selectAll();
    auto* add = d.control<QPushButton>(IDC_ADD_FILES);
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    d.Settle();
    EXPECT_EQ(d.Items(IDC_SELECTED_FILES), QStringList{"c:\\top.c"});
    auto* go = d.control<QPushButton>(IDC_GO);
    go->setFocus();
    // The keypad's Enter is a different key code from Return, and both have to press the button.
    QTest::keyClick(go, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(d.Results(),
              "Lines\tCode\tComment\t\tFile\n\n01\t01\t00\t\tc:\\top.c\n\n01\t01\t00\t\tTotal\n");
}

TEST_F(KeyboardTest, ReturnInTheDirectoriesListOpensTheChosenFolder) {
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    auto* directories = d.control<QListWidget>(IDC_DIRECTORIES);
    directories->setFocus();
    directories->setCurrentRow(0);  // [src]
    QTest::keyClick(directories, Qt::Key_Return);
    d.Settle();
    EXPECT_EQ(d.Items(IDC_DIRECTORIES), QStringList{"[..]"});
    // The initial filter is still in force, so the util.h in this folder is not listed.
    EXPECT_EQ(d.Items(IDC_AVAILABLE_FILES), QStringList{"main.cpp"});
    // The first line of the tooltip is the current path; what follows the line break is left open.
    EXPECT_TRUE(directories->toolTip().startsWith("c:\\src\\\n"))
        << directories->toolTip().toStdString();
}

TEST_F(KeyboardTest, ReturnInTheDrivesBoxActsAsChoosing) {
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    // Moving into a folder first gives Return something to undo; at the root, the list would look
    // the same before and after.
    d.DoubleClick(IDC_DIRECTORIES, "[src]");
    auto* drives = d.control<QComboBox>(IDC_DRIVES);
    drives->setFocus();
    // The box already shows drive C, so its selection does not change. Return alone must trigger
    // the choice, which goes back to the root.
    QTest::keyClick(drives, Qt::Key_Return);
    d.Settle();
    EXPECT_EQ(d.Items(IDC_DIRECTORIES), QStringList{"[src]"});  // back at c:\ .
}

// One row: the entries of the Available Files list, the selection and the caret before the
// key, the key, and the selection after it.
struct SelectionRow {
    // Serves as the test's name suffix, so it must be unique and made of letters and digits, as
    // GoogleTest requires.
    const char* name;
    std::vector<std::string> files;
    std::vector<int> selectedBefore;
    int caret;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::vector<int> selectedAfter;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in place of its
// raw bytes.
void PrintTo(const SelectionRow& row, std::ostream* out) {
    *out << row.name;
}

// The fixture has its own empty folders and does not build on DesktopTest, whose root already
// holds files. The list thus shows only the row's files, and the row's numbers are positions in
// it.
class KeyboardSelection : public testing::TestWithParam<SelectionRow> {
  protected:
    TempDir config;
    TempDir root;
};

TEST_P(KeyboardSelection, SelectsAsTheWindowsListDoes) {
    const SelectionRow& row = GetParam();
    for (const std::string& file : row.files) {
        root.Write(file, "x;\n");
    }
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    auto* list = d.control<QListWidget>(IDC_AVAILABLE_FILES);
    // A file hidden by the filter would shift the positions or make item() return null below, so
    // the count is checked first.
    ASSERT_EQ(list->count(), static_cast<int>(row.files.size()));
    list->setFocus();
    // NoUpdate moves the caret and leaves the selection alone. The selection is then cleared,
    // which keeps the caret, and the row's entries are selected last. In another order, the caret
    // or the selection would not be the one the row describes.
    list->selectionModel()->setCurrentIndex(list->model()->index(row.caret, 0),
                                            QItemSelectionModel::NoUpdate);
    list->clearSelection();
    for (int i : row.selectedBefore) {
        list->item(i)->setSelected(true);
    }
    QTest::keyClick(list, static_cast<Qt::Key>(row.key), row.modifiers);
    std::vector<int> selected;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected()) {
            selected.push_back(i);
        }
    }
    EXPECT_EQ(selected, row.selectedAfter);
}

const std::vector<std::string> kOne = {"only.c"};
// The names are given in sorted order, so position i in the list is file i here.
const std::vector<std::string> kThree = {"a.c", "b.c", "c.c"};

// Several rows press a key that cannot move the caret, yet the selection must still change. In
// DownAtTheLastEntry the caret stays on 2 while the selection goes from {0, 1} to {2}; in
// UpInOneEntry it goes from nothing to {0}.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardSelection,
    testing::Values(
        SelectionRow{"HomeInOneEntry", kOne, {}, 0, Qt::Key_Home, Qt::NoModifier, {0}},
        SelectionRow{"EndInOneEntry", kOne, {}, 0, Qt::Key_End, Qt::NoModifier, {0}},
        SelectionRow{"ShiftEndInOneEntry", kOne, {}, 0, Qt::Key_End, Qt::ShiftModifier, {0}},
        SelectionRow{"UpInOneEntry", kOne, {}, 0, Qt::Key_Up, Qt::NoModifier, {0}},
        SelectionRow{"DownAtTheLastEntry", kThree, {0, 1}, 2, Qt::Key_Down, Qt::NoModifier, {2}},
        SelectionRow{"HomeAtTheFirstEntry", kThree, {1, 2}, 0, Qt::Key_Home, Qt::NoModifier, {0}},
        SelectionRow{"DownMovesTheSelection", kThree, {0}, 0, Qt::Key_Down, Qt::NoModifier, {1}},
        SelectionRow{
            "ShiftEndSelectsTheRange", kThree, {}, 0, Qt::Key_End, Qt::ShiftModifier, {0, 1, 2}}),
    [](const testing::TestParamInfo<SelectionRow>& info) { return std::string(info.param.name); });

// After a refill the Directories list has its caret on the first entry and nothing chosen:
// the first key chooses the entry at the caret, wherever the caret ends up, and Return then
// opens it.
struct FirstKeyRow {
    const char* name;
    std::vector<std::string> folders;  // besides src/, which sorts first
    int key;
    QStringList opened;  // the Directories list after Return
};

void PrintTo(const FirstKeyRow& row, std::ostream* out) {
    *out << row.name;
}

// As above, the folders start empty, so the Directories list holds src and the row's folders and
// nothing else.
class DirectoriesFirstKey : public testing::TestWithParam<FirstKeyRow> {
  protected:
    TempDir config;
    TempDir root;
};

TEST_P(DirectoriesFirstKey, ChoosesTheEntryAtTheCaretAndReturnOpensIt) {
    const FirstKeyRow& row = GetParam();
    root.Write("src/main.cpp", "x;\n");
    for (const std::string& folder : row.folders) {
        // A folder comes into being through a file written below it.
        root.Write(folder + "/f.c", "x;\n");
    }
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    // Choosing the drive again refills the list, as choosing another drive does.
    auto* drives = d.control<QComboBox>(IDC_DRIVES);
    ASSERT_EQ(QApplication::focusWidget(), drives);
    // The index is the one already chosen, so the drive stays the same and only the refill takes
    // place.
    d.Choose(IDC_DRIVES, drives->currentIndex());
    QTest::keyClick(drives, Qt::Key_Tab);
    auto* directories = d.control<QListWidget>(IDC_DIRECTORIES);
    ASSERT_EQ(QApplication::focusWidget(), directories);
    // The caret is expected on the first entry, so the checks below hold only if that entry is
    // src.
    ASSERT_EQ(directories->item(0)->text(), "[src]");
    QTest::keyClick(directories, static_cast<Qt::Key>(row.key));
    ASSERT_EQ(directories->selectedItems().size(), 1);
    // The key must choose src even where it is Down: the first key selects at the caret before any
    // movement counts.
    EXPECT_EQ(directories->selectedItems().front()->text(), "[src]");
    QTest::keyClick(directories, Qt::Key_Return);
    d.Settle();
    EXPECT_EQ(d.Items(IDC_DIRECTORIES), row.opened);
}

// src has no subfolders, so opening it leaves just [..] in each row. With a second folder present,
// opening tools by mistake would give the same list, which is why the chosen entry is checked
// before Return.
INSTANTIATE_TEST_SUITE_P(
    Keys, DirectoriesFirstKey,
    testing::Values(FirstKeyRow{"DownInOneEntry", {}, Qt::Key_Down, {"[..]"}},
                    FirstKeyRow{"HomeInOneEntry", {}, Qt::Key_Home, {"[..]"}},
                    FirstKeyRow{"EndInOneEntry", {}, Qt::Key_End, {"[..]"}},
                    FirstKeyRow{"UpInOneEntry", {}, Qt::Key_Up, {"[..]"}},
                    FirstKeyRow{"SpaceInOneEntry", {}, Qt::Key_Space, {"[..]"}},
                    FirstKeyRow{"HomeInTwoEntries", {"tools"}, Qt::Key_Home, {"[..]"}},
                    FirstKeyRow{"UpInTwoEntries", {"tools"}, Qt::Key_Up, {"[..]"}},
                    FirstKeyRow{"SpaceInTwoEntries", {"tools"}, Qt::Key_Space, {"[..]"}}),
    [](const testing::TestParamInfo<FirstKeyRow>& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, ARefilledListStartsAtItsTopLeft) {
    // One very long name forces sideways scrolling, and the thirty files below force vertical
    // scrolling.
    root.Write("src/" + std::string(120, 'w') + ".cpp", "x;\n");
    for (int i = 0; i < 30; ++i) {
        // Starting at 100 keeps the numbers at three digits, f100 to f129, so they sort by name as
        // they do by number.
        root.Write("src/f" + std::to_string(100 + i) + ".cpp", "x;\n");
    }
    Desktop d(config, root);
    d.DoubleClick(IDC_DIRECTORIES, "[src]");
    auto* available = d.control<QListWidget>(IDC_AVAILABLE_FILES);
    d.Settle();
    // Without something to scroll, both positions would be 0 anyway and the final checks would
    // prove nothing.
    ASSERT_GT(available->horizontalScrollBar()->maximum(), 0);
    ASSERT_GT(available->verticalScrollBar()->maximum(), 0);
    available->horizontalScrollBar()->setValue(available->horizontalScrollBar()->maximum());
    available->verticalScrollBar()->setValue(available->verticalScrollBar()->maximum());
    d.DoubleClick(IDC_DIRECTORIES, "[..]");  // c:\ holds only top.c
    EXPECT_EQ(d.Items(IDC_AVAILABLE_FILES), QStringList{"top.c"});
    EXPECT_EQ(available->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(available->verticalScrollBar()->value(), 0);
}

TEST_F(KeyboardTest, ALongEntryScrollsFullyIntoViewWhateverComesAfterIt) {
    // The name has 2 + 90 + 7 = 99 characters. It sorts first so that the shorter entries after it
    // could wrongly narrow the list's scroll width.
    const std::string longName = "a_" + std::string(90, 'm') + "_long.c";
    root.Write(longName, "x;\n");  // sorts first; top.c and z.c come after it
    root.Write("z.c", "x;\n");
    Desktop d(config, root);
    auto* available = d.control<QListWidget>(IDC_AVAILABLE_FILES);
    ASSERT_EQ(d.Items(IDC_AVAILABLE_FILES).front().toStdString(), longName);
    d.Settle();
    // The width is measured with the list's own font, so the check does not depend on the fonts
    // installed.
    const int textWidth =
        available->fontMetrics().horizontalAdvance(QString::fromStdString(longName));
    EXPECT_GE(available->horizontalScrollBar()->maximum() + available->viewport()->width(),
              textWidth);
    // Scrolling far enough is not sufficient: the entry's own rectangle must also hold the whole
    // text, or its end would not be painted.
    EXPECT_GE(available->visualItemRect(available->item(0)).width(), textWidth);
    for (int id : {IDC_DIRECTORIES, IDC_AVAILABLE_FILES, IDC_SELECTED_FILES}) {
        // With eliding on, Qt would shorten a long entry with dots and its end could not be
        // reached by scrolling.
        EXPECT_EQ(d.control<QListWidget>(id)->textElideMode(), Qt::ElideNone) << id;
    }
}

// Assistive tools read the accessible name. The boxes and lists have no text of their own to serve
// as one and take it from the label beside them, colon included.
TEST_F(KeyboardTest, EveryControlIsNamedByItsLabel) {
    Desktop d(config, root);
    const std::pair<int, const char*> names[] = {{IDC_DRIVES, "Drives:"},
                                                 {IDC_DIRECTORIES, "Directories:"},
                                                 {IDC_FILTERS, "Filters:"},
                                                 {IDC_AVAILABLE_FILES, "Available Files:"},
                                                 {IDC_SELECTED_FILES, "Selected Files:"},
                                                 {IDC_ADD_FILES, "Add Files"},
                                                 {IDC_REMOVE_FILES, "Remove Files"},
                                                 {IDC_GO, "Go"},
                                                 {IDC_RESULTS, "Results:"}};
    for (const auto& [id, name] : names) {
        EXPECT_EQ(d.form()->Control(id)->accessibleName(), name) << id;
    }
}

TEST_F(KeyboardTest, CtrlQQuitsThroughTheSaveQuestion) {
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    d.Click(IDC_GO);
    d.prompts.answers.push_back(IDCANCEL);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    d.Settle();
    ASSERT_EQ(d.prompts.shown.size(), 1u);  // asked, and Cancel keeps the program running
    // The next key is sent to the focus widget, which needs a window that is still there.
    ASSERT_NE(d.framework->mainWindow(), nullptr);
    d.prompts.answers.push_back(IDNO);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    d.Settle();
    // The record of prompts keeps growing, so 2 means that the second Ctrl+Q asked once more.
    EXPECT_EQ(d.prompts.shown.size(), 2u);
    EXPECT_EQ(d.framework->mainWindow(), nullptr);
}

TEST_F(KeyboardTest, TheWindowOpensInsideTheScreensAvailableArea) {
    Desktop d(config, root);
    const QRect area = d.window()->screen()->availableGeometry();
    // geometry() leaves out the window's frame, so this covers the area inside the title bar and
    // borders.
    EXPECT_TRUE(area.contains(d.window()->geometry())) << area.width() << "x" << area.height();
    // A form larger than the window scrolls.
    if (d.form()->form()->width() > d.form()->viewport()->width()) {
        // Checked only where the form is wider than what is visible; on a large enough screen
        // there is nothing to scroll and 0 is correct.
        EXPECT_GT(d.form()->horizontalScrollBar()->maximum(), 0);
    }
}

}  // namespace
