// SPDX-License-Identifier: MIT
// Where tabbed text goes: the x of every run of text between TABs, for the device contexts
// that draw it (the recording one of the tests, the PDF device, the Qt one). Measuring a run
// and drawing it are left to the device; this holds only the rule of the stops.
#pragma once

// The rule a TAB at pen position `x` follows, all in device units:
// - With two or more stops, a TAB moves to the first stop that lies right of the pen (a stop
//   is a distance from `tabOrigin`). A TAB that lies past the last stop moves to the next
//   multiple of eight average character widths from the tab origin. This last part is our
//   choice: the report's ten stops lie within the first 40 units of a line, so at printer
//   resolutions nearly every TAB of a printed line lies past them, and a grid of
//   eight-character columns keeps the counts and the paths lined up on paper.
// - With one stop, TABs are that many units apart from the origin; with none, eight average
//   character widths apart.
// A TAB always moves the pen right, by at least one unit.
inline int NextTabX(int x, int tabPositions, const int* tabStops, int tabOrigin, int aveCharWidth) {
    int spacing = aveCharWidth > 0 ? 8 * aveCharWidth : 8;
    if (tabStops != nullptr && tabPositions >= 2) {
        for (int i = 0; i < tabPositions; ++i) {
            if (tabOrigin + tabStops[i] > x) {
                return tabOrigin + tabStops[i];
            }
        }
    } else if (tabStops != nullptr && tabPositions == 1 && tabStops[0] > 0) {
        spacing = tabStops[0];
    }
    // The next multiple of `spacing` from the origin strictly right of x (floor division,
    // so that a pen left of the origin is handled too).
    const long long offset = static_cast<long long>(x) - tabOrigin;
    long long cells = offset / spacing;
    if (offset < 0 && offset % spacing != 0) {
        --cells;
    }
    return static_cast<int>(tabOrigin + (cells + 1) * spacing);
}

// Walks the first `count` characters of `text` from pen position `x`: for every non-empty run
// between TABs calls draw(runX, run, runLength), advancing the pen by measure(run, runLength)
// after a run and by NextTabX at a TAB. Returns the pen position after the last character.
template <typename Measure, typename Emit>
int LayOutTabbedText(int x, const char* text, int count, int tabPositions, const int* tabStops,
                     int tabOrigin, int aveCharWidth, Measure&& measure, Emit&& draw) {
    int pen = x;
    int runStart = 0;
    for (int i = 0; i <= count; ++i) {
        if (i < count && text[i] != '\t') {
            continue;
        }
        if (i > runStart) {
            draw(pen, text + runStart, i - runStart);
            pen += measure(text + runStart, i - runStart);
        }
        if (i < count) {
            pen = NextTabX(pen, tabPositions, tabStops, tabOrigin, aveCharWidth);
        }
        runStart = i + 1;
    }
    return pen;
}
