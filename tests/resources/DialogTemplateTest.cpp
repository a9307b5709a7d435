// SPDX-License-Identifier: MIT
// Dialog templates 101 and 102 and the mapping of dialog units to pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/DialogTemplate.h"
#include "resources/DialogUnits.h"
#include "resources/ResourceIds.h"

namespace {

using namespace style;

// Holds the two dialog templates to tables of expected values, and the unit mapping to worked
// numbers. The form's rows are matched by position, so adding or moving a control means changing
// the table at the same place; styles are looked up by control number instead. The mapping tests
// use a font of base size 6 by 13, and the rounding of MulDiv has its own rows, with halves,
// negative values and the failing cases.
struct ControlRow {
    ControlKind kind;
    int id;
    const char* text;
    int x, y, cx, cy;
};

// The form's controls in template order.
const ControlRow kFormRows[] = {
    {ControlKind::ComboBox, 104, "", 5, 12, 132, 71},
    {ControlKind::ListBox, 105, "", 5, 38, 132, 42},
    {ControlKind::ComboBox, 106, "", 6, 94, 132, 67},
    {ControlKind::ListBox, 107, "", 5, 120, 132, 55},
    {ControlKind::ListBox, 108, "", 5, 189, 132, 54},
    {ControlKind::PushButton, 110, "Add Files", 146, 229, 59, 14},
    {ControlKind::PushButton, 109, "Remove Files", 218, 229, 59, 14},
    {ControlKind::PushButton, 112, "Go", 290, 229, 59, 14},
    {ControlKind::Label, -1, "Drives:", 5, 1, 132, 8},
    {ControlKind::Label, -1, "Directories:", 5, 27, 132, 8},
    {ControlKind::Label, -1, "Filters:", 5, 83, 132, 8},
    {ControlKind::Label, -1, "Available Files:", 5, 109, 132, 8},
    {ControlKind::Label, -1, "Selected Files:", 6, 178, 132, 8},
    {ControlKind::Label, -1, "Results:", 145, 1, 95, 8},
    {ControlKind::EditBox, 111, "", 147, 12, 289, 209},
};

TEST(FormTemplate, ChildFormWithItsFontAndSize) {
    const DialogTemplate& form = GetFormTemplate();
    EXPECT_EQ(form.id, 101u);
    // Compared whole, so an additional style bit fails the test as much as a missing one.
    EXPECT_EQ(form.style, WsChild | DsSetFont);
    EXPECT_EQ(form.caption, "");
    EXPECT_EQ(form.x, 0);
    EXPECT_EQ(form.y, 0);
    EXPECT_EQ(form.cx, 463);
    EXPECT_EQ(form.cy, 255);
    EXPECT_EQ(form.fontName, "MS Sans Serif");
    EXPECT_EQ(form.pointSize, 8);
    // Compares addresses: the lookup by number must return the very template that GetFormTemplate
    // gives, not an equal copy.
    EXPECT_EQ(FindDialogTemplate(101), &form);
}

TEST(FormTemplate, ControlsInTemplateOrder) {
    const auto controls = GetFormTemplate().controls;
    // Stops the test on a different count, so that the loop can't index past the expected rows.
    ASSERT_EQ(controls.size(), std::size(kFormRows));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Counts from one in failure messages, while the index counts from zero.
        SCOPED_TRACE(i + 1);
        const ControlRow& want = kFormRows[i];
        EXPECT_EQ(controls[i].kind, want.kind);
        EXPECT_EQ(controls[i].id, want.id);
        EXPECT_EQ(controls[i].text, want.text);
        EXPECT_EQ(controls[i].x, want.x);
        EXPECT_EQ(controls[i].y, want.y);
        EXPECT_EQ(controls[i].cx, want.cx);
        EXPECT_EQ(controls[i].cy, want.cy);
        EXPECT_TRUE(controls[i].Has(WsChild | WsVisible));
    }
}

TEST(FormTemplate, TabStopsInTabOrder) {
    std::vector<int> tabStops;
    for (const DialogControl& control : GetFormTemplate().controls) {
        // Collected in template order, which is the order in which a dialog steps through its tab
        // stops. That is why 110 comes before 109, and 111, the last control of the template,
        // closes the list.
        if (control.Has(WsTabStop)) {
            tabStops.push_back(control.id);
        }
    }
    // Drives, Directories, Filters, Available Files, Selected Files, Add Files, Remove
    // Files, Go, Results.
    EXPECT_EQ(tabStops, (std::vector<int>{104, 105, 106, 107, 108, 110, 109, 112, 111}));
}

// The styles a control must have and one it must lack; zero in hasNot means that nothing is ruled
// out.
struct StyleRow {
    int id;
    Bits has;
    Bits hasNot;
};

TEST(FormTemplate, StylesThatTheHandlersRelyOn) {
    const StyleRow rows[] = {
        // Drives sorted, Filters in table order; both drop-down lists.
        {IDC_DRIVES, CbsDropDownList | CbsSort | WsVScroll, 0},
        {IDC_FILTERS, CbsDropDownList | WsVScroll, CbsSort},
        // Directories sorted with single selection; Available Files sorted, extended;
        // Selected Files in the order added, extended.
        {IDC_DIRECTORIES, LbsNotify | LbsSort | LbsNoIntegralHeight | WsBorder | WsHScroll,
         LbsExtendedSel},
        {IDC_AVAILABLE_FILES, LbsNotify | LbsSort | LbsExtendedSel | LbsNoIntegralHeight, 0},
        {IDC_SELECTED_FILES, LbsNotify | LbsExtendedSel | LbsNoIntegralHeight | WsHScroll, LbsSort},
        // The Results box: read-only, multi-line, scrolls both ways and does not wrap.
        {IDC_RESULTS,
         EsLeft | EsMultiline | EsAutoVScroll | EsAutoHScroll | EsReadOnly | WsVScroll | WsHScroll |
             WsBorder,
         0},
        {IDC_ADD_FILES, BsPushButton, BsDefPushButton},
        {IDC_GO, BsPushButton, BsDefPushButton},
    };
    for (const StyleRow& row : rows) {
        SCOPED_TRACE(row.id);
        const DialogControl* control = GetFormTemplate().FindControl(row.id);
        // Ends the whole test when a control is missing, since the checks below dereference the
        // pointer. Rows after it are then not looked at.
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->Has(row.has));
        // Without this guard a row with nothing to rule out would ask about an empty set of bits,
        // and the answer would say nothing about the control.
        if (row.hasNot != 0) {
            EXPECT_FALSE(control->Has(row.hasNot));
        }
    }
}

TEST(FormTemplate, LabelsAreGroupsWithoutTabStops) {
    // Counting keeps the test from passing when the loop meets no label at all.
    int labels = 0;
    for (const DialogControl& control : GetFormTemplate().controls) {
        if (control.kind == ControlKind::Label) {
            ++labels;
            // Equality rather than Has, so that a tab stop or another additional style is noticed.
            EXPECT_EQ(control.style, WsChild | WsVisible | WsGroup | SsLeft) << control.text;
            EXPECT_EQ(control.id, IDC_STATIC);
        }
    }
    EXPECT_EQ(labels, 6);
}

TEST(AboutTemplate, CaptionPlaceAndControls) {
    const DialogTemplate& about = GetAboutTemplate();
    EXPECT_EQ(about.id, 102u);
    EXPECT_EQ(about.caption, "About Kelmora");
    EXPECT_TRUE(about.Has(DsModalFrame | WsPopup | WsCaption | WsSysMenu | DsSetFont));
    EXPECT_EQ(about.x, 34);
    EXPECT_EQ(about.y, 22);
    EXPECT_EQ(about.cx, 217);
    EXPECT_GT(about.cy, 14 + 9);  // the button fits
    EXPECT_EQ(about.fontName, "MS Sans Serif");
    EXPECT_EQ(about.pointSize, 8);

    // The controls are taken by index below, so their number must be right before that.
    ASSERT_EQ(about.controls.size(), 3u);
    const DialogControl& icon = about.controls[0];
    EXPECT_EQ(icon.kind, ControlKind::Icon);
    EXPECT_EQ(icon.iconResource, IDR_MAINFRAME);
    EXPECT_EQ(icon.x, 11);
    EXPECT_EQ(icon.y, 10);
    const DialogControl& text = about.controls[1];
    EXPECT_EQ(text.kind, ControlKind::Label);
    EXPECT_EQ(text.text, "Kelmora Application Version 1.0");
    EXPECT_EQ((std::vector<int>{text.x, text.y, text.cx, text.cy}),
              (std::vector<int>{40, 10, 119, 8}));
    const DialogControl& ok = about.controls[2];
    EXPECT_EQ(ok.kind, ControlKind::PushButton);
    EXPECT_EQ(ok.id, 1);
    EXPECT_EQ(ok.text, "OK");
    EXPECT_TRUE(ok.Has(BsDefPushButton | WsTabStop));
    EXPECT_EQ((std::vector<int>{ok.x, ok.y, ok.cx, ok.cy}), (std::vector<int>{176, 9, 32, 14}));
    // Both lookups go by template number: 102 must give the same object as GetAboutTemplate, and
    // an unknown number gives null.
    EXPECT_EQ(FindDialogTemplate(102), &about);
    EXPECT_EQ(FindDialogTemplate(103), nullptr);
}

// The expected value is a times b divided by c, rounded.
struct MulDivRow {
    int a, b, c, expected;
};

class MulDivTest : public testing::TestWithParam<MulDivRow> {};

TEST_P(MulDivTest, RoundsToNearestHalvesAwayFromZero) {
    const MulDivRow& row = GetParam();
    EXPECT_EQ(MulDiv(row.a, row.b, row.c), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, MulDivTest,
                         testing::Values(MulDivRow{8, 6, 4, 12}, MulDivRow{5, 7, 4, 9},
                                         MulDivRow{3, 6, 4, 5}, MulDivRow{1, 6, 4, 2},
                                         MulDivRow{1, 5, 4, 1}, MulDivRow{255, 13, 8, 414},
                                         MulDivRow{-3, 6, 4, -5}, MulDivRow{3, -6, 4, -5},
                                         MulDivRow{0, 6, 4, 0}, MulDivRow{7, 6, 0, -1},
                                         MulDivRow{2000000000, 2, 1, -1}));

TEST(DialogUnits, ControlsMapEachValueOnItsOwn) {
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height: 147 * 6 / 4 is 220.5, and 12 * 13 / 8 is 19.5.
    const DialogBaseUnits base{6, 13};
    // The Results box: x 147 -> 220.5, y 12 -> 19.5, 289 wide -> 433.5, 209 high -> 339.6.
    const DialogRect results = MapDialogControl(147, 12, 289, 209, base);
    EXPECT_EQ(results.left, 221);
    EXPECT_EQ(results.top, 20);
    // The width is rounded by itself, not derived from the mapped edges. The right edge thus falls
    // at 221 + 434 = 655, one pixel beyond the 654 that MapDialogRect gives below; the bottom
    // likewise is 360 against 359.
    EXPECT_EQ(results.right - results.left, 434);
    EXPECT_EQ(results.bottom - results.top, 340);
    // MapDialogRect maps the edges: the right edge 436 -> 654, the bottom 221 -> 359.1.
    const DialogRect edges = MapDialogRect({147, 12, 436, 221}, base);
    EXPECT_EQ(edges.left, 221);
    EXPECT_EQ(edges.top, 20);
    EXPECT_EQ(edges.right, 654);
    EXPECT_EQ(edges.bottom, 359);
    // The whole form.
    EXPECT_EQ(DialogUnitsToPixelsX(463, base), 695);
    EXPECT_EQ(DialogUnitsToPixelsY(255, base), 414);
}

TEST(DialogUnits, AverageWidthFromTheAlphabet) {
    EXPECT_EQ(AverageCharWidthFromAlphabet(299), 6);  // 299 / 26 = 11, (11 + 1) / 2
    EXPECT_EQ(AverageCharWidthFromAlphabet(338), 7);  // 13 -> 7
    // Zero stays zero, because (0 + 1) / 2 is cut down to 0.
    EXPECT_EQ(AverageCharWidthFromAlphabet(0), 0);
}

TEST(DialogUnits, DefaultTabStopsAreEightAverageCharacters) {
    // Eight characters of width 6 are 48 pixels. With four units to a character the tab stop is 32
    // units.
    EXPECT_EQ(DialogUnitsToPixelsX(kDefaultEditTabStop, DialogBaseUnits{6, 13}), 48);
}

}  // namespace
