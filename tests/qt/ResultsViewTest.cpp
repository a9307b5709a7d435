// SPDX-License-Identifier: MIT
// The Results box on screen: the caret and the selection under the keyboard and the mouse,
// the focus frame, and a report of millions of lines that opens and scrolls to its end.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "backends/qt/QtEdit.h"
#include "backends/qt/QtResultsView.h"
#include "tests/support/MemoryClipboard.h"

namespace {

// Bytes: "ab" 0-1, CR LF 2-3, "cd" 4-5, "é" 6-7, CR LF 8-9, "" 10, CR LF 10-11, "last" 12-15.
const std::string kText = "ab\r\ncd\xC3\xA9\r\n\r\nlast";

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct KeyCase {
    const char* name;
    std::size_t start;  // the caret before the keys, without a selection
    std::vector<Key> keys;
    std::size_t anchor;
    std::size_t caret;
};

class ResultsKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ResultsKeys, MoveTheCaretAndTheSelection) {
    const KeyCase& c = GetParam();
    QtResultsView view;
    view.resize(300, 200);
    MemoryClipboard clipboard;
    QtEdit edit(&view, &clipboard);
    edit.SetWindowText(kText);
    edit.SetSel(static_cast<int>(c.start), static_cast<int>(c.start), false);
    edit.Sync();
    for (const Key& k : c.keys) {
        QTest::keyClick(&view, k.key, k.modifiers);
    }
    EXPECT_EQ(view.Anchor(), c.anchor);
    EXPECT_EQ(view.Caret(), c.caret);
    // The control's selection follows, so that a copy takes what is shown selected.
    EXPECT_EQ(edit.model().selectionStart(), std::min(c.anchor, c.caret));
    EXPECT_EQ(edit.model().selectionEnd(), std::max(c.anchor, c.caret));
}

constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, ResultsKeys,
    testing::Values(
        KeyCase{"RightStepsACharacter", 0, {{Qt::Key_Right}}, 1, 1},
        KeyCase{"RightOverTheLineEnd", 2, {{Qt::Key_Right}}, 4, 4},
        KeyCase{"RightOverAWholeCharacter", 6, {{Qt::Key_Right}}, 8, 8},
        KeyCase{"LeftOverAWholeCharacter", 8, {{Qt::Key_Left}}, 6, 6},
        KeyCase{"LeftOverTheLineEnd", 4, {{Qt::Key_Left}}, 2, 2},
        KeyCase{"LeftStopsAtTheStart", 0, {{Qt::Key_Left}}, 0, 0},
        KeyCase{"ShiftRightSelects", 0, {{Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}}, 0, 2},
        KeyCase{"ShiftLeftSelectsBackwards", 5, {{Qt::Key_Left, kShift}}, 5, 4},
        KeyCase{"ArrowWithoutShiftEndsTheSelection",
                0,
                {{Qt::Key_Right, kShift}, {Qt::Key_Right}},
                2,
                2},
        KeyCase{"DownKeepsTheColumn", 1, {{Qt::Key_Down}}, 5, 5},
        KeyCase{
            "DownThroughAnEmptyLineKeepsTheColumn", 5, {{Qt::Key_Down}, {Qt::Key_Down}}, 13, 13},
        KeyCase{"UpStopsAtTheFirstLine", 1, {{Qt::Key_Up}}, 1, 1},
        KeyCase{"ShiftDownSelectsALine", 0, {{Qt::Key_Down, kShift}}, 0, 4},
        KeyCase{"HomeAndEndOfTheLine", 5, {{Qt::Key_End}}, 8, 8},
        KeyCase{"ShiftHomeSelectsToTheLineStart", 5, {{Qt::Key_Home, kShift}}, 5, 4},
        KeyCase{"CtrlEndGoesToTheEnd", 0, {{Qt::Key_End, kCtrl}}, 16, 16},
        KeyCase{"CtrlHomeGoesToTheStart", 13, {{Qt::Key_Home, kCtrl}}, 0, 0},
        KeyCase{"CtrlShiftEndSelectsToTheEnd",
                4,
                {{Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier}},
                4,
                16},
        KeyCase{"CtrlASelectsAll", 5, {{Qt::Key_A, kCtrl}}, 0, 16},
        KeyCase{"PageDownStopsAtTheLastLine", 0, {{Qt::Key_PageDown}}, 12, 12}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(ResultsView, ASelectionMadeByKeysIsWhatCopyTakes) {
    QtResultsView view;
    MemoryClipboard clipboard;
    QtEdit edit(&view, &clipboard);
    edit.SetWindowText(kText);
    edit.Sync();
    QTest::keyClick(&view, Qt::Key_Down, kShift);
    QTest::keyClick(&view, Qt::Key_Right, kShift);
    edit.Copy();
    EXPECT_EQ(clipboard.GetText(), "ab\r\nc");
}

TEST(ResultsView, AClickPlacesTheCaretAndShiftClickSelects) {
    QtResultsView view;
    view.resize(300, 200);
    QtEdit edit(&view, nullptr);
    edit.SetWindowText("first line\r\nsecond line");
    edit.Sync();
    view.show();
    const int height = view.fontMetrics().lineSpacing();
    // Left of the second line's text: its start.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(0, height + 4));
    EXPECT_EQ(view.Caret(), 12u);
    EXPECT_FALSE(view.HasSelection());
    // Far right of the first line: its end, the selection from the caret before.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(290, 4));
    EXPECT_EQ(view.Anchor(), 12u);
    EXPECT_EQ(view.Caret(), 10u);
}

TEST(ResultsView, TheFocusIsSeen) {
    QtResultsView view;
    view.resize(200, 100);
    QtEdit edit(&view, nullptr);
    edit.SetWindowText("Lines\tCode\r\n");
    edit.Sync();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.clearFocus();
    const QImage without = view.grab().toImage();
    view.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(view.hasFocus());
    const QImage with = view.grab().toImage();
    // A frame round the text, where nothing is drawn without the focus.
    const QRect text = view.viewport()->geometry();
    const QPoint onTheFrame(text.left(), text.center().y());
    EXPECT_NE(without.pixel(onTheFrame), with.pixel(onTheFrame));
}

TEST(ResultsView, AReportOfMillionsOfLinesScrollsToItsEnd) {
    // Two million lines: the view takes them without laying them out, and its scroll range
    // counts every one.
    std::string text = "Lines\tCode\tComment\t\tFile\r\n";
    for (int i = 0; i < 2'000'000; ++i) {
        text += "\r\n";
    }
    text += "05\t04\t02\t\tTotal";
    QtResultsView view;
    view.resize(400, 300);
    QtEdit edit(&view, nullptr);
    edit.SetWindowText(text);
    edit.ScrollCaret();
    edit.Sync();
    const int page = view.verticalScrollBar()->pageStep();
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 2'000'002 - page);
    QTest::keyClick(&view, Qt::Key_End, kCtrl);
    EXPECT_EQ(view.Caret(), text.size());
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    EXPECT_EQ(view.FirstVisibleLine() + static_cast<std::size_t>(page), 2'000'002u);
}

}  // namespace
