// SPDX-License-Identifier: MIT
// The form as a desktop user meets it: input made while a command holds the wait cursor goes
// nowhere, the list boxes show the focus, Return in the file lists does what a double-click
// does, End after a refill goes to the last entry, typing finds a folder by its name, and
// folders sort as their names do.

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/commands/MessageMap.h"
#include "tests/qt/DesktopFixture.h"

namespace {

using DesktopUserTest = DesktopTest;

bool Activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The view's cursor host, passed through; while the wait cursor shows for the first time,
// a click on `target` is posted, as a user's click waits in the queue during a long count.
class ClickDuringWait : public CursorHost {
  public:
    ClickDuringWait(CursorHost& host, QWidget* target) : m_host(host), m_target(target) {}
    CursorHandle LoadCursor(SystemCursor which) override { return m_host.LoadCursor(which); }
    CursorHandle SetCursor(CursorHandle cursor) override {
        if (cursor == m_host.LoadCursor(SystemCursor::Wait)) {
            ++waits;
            if (waits == 1) {
                const QPointF at(m_target->width() / 2.0, m_target->height() / 2.0);
                const QPointF global = m_target->mapToGlobal(at);
                for (const QEvent::Type type :
                     {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QCoreApplication::postEvent(
                        m_target, new QMouseEvent(type, at, global, Qt::LeftButton,
                                                  type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                   : Qt::NoButton,
                                                  Qt::NoModifier));
                }
                QCoreApplication::postEvent(
                    m_target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
            }
        }
        return m_host.SetCursor(cursor);
    }
    void SetCapture() override { m_host.SetCapture(); }
    void ReleaseCapture() override { m_host.ReleaseCapture(); }

    int waits = 0;

  private:
    CursorHost& m_host;
    QWidget* m_target;
};

TEST_F(DesktopUserTest, AClickOnGoDuringACountGoesNowhere) {
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    d.control<QListWidget>(IDC_AVAILABLE_FILES)->selectAll();
    d.Click(IDC_ADD_FILES);
    CFormView& view = *d.app.GetView();
    auto* go = d.control<QPushButton>(IDC_GO);
    CursorHost& original = view.GetCursorHost();
    ClickDuringWait host(original, go);
    view.SetCursorHost(&host);
    go->click();
    d.Settle();
    view.SetCursorHost(&original);
    EXPECT_EQ(host.waits, 1);  // one count: the click made during it was not replayed
    EXPECT_EQ(d.Results(),
              "Lines\tCode\tComment\t\tFile\n\n01\t01\t00\t\tc:\\top.c\n\n01\t01\t00\t\tTotal\n");
}

// The caret's entry of a list as it is painted (the first entry while there is no caret):
// the frame around the list may change with the focus, but that is easily missed.
QImage PaintedCaret(QListWidget* list) {
    const QModelIndex caret =
        list->currentIndex().isValid() ? list->currentIndex() : list->model()->index(0, 0);
    return list->viewport()->grab(list->visualRect(caret)).toImage();
}

TEST_F(DesktopUserTest, TheFocusCanBeSeenInTheFileListsAlsoAfterARefill) {
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    // Each list has the focus while it is filled anew: the filter chosen again refills
    // Available Files, Add Files fills the empty Selected Files.
    const std::pair<int, unsigned> refills[] = {{IDC_AVAILABLE_FILES, IDC_FILTERS},
                                                {IDC_SELECTED_FILES, IDC_ADD_FILES}};
    for (const auto& [id, by] : refills) {
        auto* list = d.control<QListWidget>(id);
        list->setFocus();
        ASSERT_TRUE(list->hasFocus());
        if (by == IDC_ADD_FILES) {
            d.control<QListWidget>(IDC_AVAILABLE_FILES)->selectAll();
            d.framework->Notify(IDC_ADD_FILES, BN_CLICKED);
        } else {
            d.framework->Notify(IDC_FILTERS, CBN_SELCHANGE);
        }
        d.Settle();
        ASSERT_GT(list->count(), 0);
        ASSERT_TRUE(list->hasFocus());
        list->clearSelection();
        const QImage focused = PaintedCaret(list);
        d.control<QPushButton>(IDC_GO)->setFocus();
        EXPECT_NE(PaintedCaret(list), focused) << "control " << id;
    }
}

struct ReturnRow {
    const char* name;
    int list;
    QStringList selectedAfter;
};

void PrintTo(const ReturnRow& row, std::ostream* out) {
    *out << row.name;
}

class ReturnInTheFileLists : public DesktopUserTest,
                             public testing::WithParamInterface<ReturnRow> {};

TEST_P(ReturnInTheFileLists, DoesWhatADoubleClickDoes) {
    const ReturnRow& row = GetParam();
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    if (row.list == IDC_SELECTED_FILES) {
        d.control<QListWidget>(IDC_AVAILABLE_FILES)->selectAll();
        d.Click(IDC_ADD_FILES);
    }
    auto* list = d.control<QListWidget>(row.list);
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    d.Settle();
    EXPECT_EQ(d.Items(IDC_SELECTED_FILES), row.selectedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ReturnInTheFileLists,
    testing::Values(ReturnRow{"AvailableFilesAdds", IDC_AVAILABLE_FILES, {"c:\\top.c"}},
                    ReturnRow{"SelectedFilesRemoves", IDC_SELECTED_FILES, {}}),
    [](const testing::TestParamInfo<ReturnRow>& info) { return std::string(info.param.name); });

TEST_F(DesktopUserTest, EndAfterARefillGoesToTheLastEntry) {
    root.Write("src/a/f.c", "x;\n");
    root.Write("src/b/f.c", "x;\n");
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    auto* directories = d.control<QListWidget>(IDC_DIRECTORIES);
    directories->setFocus();
    directories->setCurrentRow(0);                 // [src]
    QTest::keyClick(directories, Qt::Key_Return);  // refilled while it has the focus
    d.Settle();
    ASSERT_EQ(d.Items(IDC_DIRECTORIES), (QStringList{"[..]", "[a]", "[b]"}));
    QTest::keyClick(directories, Qt::Key_End);
    ASSERT_EQ(directories->selectedItems().size(), 1);
    EXPECT_EQ(directories->selectedItems().front()->text(), "[b]");
}

struct TypeRow {
    const char* name;
    const char* typed;
    const char* chosen;
};

void PrintTo(const TypeRow& row, std::ostream* out) {
    *out << row.name;
}

class TypeAheadInDirectories : public DesktopUserTest,
                               public testing::WithParamInterface<TypeRow> {};

TEST_P(TypeAheadInDirectories, FindsAFolderByItsName) {
    const TypeRow& row = GetParam();
    root.Write("alpha/f.c", "x;\n");
    root.Write("sample/f.c", "x;\n");
    Desktop d(config, root);
    ASSERT_TRUE(Activate(d.window()));
    auto* directories = d.control<QListWidget>(IDC_DIRECTORIES);
    ASSERT_EQ(d.Items(IDC_DIRECTORIES), (QStringList{"[alpha]", "[sample]", "[src]"}));
    directories->setFocus();
    QTest::keyClicks(directories, QString::fromLatin1(row.typed));
    ASSERT_EQ(directories->selectedItems().size(), 1);
    EXPECT_EQ(directories->selectedItems().front()->text().toStdString(), row.chosen);
}

INSTANTIATE_TEST_SUITE_P(Keys, TypeAheadInDirectories,
                         testing::Values(TypeRow{"OneLetter", "a", "[alpha]"},
                                         TypeRow{"Letters", "sr", "[src]"},
                                         TypeRow{"TheSameLetterAgainGoesOn", "ss", "[src]"},
                                         TypeRow{"UpperCase", "S", "[sample]"},
                                         TypeRow{"TheBracketStillWorks", "[a", "[alpha]"}),
                         [](const testing::TestParamInfo<TypeRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DesktopUserTest, FoldersSortAsTheirNames) {
    root.Write("fx2/f.c", "x;\n");
    root.Write("fx/f.c", "x;\n");
    root.Write("fx-a/f.c", "x;\n");
    Desktop d(config, root);
    EXPECT_EQ(d.Items(IDC_DIRECTORIES), (QStringList{"[fx]", "[fx-a]", "[fx2]", "[src]"}));
}

}  // namespace
