// SPDX-License-Identifier: MIT
// Menu 2, accelerator table 2, the toolbar's slots and the status bar's panes, row by row.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Edition.h"
#include "platform/commands/CommandIds.h"
#include "resources/Accelerators.h"
#include "resources/FrameBars.h"
#include "resources/Menu.h"

namespace {

// The text of a menu item up to the TAB, and the key name after it (empty when none): the
// platforms show both parts as the item's text.
std::string_view MenuItemLabel(std::string_view text) {
    // Without a tab find gives npos, and substr then takes the whole text, so an item with no key
    // name is its own label.
    return text.substr(0, text.find('\t'));
}

std::string_view MenuItemKeyName(std::string_view text) {
    // The case without a tab needs its own branch: npos + 1 wraps round to 0, and substr(0) would
    // return the whole label as the key name.
    const std::string_view::size_type tab = text.find('\t');
    return tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1);
}

// The 16-bit framework's number is one lower.
constexpr unsigned kPrintPreview = edition::kSixteenBit ? 57608 : 57609;

// One item with the popup it belongs to. The menu's two levels are flattened this way, so one
// index runs through all of it and an item that moved to another popup is noticed.
struct MenuRow {
    const char* popup;
    const char* text;  // nullptr for a separator
    unsigned command;
    bool grayed;
};

const MenuRow kExpectedMenu[] = {
    {"&File", "&New\tCtrl+N", 57600, false},
    {"&File", "&Open...\tCtrl+O", 57601, false},
    {"&File", "&Save\tCtrl+S", 57603, false},
    {"&File", "Save &As...", 57604, false},
    {"&File", nullptr, 0, false},
    {"&File", "&Print...\tCtrl+P", 57607, false},
    {"&File", "Print Pre&view", kPrintPreview, false},
    {"&File", "P&rint Setup...", 57606, false},
    {"&File", nullptr, 0, false},
    {"&File", "Recent File", 57616, true},
    {"&File", nullptr, 0, false},
    {"&File", "E&xit", 57665, false},
    {"&Edit", "&Copy\tCtrl+C", 57634, false},
    {"&View", "&Toolbar", 59392, false},
    {"&View", "&Status Bar", 59393, false},
    {"&Help", "&About KELMORA...", 57664, false},
};

TEST(MainMenu, HoldsExactlyTheItemsInOrder) {
    std::vector<MenuRow> actual;
    for (const MenuPopup& popup : GetMainMenu()) {
        for (const MenuItem& item : popup.items) {
            const bool separator = item.kind == MenuItem::Separator;
            // The views are kept as plain C strings and compared as such further down, so the
            // menu's texts must end in a NUL, as string literals do.
            actual.push_back({popup.text.data(), separator ? nullptr : item.text.data(),
                              item.command, item.grayed});
            // In the row a separator is just a null text, which no longer shows what the item
            // held. Its empty text is therefore checked here.
            if (separator) {
                EXPECT_TRUE(item.text.empty());
                EXPECT_EQ(item.command, 0u);
            }
        }
    }
    ASSERT_EQ(actual.size(), std::size(kExpectedMenu));
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        const MenuRow& want = kExpectedMenu[i];
        EXPECT_STREQ(actual[i].popup, want.popup);
        if (want.text == nullptr) {
            EXPECT_EQ(actual[i].text, nullptr);
        } else {
            // Building a std::string from a null pointer is undefined, so the test must stop here
            // if a separator stands where an item is expected.
            ASSERT_NE(actual[i].text, nullptr);
            EXPECT_EQ(std::string(actual[i].text), want.text);
        }
        EXPECT_EQ(actual[i].command, want.command);
        EXPECT_EQ(actual[i].grayed, want.grayed);
    }
}

TEST(MainMenu, PopupsInMenuBarOrder) {
    std::vector<std::string> popups;
    for (const MenuPopup& popup : GetMainMenu()) {
        popups.emplace_back(popup.text);
    }
    EXPECT_EQ(popups, (std::vector<std::string>{"&File", "&Edit", "&View", "&Help"}));
}

TEST(MainMenu, LabelAndKeyNameSplitAtTheTab) {
    EXPECT_EQ(MenuItemLabel("&Open...\tCtrl+O"), "&Open...");
    EXPECT_EQ(MenuItemKeyName("&Open...\tCtrl+O"), "Ctrl+O");
    EXPECT_EQ(MenuItemLabel("Save &As..."), "Save &As...");
    EXPECT_EQ(MenuItemKeyName("Save &As..."), "");
}

// For letters the virtual key code equals the capital letter's character code; F6 and Insert are
// given by number, 0x75 and 0x2D.
struct AcceleratorRow {
    const char* name;
    unsigned key;
    bool control;
    bool shift;
    unsigned command;
};

TEST(Accelerators, TableTwoInOrder) {
    // Command 57634 appears twice, for Ctrl+C and for Ctrl+Insert, so a command does not identify
    // one row of this table. The menu shows the first of the two names.
    const AcceleratorRow expected[] = {
        {"Ctrl+C", 'C', true, false, 57634},    {"Ctrl+N", 'N', true, false, 57600},
        {"Ctrl+O", 'O', true, false, 57601},    {"Ctrl+P", 'P', true, false, 57607},
        {"Ctrl+S", 'S', true, false, 57603},    {"F6", 0x75, false, false, 57680},
        {"Shift+F6", 0x75, false, true, 57681}, {"Ctrl+Insert", 0x2D, true, false, 57634},
    };
    const auto table = GetAccelerators();
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(table[i].name, expected[i].name);
        EXPECT_EQ(table[i].virtualKey, expected[i].key);
        EXPECT_EQ(table[i].control, expected[i].control);
        EXPECT_EQ(table[i].shift, expected[i].shift);
        EXPECT_EQ(table[i].command, expected[i].command);
    }
}

TEST(Accelerators, MenuKeyNamesMatchTheTable) {
    // Every key name a menu item shows is a key of the table that issues the same command.
    for (const MenuPopup& popup : GetMainMenu()) {
        for (const MenuItem& item : popup.items) {
            const std::string_view keyName = MenuItemKeyName(item.text);
            // Separators and items such as Save As have no key name. The check runs from the menu
            // to the table and not back: F6, which no menu item shows, is not reported here.
            if (keyName.empty()) {
                continue;
            }
            bool found = false;
            for (const Accelerator& accelerator : GetAccelerators()) {
                // Name and command must match in the same entry; the right name in one row and the
                // right command in another do not count. The earlier value of found is carried
                // along so that later rows can't undo a match.
                found =
                    found || (accelerator.name == keyName && accelerator.command == item.command);
            }
            EXPECT_TRUE(found) << item.text;
        }
    }
}

TEST(ToolBar, EightSlotsWithGapsAndImagesInButtonOrder) {
    // A pair is a command and an image index, and {0, -1} is a gap. Gaps use up no image: 57634
    // stands in slot 4 but shows image 3. A button put in the middle therefore shifts the slots
    // after it, while the image numbers must still fit the strip.
    const ToolBarSlot expected[] = {
        {57600, 0}, {57601, 1}, {57603, 2}, {0, -1}, {57634, 3}, {0, -1}, {57607, 4}, {57664, 5},
    };
    const auto slots = GetToolBarSlots();
    ASSERT_EQ(slots.size(), std::size(expected));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slots[i].command, expected[i].command);
        EXPECT_EQ(slots[i].image, expected[i].image);
    }
}

TEST(StatusBar, MessagePaneThenTheThreeIndicators) {
    const auto panes = GetStatusIndicators();
    // Number 0 is the message pane, which has no string of its own. The other three are the string
    // table's numbers for CAP, NUM and SCRL.
    EXPECT_EQ(std::vector<unsigned>(panes.begin(), panes.end()),
              (std::vector<unsigned>{0, 59137, 59138, 59139}));
}

TEST(Bars, WindowIdsEqualTheViewCommands) {
    // With equal numbers, the command of a View item can be used directly to find the bar it shows
    // or hides, without a table between the two.
    EXPECT_EQ(AFX_IDW_TOOLBAR, ID_VIEW_TOOLBAR);
    EXPECT_EQ(AFX_IDW_STATUS_BAR, ID_VIEW_STATUS_BAR);
}

}  // namespace
