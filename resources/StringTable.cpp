// SPDX-License-Identifier: MIT
#include "resources/StringTable.h"

#include <algorithm>
#include <array>

#include "platform/commands/CommandIds.h"

namespace {

// Keeps the program's strings and both version blocks as constants and hands out views of them.
// The string table is sorted by number, which the build checks, and LoadResourceString depends on
// that order for its binary search. The texts are literals, so the returned views stay valid for
// the whole run.
constexpr std::string_view kOpenRecent = "Open this Kelmora project";

// A new string goes in by the value of its number, and the array size must grow with it.
constexpr std::array<StringResource, 21> kStrings{{
    {AFX_IDS_APP_TITLE, "Kelmora"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_FILE_NEW, "Create a new Kelmora project"},
    {ID_FILE_OPEN, "Open an existing Kelmora project"},
    {ID_FILE_SAVE, "Save the Kelmora project"},
    {ID_FILE_SAVE_AS, "Save the Kelmora project with a new name"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options"},
    {ID_FILE_PRINT, "Print the Kelmora project"},
    {ID_FILE_PRINT_PREVIEW, "Display preview of Kelmora project print"},
    {ID_FILE_MRU_FILE1, kOpenRecent},
    {ID_FILE_MRU_FILE2, kOpenRecent},
    {ID_FILE_MRU_FILE3, kOpenRecent},
    {ID_FILE_MRU_FILE4, kOpenRecent},
    {ID_EDIT_COPY, "Copy the Kelmora project and put it on the clipboard"},
    {ID_APP_ABOUT, "Display Kelmora program information, version number, copyright and author"},
    {ID_APP_EXIT, "Quit Kelmora; prompts to save Kelmora project if modified"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
}};

// Stops the build when an entry is out of order, since lower_bound would then miss strings that
// exist.
static_assert(std::is_sorted(kStrings.begin(), kStrings.end(),
                             [](const StringResource& a, const StringResource& b) {
                                 return a.id < b.id;
                             }));

// The values follow the member order of VersionInfo. Each version stands here both as four numbers
// and as text, so a change has to be made in both, and in kCounterVersion too.
constexpr VersionInfo kVersion{
    {1, 0, 0, 1}, {1, 0, 0, 1}, 0x0409,        1252,      "KELMORA MFC Application",
    "1.0.001",    "KELMORA",    "KELMORA.EXE", "KELMORA", "1.0.001",
};

constexpr VersionInfo kCounterVersion{
    {1, 0, 0, 1},
    {1, 0, 0, 1},
    0x0409,
    1252,
    "Kelmora line counter for the command line",
    "1.0.001",
    "kelmora-count",
    "kelmora-count.exe",
    "KELMORA",
    "1.0.001",
};

}  // namespace

std::span<const StringResource> GetStringTable() {
    return kStrings;
}

// lower_bound finds the first entry whose number is not below id. For an absent number that is the
// next higher entry or the end, so both are ruled out before the text is returned.
std::string_view LoadResourceString(unsigned id) {
    const auto it = std::lower_bound(
        kStrings.begin(), kStrings.end(), id,
        [](const StringResource& entry, unsigned value) { return entry.id < value; });
    return it != kStrings.end() && it->id == id ? it->text : std::string_view();
}

const VersionInfo& GetVersionInfo() {
    return kVersion;
}

const VersionInfo& GetCounterVersionInfo() {
    return kCounterVersion;
}
