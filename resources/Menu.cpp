// SPDX-License-Identifier: MIT
#include "resources/Menu.h"

#include <array>

#include "platform/commands/CommandIds.h"

namespace {

// Holds the menu bar as constant tables: each popup pairs its title with a span over its own item
// array, and GetMainMenu returns a span over the popups. The spans own nothing, so the arrays need
// their static storage. ResourceScript walks the tables in this order, and the separator entries
// are copies of this one.
constexpr MenuItem kSeparator{MenuItem::Separator, "", 0};

// The size counts separators too. Too small a size does not compile; too large a one leaves zeroed
// items at the end, which read as commands with empty text.
constexpr std::array<MenuItem, 12> kFileMenu{{
    {MenuItem::Command, "&New\tCtrl+N", ID_FILE_NEW},
    {MenuItem::Command, "&Open...\tCtrl+O", ID_FILE_OPEN},
    {MenuItem::Command, "&Save\tCtrl+S", ID_FILE_SAVE},
    {MenuItem::Command, "Save &As...", ID_FILE_SAVE_AS},
    kSeparator,
    {MenuItem::Command, "&Print...\tCtrl+P", ID_FILE_PRINT},
    {MenuItem::Command, "Print Pre&view", ID_FILE_PRINT_PREVIEW},
    {MenuItem::Command, "P&rint Setup...", ID_FILE_PRINT_SETUP},
    kSeparator,
    {MenuItem::Command, "Recent File", ID_FILE_MRU_FILE1, true},
    kSeparator,
    {MenuItem::Command, "E&xit", ID_APP_EXIT},
}};

constexpr std::array<MenuItem, 1> kEditMenu{{
    {MenuItem::Command, "&Copy\tCtrl+C", ID_EDIT_COPY},
}};

constexpr std::array<MenuItem, 2> kViewMenu{{
    {MenuItem::Command, "&Toolbar", ID_VIEW_TOOLBAR},
    {MenuItem::Command, "&Status Bar", ID_VIEW_STATUS_BAR},
}};

constexpr std::array<MenuItem, 1> kHelpMenu{{
    {MenuItem::Command, "&About KELMORA...", ID_APP_ABOUT},
}};

constexpr std::array<MenuPopup, 4> kMainMenu{{
    {"&File", kFileMenu},
    {"&Edit", kEditMenu},
    {"&View", kViewMenu},
    {"&Help", kHelpMenu},
}};

}  // namespace

std::span<const MenuPopup> GetMainMenu() {
    return kMainMenu;
}
