// SPDX-License-Identifier: MIT
#include "HistoryWriter.h"

#include <string>

#include "cli/HistoryChart.h"

// Turns the rows into text in the order given: pictures go to HistoryChart, JSON is built by its
// own loop, and the remaining formats share one table loop that differs in separator and line end.
// Text gathers in a buffer that is handed to the output whenever it passes 64 KiB and once more at
// the end. The fields are hex ids, dates and numbers, so nothing is quoted or escaped.
void WriteHistory(const std::vector<HistoryRow>& rows, OutputFormat format, OutputFile& out) {
    const char* const columns[] = {"commit", "date",    "files", "lines",
                                   "code",   "comment", "blank", "both"};
    if (IsPicture(format)) {
        HistoryChart::Write(rows, format, out);
        return;
    }
    std::string text;
    if (format == OutputFormat::Json) {
        text = "{\"version\": 1, \"commits\": [";
        bool first = true;
        for (const HistoryRow& row : rows) {
            // The comma goes before each row but the first, so none trails after the last, which
            // JSON forbids.
            text += first ? "\n  " : ",\n  ";
            first = false;
            text += "{\"commit\": \"" + row.commit.Hex() + "\", \"date\": \"" +
                    HistoryCount::FormatDate(row.time) +
                    "\", \"files\": " + std::to_string(row.files) +
                    ", \"lines\": " + std::to_string(row.tally.lines) +
                    ", \"code\": " + std::to_string(row.tally.code) +
                    ", \"comment\": " + std::to_string(row.tally.comment) +
                    ", \"blank\": " + std::to_string(row.tally.blank) +
                    ", \"both\": " + std::to_string(row.tally.both()) + "}";
            // Tested only after a whole row, so the buffer holds at most 65536 bytes plus one row.
            // Without the clear, rows already written would be written again.
            if (text.size() > (1u << 16)) {
                out.Write(text);
                text.clear();
            }
        }
        // No rows give an empty array on one line, "commits": [].
        text += rows.empty() ? "]}\n" : "\n]}\n";
        out.Write(text);
        return;
    }
    const char separator = format == OutputFormat::Csv ? ',' : '\t';
    const char* const end = format == OutputFormat::Report ? "\r\n" : "\n";
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        if (i != 0) {
            text += separator;
        }
        text += columns[i];
    }
    text += end;
    for (const HistoryRow& row : rows) {
        // The order has to match columns from "files" on, as the heading is written separately.
        const std::int64_t values[] = {row.files,         row.tally.lines, row.tally.code,
                                       row.tally.comment, row.tally.blank, row.tally.both()};
        text += row.commit.Hex();
        text += separator;
        text += HistoryCount::FormatDate(row.time);
        for (const std::int64_t value : values) {
            text += separator;
            text += std::to_string(value);
        }
        text += end;
        if (text.size() > (1u << 16)) {
            out.Write(text);
            text.clear();
        }
    }
    // Writes what is left since the last flush; with no rows that is the heading alone.
    out.Write(text);
}
