// SPDX-License-Identifier: MIT
// The view's printing work on the Results box: the page count that the print job offers and
// the laying out of one page, read afresh from the box for every page so that pages come
// out alike in any order. The print dialog, the print loop, the preview and the device are
// left to the platform; the view's printing overrides call these.
#pragma once

#include <string_view>

#include "platform/controls/Edit.h"
#include "platform/print/DeviceContext.h"
#include "platform/print/PrintInfo.h"

// The number of pages for a box of `lineCount` lines: lineCount / 50, plus one for a
// remainder, over all the box's lines (lines 0 and 1, which no page shows, included). At
// least 1, also for an unbound box that reports no lines.
int ReportPageCount(int lineCount);

// What OnPreparePrinting does before the platform's DoPreparePrinting: sets the last page
// from the box's number of lines.
void PrepareReportPrinting(CPrintInfo& info, const CEdit& results);

// Lays out page info.m_nCurPage on `dc` in the font that `dc` holds: the page header with
// `title`, the column header, then up to 50 box lines from (page - 1) * 50 + 2, each drawn
// only when it holds ":\" or "Total", up to the first line beyond the box. Headings are
// formatted into, and box lines fetched into, the process's line buffer g_szLineBuffer.
// Nothing is allocated.
void PrintReportPage(CDC& dc, const CPrintInfo& info, const CEdit& results, std::string_view title);
