// SPDX-License-Identifier: MIT
#include "ReportPrinter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/Edition.h"
#include "platform/files/LineBuffer.h"
#include "printing/PageLayout.h"

using namespace page_layout;

// The line numbers and the page count are never narrowed, in either edition: the 16-bit
// edition's narrowing left a box of more than 32,767 lines with a single page of headings.
int ReportPageCount(int lineCount) {
    const int pages = lineCount / kReportLinesPerPage + (lineCount % kReportLinesPerPage != 0);
    return std::max(pages, 1);
}

void PrepareReportPrinting(CPrintInfo& info, const CEdit& results) {
    info.SetMaxPage(static_cast<unsigned>(ReportPageCount(results.GetLineCount())));
}

namespace {

// The page number as "%ld" prints it: a signed 32-bit value.
long PageNumber(unsigned page) {
    return static_cast<long>(static_cast<std::int32_t>(page));
}

void Draw(CDC& dc, PageInt y, const char* text) {
    dc.TabbedTextOut(kLineX, y, text, static_cast<int>(std::strlen(text)), kTabCount, kTabStops,
                     kTabOrigin);
}

}  // namespace

void PrintReportPage(CDC& dc, const CPrintInfo& info, const CEdit& results,
                     std::string_view title) {
    TEXTMETRIC metrics;
    dc.GetTextMetrics(&metrics);
    const PageInt pitch = LinePitch(metrics);
    const long long lineCount = results.GetLineCount();
    const long long first = FirstBoxLine(info.m_nCurPage);
    char* const buffer = g_szLineBuffer;

    PageInt y = kTopY;
    for (int slot = 0; slot < kSlotsPerPage; ++slot) {
        if constexpr (edition::kSixteenBit) {
            y = SlotY(slot, pitch);  // the 16-bit build takes each slot's y directly
        }
        if (slot == 0) {
            // The page header "Kelmora %s Page %ld"; the title's length is bounded so that a
            // title of any length stays inside the buffer.
            const int titleLength =
                static_cast<int>(std::min<std::size_t>(title.size(), kLineBufferBytes - 1));
            std::snprintf(buffer, kLineBufferBytes, "Kelmora %.*s Page %ld", titleLength,
                          title.data(), PageNumber(info.m_nCurPage));
            Draw(dc, y, buffer);
        } else if (slot == 2) {
            std::memcpy(buffer, kColumnHeader.data(), kColumnHeader.size());
            buffer[kColumnHeader.size()] = '\0';
            Draw(dc, y, buffer);
        } else if (slot >= kHeadingSlots) {
            const long long line = first + (slot - kHeadingSlots);
            if (line >= lineCount) {
                break;  // the page ends at the first line beyond the box
            }
            PrepareLineFetch(buffer);
            results.GetLine(static_cast<int>(line), buffer);
            if (IsPrintedLine(buffer)) {
                Draw(dc, y, buffer);
            }
        }
        if constexpr (!edition::kSixteenBit) {
            y += pitch;
        }
    }
}
