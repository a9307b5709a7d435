// SPDX-License-Identifier: MIT
#include "resources/DialogUnits.h"

#include <cstdint>
#include <limits>

// Converts dialog units to pixels by scaling each value with the font's base units through one
// rounding routine. MulDiv works on 64-bit magnitudes and restores the sign last, so halves round
// away from zero on both sides: 5 * 6 / 4 is (30 + 2) / 4 = 8, and -5 gives -8.
int MulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t num = product < 0 ? -product : product;
    // Widened before the negation, because the lowest int has no positive counterpart in 32 bits.
    const std::int64_t den = c < 0 ? -static_cast<std::int64_t>(c) : c;
    std::int64_t result = (num + den / 2) / den;
    if (negative) {
        result = -result;
    }
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) {
        return -1;  // as the system's MulDiv reports an overflow
    }
    return static_cast<int>(result);
}

int AverageCharWidthFromAlphabet(int widthOf52Letters) {
    // The first division drops the remainder: 320 / 26 is 12, and (12 + 1) / 2 gives 6.
    return (widthOf52Letters / 26 + 1) / 2;
}

int DialogUnitsToPixelsX(int units, DialogBaseUnits base) {
    return MulDiv(units, base.cx, 4);
}

int DialogUnitsToPixelsY(int units, DialogBaseUnits base) {
    return MulDiv(units, base.cy, 8);
}

DialogRect MapDialogRect(const DialogRect& units, DialogBaseUnits base) {
    return {DialogUnitsToPixelsX(units.left, base), DialogUnitsToPixelsY(units.top, base),
            DialogUnitsToPixelsX(units.right, base), DialogUnitsToPixelsY(units.bottom, base)};
}

DialogRect MapDialogControl(int x, int y, int cx, int cy, DialogBaseUnits base) {
    const int left = DialogUnitsToPixelsX(x, base);
    const int top = DialogUnitsToPixelsY(y, base);
    // Adding the mapped size to the mapped corner can differ from mapping the far edge. With cx 6,
    // x 5 and width 59 give 8 + 89 = 97, while edge 64 alone maps to 96.
    return {left, top, left + DialogUnitsToPixelsX(cx, base), top + DialogUnitsToPixelsY(cy, base)};
}
