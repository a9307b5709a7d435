// SPDX-License-Identifier: MIT
// The print preview's features as one table, run against each backend's real preview
// window (Qt offscreen, Win32 under Wine): a row opens the preview of `pageCount` pages with
// the settings' page count, presses buttons by command, and says what the window then shows.
// Each backend's test supplies the driver; the table is the same for both.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/framework/PreviewPager.h"

struct PreviewCase {
    const char* name;
    int pagesSetting;
    unsigned pageCount;
    std::vector<CPreviewPager::Command> presses;
    // What shows after the presses.
    std::vector<unsigned> pagesLaidOut;  // by the latest layout, in order
    std::string pageNumber;
    std::string pagesCaption;
    bool nextEnabled;
    bool prevEnabled;
    bool pagesEnabled;
    bool zoomed;  // larger than the whole page in the window
    bool zoomOutEnabled;
    int pagesSettingAfter;  // what the settings keep
};

inline void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

inline std::vector<PreviewCase> PreviewCases() {
    using C = CPreviewPager::Command;
    return {
        // name, setting, pages, presses,
        //   laid out, number, pages caption, next, prev, pages, zoomed, zoom out, setting
        {"OnePageOpensOnTheFirst",
         0,
         3,
         {},
         {1},
         "Page 1",
         "&Two Page",
         true,
         false,
         true,
         false,
         false,
         1},
        {"TwoPagesStandSideBySide",
         2,
         3,
         {},
         {1, 2},
         "Pages 1-2",
         "&One Page",
         true,
         false,
         true,
         false,
         false,
         2},
        {"NextTurnsOnePage",
         0,
         3,
         {C::next},
         {2},
         "Page 2",
         "&Two Page",
         true,
         true,
         true,
         false,
         false,
         1},
        {"NextStopsWhereTheLastPageShows",
         2,
         3,
         {C::next},
         {2, 3},
         "Pages 2-3",
         "&One Page",
         false,
         true,
         true,
         false,
         false,
         2},
        {"PrevGoesBack",
         0,
         3,
         {C::next, C::next, C::prev},
         {2},
         "Page 2",
         "&Two Page",
         true,
         true,
         true,
         false,
         false,
         1},
        {"OnePageToTwoAndTheChoiceIsKept",
         0,
         3,
         {C::pages},
         {1, 2},
         "Pages 1-2",
         "&One Page",
         true,
         false,
         true,
         false,
         false,
         2},
        {"TwoPagesToOne",
         2,
         3,
         {C::pages},
         {1},
         "Page 1",
         "&Two Page",
         true,
         false,
         true,
         false,
         false,
         1},
        {"ASinglePageHasNoSecond",
         0,
         1,
         {},
         {1},
         "Page 1",
         "&Two Page",
         false,
         false,
         false,
         false,
         false,
         1},
        {"ZoomInShowsOnePageLarger",
         2,
         3,
         {C::zoomIn},
         {1},
         "Page 1",
         "&One Page",
         true,
         false,
         false,
         true,
         true,
         2},
        {"ZoomOutBringsTheWholePagesBack",
         2,
         3,
         {C::zoomIn, C::zoomIn, C::zoomOut, C::zoomOut},
         {1, 2},
         "Pages 1-2",
         "&One Page",
         true,
         false,
         true,
         false,
         false,
         2},
        {"PagesTurnWhileZoomed",
         0,
         3,
         {C::zoomIn, C::next},
         {2},
         "Page 2",
         "&Two Page",
         true,
         true,
         false,
         true,
         true,
         1},
    };
}

// Every caption of the preview's buttons, in their order, with its mnemonic; no two share one.
inline std::vector<std::string> PreviewCaptions(bool twoPages) {
    return {"&Print...", "&Next Page", "Pre&v Page", twoPages ? "&One Page" : "&Two Page",
            "Zoom &In",  "Zoom O&ut",  "&Close"};
}
