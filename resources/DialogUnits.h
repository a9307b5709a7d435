// SPDX-License-Identifier: MIT
// Dialog units to pixels, as the system defines them for a dialog's font: a horizontal unit
// is a quarter of the font's average character width, a vertical unit an eighth of its
// character height, each product rounded as MulDiv rounds. Measuring the font is the
// platform's; it passes the two base units in.
#pragma once

// The base units of a dialog's font, in pixels.
struct DialogBaseUnits {
    int cx;  // average character width
    int cy;  // character height
};

// A rectangle by its edges, in dialog units or pixels.
struct DialogRect {
    int left, top, right, bottom;
};

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// The average character width the system takes for a dialog font: the width of the 52
// letters "A" to "Z" and "a" to "z" set in it, divided by 26, plus one, halved.
int AverageCharWidthFromAlphabet(int widthOf52Letters);

// MapDialogRect: each edge mapped on its own (left and right by cx / 4, top and bottom by
// cy / 8).
DialogRect MapDialogRect(const DialogRect& units, DialogBaseUnits base);

// A control of a template at x, y with size cx x cy in dialog units, in pixels. Dialog
// creation maps the four values on their own, so the size does not depend on the place.
DialogRect MapDialogControl(int x, int y, int cx, int cy, DialogBaseUnits base);

// A horizontal or vertical length alone.
int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base);
