// SPDX-License-Identifier: MIT
#include "HistoryChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/TextFields.h"

namespace {

// Draws history rows as an SVG line chart and, for HTML, sets that same SVG in a page with a
// script and a table. Write sorts the rows by time first, since Svg takes the first and last row
// as the ends of its time axis. Svg appends shapes in painting order, so the commit circles lie
// over the lines. Write then patches the finished text for the page, and the script finds the
// chart by id and the circles by class and reads their titles. Changing those strings in Svg
// therefore breaks the page.
constexpr double kLeft = 72, kRight = 24, kTop = 40, kBottom = 46;

// The member pointer lets one loop draw any count of a FileTally, so another line on the chart
// needs only another row in kSeries.
struct Series {
    const char* name;
    std::int64_t FileTally::*field;
    const char* colour;
};
constexpr Series kSeries[] = {{"lines", &FileTally::lines, "#1f5fbf"},
                              {"code", &FileTally::code, "#2e8b57"},
                              {"comment", &FileTally::comment, "#c8641e"}};

// Keeps one decimal and drops a zero one, which shortens the SVG: 72.0 gives "72" and 163.46 gives
// "163.5".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) {
        s.resize(s.size() - 2);
    }
    return s;
}

// A round step for about `count` ticks up to `top`: 1, 2 or 5 times a power of ten.
std::int64_t TickStep(std::int64_t top, int count) {
    // Held at 1 or more, so the logarithm is not negative and the step cannot become 0, which
    // would keep the grid loop in Svg from ending. For top 12345 and count 5, raw is 2469 and
    // power 1000; 1000 and 2000 are too small, so the step is 5000.
    const double raw = std::max(1.0, static_cast<double>(top) / count);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) {
            return static_cast<std::int64_t>(m * power);
        }
    }
    return static_cast<std::int64_t>(10 * power);
}

// One value to a line, for the tooltip of a circle. The page's script turns the line breaks into
// spaces for its readout.
std::string Tip(const HistoryRow& row) {
    return row.commit.Hex() + "\n" + HistoryCount::FormatDate(row.time) +
           "\nfiles: " + std::to_string(row.files) + "\nlines: " + std::to_string(row.tally.lines) +
           "\ncode: " + std::to_string(row.tally.code) +
           "\ncomment: " + std::to_string(row.tally.comment) +
           "\nblank: " + std::to_string(row.tally.blank) +
           "\nboth: " + std::to_string(row.tally.both());
}

// Works on its own copy, so the caller's order stays. The stable sort keeps commits of the same
// second in the order they came in.
std::vector<HistoryRow> ByTime(std::vector<HistoryRow> rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const HistoryRow& a, const HistoryRow& b) { return a.time < b.time; });
    return rows;
}

}  // namespace

std::string HistoryChart::Svg(const std::vector<HistoryRow>& rows) {
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // Starts at 1 so that y never divides by zero, even with no rows or only empty ones.
    std::int64_t top = 1;
    for (const HistoryRow& r : rows) {
        top = std::max(top, r.tally.lines);
    }
    const std::int64_t step = TickStep(top, 5);
    // Rounded up to whole steps, so the highest grid line is the upper edge of the plot: 12345
    // with step 5000 gives 15000.
    top = (top + step - 1) / step * step;
    // Relies on rows being in time order.
    const std::int64_t t0 = rows.empty() ? 0 : rows.front().time;
    const std::int64_t t1 = rows.empty() ? 0 : rows.back().time;
    // When all commits share one time there is no span to divide by, so they stand in the middle,
    // at 72 + 864 / 2 = 504.
    const auto x = [&](std::int64_t t) {
        return t1 == t0
                   ? kLeft + plotW / 2
                   : kLeft + plotW * static_cast<double>(t - t0) / static_cast<double>(t1 - t0);
    };
    // SVG counts y downwards, so 0 lies at the bottom edge, 374, and top at 40. With top at 15000,
    // a value of 7500 lands at 207.
    const auto y = [&](std::int64_t v) {
        return kTop + plotH - plotH * static_cast<double>(v) / static_cast<double>(top);
    };
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"chart\" width=\"" +
                    Number(kWidth) + "\" height=\"" + Number(kHeight) + "\" viewBox=\"0 0 " +
                    Number(kWidth) + " " + Number(kHeight) +
                    "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"11\">\n";
    s += "<title>lines, code and comment over " + std::to_string(rows.size()) +
         (rows.size() == 1 ? " commit" : " commits") + "</title>\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    // The grid and the axes.
    for (std::int64_t v = 0; v <= top; v += step) {
        // The label is moved down by 4 because y places the baseline of the text, not its middle.
        s += "<line x1=\"" + Number(kLeft) + "\" x2=\"" + Number(kLeft + plotW) + "\" y1=\"" +
             Number(y(v)) + "\" y2=\"" + Number(y(v)) + "\" stroke=\"#dddddd\"/><text x=\"" +
             Number(kLeft - 6) + "\" y=\"" + Number(y(v) + 4) +
             "\" text-anchor=\"end\" fill=\"#333333\">" + std::to_string(v) + "</text>\n";
    }
    const int ticks = rows.size() > 1 ? 5 : 1;
    for (int i = 0; i < ticks; ++i) {
        // Multiplying before dividing makes the last tick exactly t1. A single tick is handled
        // apart, as ticks - 1 would be 0.
        const std::int64_t t = ticks == 1 ? t0 : t0 + (t1 - t0) * i / (ticks - 1);
        // The first label starts at the left edge and the last ends at the right, so neither runs
        // out of the plot. The first ten characters of FormatDate are the day.
        s += "<text x=\"" + Number(x(t)) + "\" y=\"" + Number(kTop + plotH + 18) +
             "\" text-anchor=\"" +
             (ticks == 1       ? "middle"
              : i == 0         ? "start"
              : i + 1 == ticks ? "end"
                               : "middle") +
             "\" fill=\"#333333\">" + HistoryCount::FormatDate(t).substr(0, 10) + "</text>\n";
    }
    s += "<line x1=\"" + Number(kLeft) + "\" x2=\"" + Number(kLeft) + "\" y1=\"" + Number(kTop) +
         "\" y2=\"" + Number(kTop + plotH) + "\" stroke=\"#555555\"/><line x1=\"" + Number(kLeft) +
         "\" x2=\"" + Number(kLeft + plotW) + "\" y1=\"" + Number(kTop + plotH) + "\" y2=\"" +
         Number(kTop + plotH) + "\" stroke=\"#555555\"/>\n";
    // The legend, then one line per count, a point per commit.
    double lx = kLeft;
    // Entries are a fixed 90 units apart, so a longer name would run into the next one.
    for (const Series& series : kSeries) {
        s += "<rect x=\"" + Number(lx) + "\" y=\"14\" width=\"14\" height=\"4\" fill=\"" +
             series.colour + "\"/><text x=\"" + Number(lx + 18) + "\" y=\"20\" fill=\"#333333\">" +
             series.name + "</text>\n";
        lx += 90;
    }
    for (const Series& series : kSeries) {
        s += "<polyline class=\"series\" data-name=\"" + std::string(series.name) +
             "\" fill=\"none\" stroke-width=\"2\" stroke=\"" + series.colour + "\" points=\"";
        for (const HistoryRow& r : rows) {
            // The same x and y as for the circles, so each point of the "lines" series falls under
            // its circle.
            s += Number(x(r.time)) + "," + Number(y(r.tally.*series.field)) + " ";
        }
        s += "\"/>\n";
    }
    // Circles sit on the "lines" series only, but each title carries all counts of its commit. The
    // title is escaped because it becomes XML text.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HistoryRow& r = rows[i];
        s += "<circle class=\"commit\" data-index=\"" + std::to_string(i) + "\" cx=\"" +
             Number(x(r.time)) + "\" cy=\"" + Number(y(r.tally.lines)) +
             "\" r=\"3\" fill=\"#1f5fbf\"><title>" + XmlEscape(Tip(r)) + "</title></circle>\n";
    }
    s += "</svg>\n";
    return s;
}

// Any format other than Svg gets the HTML page. Rows may come in any order.
void HistoryChart::Write(const std::vector<HistoryRow>& unsorted, OutputFormat format,
                         OutputFile& out) {
    const std::vector<HistoryRow> rows = ByTime(unsorted);
    if (format == OutputFormat::Svg) {
        // The XML declaration belongs to a file that stands alone; the page embeds the chart
        // without it.
        out.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Svg(rows));
        return;
    }
    // The minimum height of the readout keeps its line free while it is empty, so the table does
    // not jump when a commit is first shown.
    out.Write(R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="color-scheme" content="light dark">
<title>kelmora-count: history</title>
<style>
body { margin: 12px 16px; font: 14px/1.4 system-ui, "DejaVu Sans", sans-serif; background: #fff; color: #1b1b1b; }
@media (prefers-color-scheme: dark) { body { background: #161719; color: #e8e8e8; } }
#chart { max-width: 100%; height: auto; border: 1px solid #c9c9c9; }
#chart:focus { outline: 2px solid #1f5fbf; }
#readout { min-height: 1.4em; font-family: monospace; white-space: pre-wrap; }
table { border-collapse: collapse; font-size: 13px; }
th, td { padding: 2px 8px; border-bottom: 1px solid #c9c9c9; text-align: right; }
th:first-child, td:first-child { text-align: left; font-family: monospace; }
@media print { #readout { display: none; } }
</style>
</head>
<body>
<h1 style="font-size:18px">Lines, code and comment over time</h1>
<p>Move the pointer over the chart, or focus it and use the arrow keys, to read a commit.</p>
)");
    // The two insertions below look for text that Svg writes. If either were gone, the search
    // would give npos and insert would throw std::out_of_range.
    std::string chart = Svg(rows);
    // Focusable, with a cursor line the script moves.
    chart.insert(chart.find(" font-family="),
                 " tabindex=\"0\" role=\"img\" aria-describedby=\"readout\"");
    // Put in last, so it is painted over everything else. It has no x and stays hidden until the
    // script's show sets both.
    chart.insert(chart.rfind("</svg>"),
                 "<line id=\"cursor\" y1=\"" + Number(kTop) + "\" y2=\"" +
                     Number(kHeight - kBottom) +
                     "\" stroke=\"#888888\" stroke-dasharray=\"3 3\" visibility=\"hidden\"/>\n");
    out.Write(chart);
    out.Write(
        "<p id=\"readout\" aria-live=\"polite\"></p>\n<table>\n<thead><tr><th>Commit</th>"
        "<th>Date</th><th>Files</th><th>Lines</th><th>Code</th><th>Comment</th><th>Blank</th>"
        "<th>Both</th></tr></thead>\n<tbody>\n");
    std::string text;
    // Newest first, the reverse of the chart's order.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        text += "<tr><td>" + it->commit.Hex() + "</td><td>" + HistoryCount::FormatDate(it->time) +
                "</td><td>" + std::to_string(it->files) + "</td><td>" +
                std::to_string(it->tally.lines) + "</td><td>" + std::to_string(it->tally.code) +
                "</td><td>" + std::to_string(it->tally.comment) + "</td><td>" +
                std::to_string(it->tally.blank) + "</td><td>" + std::to_string(it->tally.both()) +
                "</td></tr>\n";
        // Handed on in pieces of about 64 KiB, so a long history is not held as one string.
        if (text.size() > (1u << 16)) {
            out.Write(text);
            text.clear();
        }
    }
    out.Write(text + "</tbody>\n</table>\n");
    // The script scales the pointer from screen pixels to viewBox units, since the style may
    // shrink the chart: at 480 pixels wide, pixel 100 is x 200. The nearest circle by x alone
    // wins. No commit is chosen at first (at is -1), so the right arrow starts at the oldest and
    // the left arrow at the newest. With no commits, show finds its index out of range and does
    // nothing.
    out.Write(R"(<script>
(function () {
'use strict';
var chart = document.getElementById('chart');
var cursor = document.getElementById('cursor');
var readout = document.getElementById('readout');
var points = [].slice.call(chart.querySelectorAll('circle.commit'));
var at = -1;
function show(i) {
  if (i < 0 || i >= points.length) return;
  at = i;
  var p = points[i], x = p.getAttribute('cx');
  cursor.setAttribute('x1', x); cursor.setAttribute('x2', x);
  cursor.setAttribute('visibility', 'visible');
  readout.textContent = p.querySelector('title').textContent.replace(/\n/g, '   ');
}
chart.addEventListener('mousemove', function (e) {
  var box = chart.getBoundingClientRect();
  var x = (e.clientX - box.left) * chart.viewBox.baseVal.width / box.width;
  var best = -1, gap = Infinity;
  points.forEach(function (p, i) {
    var d = Math.abs(p.cx.baseVal.value - x);
    if (d < gap) { gap = d; best = i; }
  });
  show(best);
});
chart.addEventListener('keydown', function (e) {
  if (e.key === 'ArrowRight') { e.preventDefault(); show(Math.min(points.length - 1, at + 1)); }
  if (e.key === 'ArrowLeft') { e.preventDefault(); show(Math.max(0, at < 0 ? points.length - 1 : at - 1)); }
  if (e.key === 'Home') { e.preventDefault(); show(0); }
  if (e.key === 'End') { e.preventDefault(); show(points.length - 1); }
});
document.documentElement.dataset.ready = 'yes';
})();
</script>
</body>
</html>
)");
}
