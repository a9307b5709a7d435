// SPDX-License-Identifier: MIT
#include "PageLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace page_layout {

namespace {
// A pitch beyond this could not place all 54 slots in an int; no font comes near it.
constexpr long long kLargestPitch = (INT_MAX - kTopY) / kSlotsPerPage;
}  // namespace

// The 16-bit edition lets the sums wrap in 16 bits; the 32-bit one bounds the pitch instead.
PageInt LineHeight(const TEXTMETRIC& metrics) {
    if constexpr (edition::kSixteenBit) {
        return static_cast<PageInt>(metrics.tmHeight + metrics.tmExternalLeading);
    }
    const long long h = static_cast<long long>(metrics.tmHeight) + metrics.tmExternalLeading;
    return static_cast<PageInt>(std::clamp<long long>(h, -kLargestPitch, kLargestPitch));
}

PageInt LinePitch(PageInt lineHeight) {
    if constexpr (edition::kSixteenBit) {
        return static_cast<PageInt>(lineHeight + lineHeight / 6);
    }
    const long long pitch = static_cast<long long>(lineHeight) + lineHeight / 6;
    return static_cast<PageInt>(std::clamp(pitch, -kLargestPitch, kLargestPitch));
}

// Each slot's y directly as 3 + s * P, in the edition's width.
PageInt SlotY(int slot, PageInt pitch) {
    return static_cast<PageInt>(kTopY + static_cast<PageInt>(slot) * pitch);
}

PageInt LinePitch(const TEXTMETRIC& metrics) {
    return LinePitch(LineHeight(metrics));
}

long long FirstBoxLine(unsigned page) {
    return (static_cast<long long>(page) - 1) * kReportLinesPerPage + kFirstReportLine;
}

bool IsPrintedLine(const char* line) {
    return std::strstr(line, kPathMarker) != nullptr || std::strstr(line, kTotalMarker) != nullptr;
}

long long PageBottom(const TEXTMETRIC& metrics) {
    const long long pitch = LinePitch(metrics);
    return kTopY + (kSlotsPerPage - 1) * pitch + metrics.tmHeight;
}

int ChooseFontHeight(int printableHeight) {
    const auto fits = [printableHeight](long long h) {
        return kTopY + (kSlotsPerPage - 1) * (h + h / 6) + h <= printableHeight;
    };
    // The bottom grows with H, so the largest H that fits is found by halving.
    long long low = 0;                                    // fits, or is the answer "none"
    long long high = std::max(printableHeight, 0) + 1LL;  // never fits
    while (high - low > 1) {
        const long long mid = low + (high - low) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return static_cast<int>(low);
}

int FitFontSize(int printableHeight, const std::function<TEXTMETRIC(int size)>& measure) {
    int size = std::max(1, ChooseFontHeight(printableHeight));
    for (; size > 1; --size) {
        if (PageBottom(measure(size)) <= printableHeight) {
            break;
        }
    }
    return size;
}

}  // namespace page_layout
