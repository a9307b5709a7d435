// SPDX-License-Identifier: MIT
// The layout of a printed report page: 50 report lines under a two-line heading, 54 slots
// a page at a pitch taken from the font, the ten tab stops, and the arithmetic that places
// box lines and slots. Drawing is left to the device context; which text goes in a slot to
// ReportPrinter.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/Edition.h"
#include "engine/Report.h"
#include "platform/print/DeviceContext.h"

// The 16-bit build keeps the pitch and the y positions in signed 16-bit integers; the line
// numbers and the page count stay wide in both editions, so every page of a long box prints.
using PageInt = std::conditional_t<edition::kSixteenBit, std::int16_t, int>;

namespace page_layout {

inline constexpr int kReportLinesPerPage = 50;
inline constexpr int kHeadingSlots = 4;
inline constexpr int kSlotsPerPage = kHeadingSlots + kReportLinesPerPage;  // 54
// The box line that the first report slot of page 1 shows: lines 0 and 1 are the report's
// own header and the blank line after it, which no page shows.
inline constexpr int kFirstReportLine = 2;
inline constexpr int kLineX = 20;
inline constexpr int kTopY = 3;
inline constexpr int kTabCount = 10;
inline constexpr int kTabStops[kTabCount] = {4, 8, 12, 16, 20, 24, 28, 32, 36, 40};
inline constexpr int kTabOrigin = 0;  // the stops count from the printable area's left edge

// The report's own header line, repeated on every page.
inline constexpr std::string_view kColumnHeader = report::kHeaderLine;
// A report line is printed only when it holds one of these: every row holds ":\" through its
// drive path, and the total row holds "Total".
inline constexpr const char* kPathMarker = ":\\";
inline constexpr const char* kTotalMarker = "Total";

// H = tmHeight + tmExternalLeading, and the pitch H + H / 6 (for H = 60, 70).
PageInt LineHeight(const TEXTMETRIC& metrics);
PageInt LinePitch(PageInt lineHeight);
PageInt LinePitch(const TEXTMETRIC& metrics);

// The y of slot s (0 to 53): 3 + s * pitch.
PageInt SlotY(int slot, PageInt pitch);

// The box line shown in the first report slot of page `page` (from 1): (page - 1) * 50 + 2.
long long FirstBoxLine(unsigned page);

// True when a fetched line is to be printed: it holds ":\" or "Total" (case-sensitive).
bool IsPrintedLine(const char* line);

// The lowest device unit that a page in this font can draw on: the bottom of the last slot.
long long PageBottom(const TEXTMETRIC& metrics);

// The largest line height H (a font's tmHeight + tmExternalLeading) at which all 54 slots
// fit a printable height: 3 + 53 * (H + H / 6) + H <= printableHeight. 0 when not even
// H = 1 fits. The printer's default font would leave the rows below the printable area off
// the paper, so each device sizes its fixed-pitch font by this (and may go smaller).
int ChooseFontHeight(int printableHeight);

// The report's font size on a device, the same choice on every system: the largest size, from
// ChooseFontHeight(printableHeight) down, at which the font's own metrics (`measure` makes the
// font at that size on the device and reads them) fit all 54 slots; a font is rarely as high
// as the size asked for. 1 when none fits.
int FitFontSize(int printableHeight, const std::function<TEXTMETRIC(int size)>& measure);

}  // namespace page_layout
