// SPDX-License-Identifier: MIT
#include "SavedCounts.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cli/Json.h"
#include "cli/TextFields.h"
#include "engine/Report.h"

namespace {

// A string member, exact through its "_base64" twin when there is one.
std::optional<std::string> PathMember(const JsonValue& row, const std::string& key) {
    // The twin wins whenever it is a string. What it decodes to is returned as it is, with no fall
    // back to the plain member.
    if (const JsonValue* b64 = row.Find(key + "_base64");
        b64 != nullptr && b64->type == JsonValue::Type::String) {
        return FromBase64(b64->string);
    }
    const JsonValue* v = row.Find(key);
    if (v == nullptr || v->type != JsonValue::Type::String) {
        return std::nullopt;
    }
    // The plain member is UTF-8, as JSON text is, and rows hold their paths in the code page, so
    // it is converted on the way in.
    return Utf8ToCodePage(v->string);
}

// The largest count read back: beyond it a count is no longer exact in every JSON reader (a
// double holds integers exactly up to 2^53), and no run comes near it.
constexpr std::int64_t kLargestCount = std::int64_t{1} << 53;

// Both ends are allowed: 0 for an empty file and 2^53 itself.
bool SoundCount(std::int64_t value) {
    return value >= 0 && value <= kLargestCount;
}

// The four counts of a row or of a total; false, with the reason, when one is missing or is
// not a whole number from 0 to 2^53.
bool Counts(const JsonValue& object, FileTally& tally, std::string& error) {
    // The two arrays run in parallel, so a field and its name must keep the same place in both. On
    // failure the fields before the bad one are already set, which is why callers fill a tally
    // they then drop.
    std::int64_t* const fields[] = {&tally.lines, &tally.code, &tally.comment, &tally.blank};
    const char* const names[] = {"lines", "code", "comment", "blank"};
    for (int i = 0; i < 4; ++i) {
        const JsonValue* v = object.Find(names[i]);
        if (v == nullptr) {
            error = std::string("no \"") + names[i] + "\" count";
            return false;
        }
        if (v->type != JsonValue::Type::Number || !v->isInteger || !SoundCount(v->integer)) {
            error = std::string("a \"") + names[i] +
                    "\" count that is not a whole number from 0 to 2^53";
            return false;
        }
        *fields[i] = v->integer;
    }
    return true;
}

// A count of a report's row: digits only, at most 2^53.
bool ParseCount(std::string_view text, std::int64_t& value) {
    // from_chars stops at the first character that is no digit, so "12a" is caught by the test on
    // `end`, and a number too large for 64 bits by `ec`. It does accept a minus sign, and "-0"
    // would pass SoundCount as 0, hence the test of the first character.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() &&
           text[0] != '-' && SoundCount(value);
}

// Adds a file's total to what is merged so far; false, with the reason, when a sum would pass
// the largest count.
bool AddTotal(SavedCounts& into, const FileTally& total, std::int64_t files, std::string& error) {
    // The file count is summed into a local and stored only after both checks pass. The overflow
    // test comes first, so a file count that is too large leaves the total untouched.
    std::int64_t sumFiles = 0;
    if (__builtin_add_overflow(into.files, files, &sumFiles) || sumFiles > kLargestCount ||
        !into.total.Add(total, kLargestCount)) {
        error = "its counts and those before it add up past 2^53";
        return false;
    }
    into.files = sumFiles;
    return true;
}

// Skips a UTF-8 byte-order mark, which some editors put at the start of a text they save.
std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

}  // namespace

// Everything is read into `part` and checked there; `into` is touched only at the end, so a
// refused text adds no rows to those merged from earlier ones. The checks run from the general to
// the particular, because the first one that fails gives the message.
bool ParseSavedJson(std::string_view text, SavedCounts& into, std::string& error) {
    const std::optional<JsonValue> doc = ParseJson(WithoutByteOrderMark(text), error);
    if (!doc) {
        error = "not JSON (" + error + ")";
        return false;
    }
    const JsonValue* version = doc->Find("version");
    if (doc->type != JsonValue::Type::Object || version == nullptr || !version->isInteger ||
        version->integer != 1) {
        error = "not a version 1 output of kelmora-count";
        return false;
    }
    const JsonValue* files = doc->Find("files");
    const JsonValue* total = doc->Find("total");
    // Tested ahead of "files" and "total" so that an output cut short gets this message even when
    // it has no total.
    if (doc->Find("error") != nullptr) {
        error = "an incomplete output (its run stopped on a read error)";
        return false;
    }
    if (files == nullptr || files->type != JsonValue::Type::Array || total == nullptr ||
        doc->Find("diff") != nullptr) {
        error = "not the output of a count (a summary or a diff?)";
        return false;
    }
    SavedCounts part;
    for (const JsonValue& item : files->items) {
        SavedRow row;
        std::optional<std::string> path = PathMember(item, "path");
        if (!path) {
            error = "a row without a path";
            return false;
        }
        row.path = std::move(*path);
        row.nativePath = PathMember(item, "native_path");
        // The presence of "error" alone marks a file that was not counted, whatever its value.
        // Such a row needs no counts, and its reason is left empty when none is given as a string.
        if (item.Find("error") != nullptr) {
            row.counted = false;
            const JsonValue* reason = item.Find("reason");
            row.reason = reason != nullptr && reason->type == JsonValue::Type::String
                             ? reason->string
                             : std::string();
        } else if (!Counts(item, row.tally, error)) {
            error = "a row with " + error + " (" + row.path + ")";
            return false;
        }
        part.rows.push_back(std::move(row));
    }
    if (total->type != JsonValue::Type::Object) {
        error = "no total";
        return false;
    }
    if (!Counts(*total, part.total, error)) {
        error = "a total with " + error;
        return false;
    }
    // The total must be what its rows add up to: a row edited since, or an output of some
    // rows only (--top), would otherwise be summed as if it were whole.
    FileTally rowSum;
    // Only counted rows go into the sum and the number of files: three rows of which one failed to
    // open make 2 files.
    std::int64_t counted = 0;
    for (const SavedRow& row : part.rows) {
        if (row.counted) {
            // Each count is at most 2^53, so fewer than 2^10 rows cannot pass 2^63 and more
            // are caught at the limit.
            if (!rowSum.Add(row.tally, kLargestCount)) {
                error = "rows that add up past 2^53";
                return false;
            }
            ++counted;
        }
    }
    part.files = counted;
    // "files" may be absent from the total; the number of counted rows then stands in for it. When
    // it is there, it must agree with that number below.
    if (const JsonValue* fileCount = total->Find("files"); fileCount != nullptr) {
        if (!fileCount->isInteger || !SoundCount(fileCount->integer)) {
            error = "a total with a \"files\" count that is not a whole number from 0 to 2^53";
            return false;
        }
        part.files = fileCount->integer;
    }
    // Rows of 10 and 20 lines under a total of 25 are refused here, and so are two counted rows
    // under a total that says 3 files.
    if (!(rowSum == part.total) || part.files != counted) {
        error = "a total that its rows do not add up to (edited, or an output of some rows only?)";
        return false;
    }
    // The totals are added before the rows are moved, since this step can still fail and the move
    // cannot be taken back.
    if (!AddTotal(into, part.total, part.files, error)) {
        return false;
    }
    for (SavedRow& row : part.rows) {
        into.rows.push_back(std::move(row));
    }
    return true;
}

// Reads a report line by line, gathering in `part` as ParseSavedJson does. The header decides the
// layout: five counts a row with all columns, otherwise three. With all columns, a row "12, 8, 3,
// 1, 0", an empty column and a path gives 12 lines, 8 code, 3 comment and 1 blank; the fifth count
// must be a sound number but is not kept.
bool ParseSavedReport(std::string_view text, SavedCounts& into, std::string& error) {
    constexpr std::string_view kAllColumns = "Lines\tCode\tComment\tBlank\tBoth\t\tFile";
    const bool allColumns = text.substr(0, kAllColumns.size()) == kAllColumns;
    if (!allColumns && text.substr(0, report::kHeaderLine.size()) != report::kHeaderLine) {
        error = "Unrecognized File Format!";
        return false;
    }
    const std::size_t counts = allColumns ? 5 : 3;
    bool sawTotal = false;
    SavedCounts part;
    FileTally rowSum;
    // Starting at the first line break steps over the header. A text without one skips the loop
    // and is refused for having no total row.
    std::size_t pos = text.find('\n');
    while (pos != std::string_view::npos && pos + 1 < text.size()) {
        const std::size_t start = pos + 1;
        pos = text.find('\n', start);
        // `pos` is already the next line break, or npos on a last line without one; passing npos
        // as the length takes all that is left. The next round starts from the same `pos`.
        std::string_view line =
            text.substr(start, pos == std::string_view::npos ? pos : pos - start);
        // Lines may end in CR LF; a CR left on would become part of the path and keep "Total" from
        // matching.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        // This must come before the counts are parsed, because such a line has none. The row is
        // kept for the output but adds nothing to the sum or to the number of files.
        if (line.substr(0, report::kOpenFailed.size()) == report::kOpenFailed) {
            SavedRow row;
            row.path = line.substr(report::kOpenFailed.size());
            row.counted = false;
            row.reason = "File Open Failed";
            part.rows.push_back(std::move(row));
            continue;
        }
        // counts, each followed by a TAB, then one more TAB and the path (or "Total")
        std::int64_t values[5] = {};
        std::string_view rest = line;
        bool good = true;
        for (std::size_t i = 0; i < counts && good; ++i) {
            const auto tab = rest.find('\t');
            // Each round takes one count and its TAB off the front of `rest`. A bad count ends the
            // loop with `rest` where it was.
            good = tab != std::string_view::npos && ParseCount(rest.substr(0, tab), values[i]);
            rest.remove_prefix(good ? tab + 1 : 0);
        }
        if (!good || rest.empty() || rest[0] != '\t') {
            error =
                "a line that is not a row of a report: '" + std::string(line.substr(0, 60)) + "'";
            return false;
        }
        rest.remove_prefix(1);
        const FileTally tally{values[0], values[1], values[2], allColumns ? values[3] : 0};
        // The first row named "Total" is the total; a later one is read as a file of that name.
        if (rest == "Total" && !sawTotal) {
            sawTotal = true;
            part.total = tally;
            continue;
        }
        SavedRow row;
        row.path = rest;
        row.tally = tally;
        if (!rowSum.Add(row.tally, kLargestCount)) {
            error = "rows that add up past 2^53";
            return false;
        }
        part.rows.push_back(std::move(row));
        ++part.files;
    }
    if (!sawTotal) {
        error = "an incomplete report (no total row)";
        return false;
    }
    // Without all columns the blank count is 0 in the rows and in the total alike, so the
    // comparison still holds.
    if (!(rowSum == part.total)) {
        error = "a total that its rows do not add up to (edited?)";
        return false;
    }
    if (!AddTotal(into, part.total, part.files, error)) {
        return false;
    }
    // One report without blank counts makes them unknown for the whole merge, and no later file
    // can turn this back to true.
    into.blankKnown = into.blankKnown && allColumns;
    for (SavedRow& row : part.rows) {
        into.rows.push_back(std::move(row));
    }
    return true;
}

// Chooses the parser by content, not by file name: text whose first character after a byte-order
// mark and white space is '{' goes to ParseSavedJson, anything else to ParseSavedReport where a
// project is allowed. The stream is binary so that the bytes of paths arrive unchanged.
bool ReadSavedCounts(const std::string& file, SavedCounts& into, bool allowProject,
                     std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read '" + file + "': " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    // Copying an empty file sets the fail bit of `text`, not of `in`, so it goes on as an empty
    // text and is refused below by its content.
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read '" + file + "'";
        return false;
    }
    const std::string bytes = text.str();
    const std::string_view json = WithoutByteOrderMark(bytes);
    const std::size_t first = json.find_first_not_of(" \t\r\n");
    bool good;
    if (first != std::string_view::npos && json[first] == '{') {
        good = ParseSavedJson(bytes, into, error);
    } else if (allowProject) {
        good = ParseSavedReport(bytes, into, error);
    } else {
        error = "not JSON";
        good = false;
    }
    if (!good) {
        // The parsers know only the text, so the file's name is put in front of their message
        // here.
        error = "'" + file + "': " + error;
    }
    return good;
}

// Replays the rows in the order a live run follows: Begin, the rows, then the totals. With no rows
// at all, Empty takes the place of that whole sequence. The copy gets the same rows but is never
// grouped.
int WriteSaved(const SavedCounts& counts, Summary& summary, ReportWriter* copy) {
    if (counts.rows.empty()) {
        summary.Empty();
        if (copy != nullptr) {
            copy->Empty(GroupBy::None);
        }
        return 0;
    }
    int status = 0;
    summary.Begin();
    if (copy != nullptr) {
        copy->Begin(GroupBy::None);
    }
    for (const SavedRow& saved : counts.rows) {
        // The row only points at the native path held in `counts`, which outlives the call; what a
        // receiver wants to keep it must copy.
        const OutputRow row{saved.path, saved.nativePath ? &*saved.nativePath : nullptr,
                            saved.counted, saved.tally, saved.reason};
        summary.Add(row);
        if (copy != nullptr) {
            copy->Row(row);
        }
        // Once a row has failed the status stays 1, whatever rows follow.
        status = saved.counted ? status : 1;
    }
    // The merged totals are handed over rather than summed again, so they cover every row even
    // when --top leaves some out.
    summary.Finish(counts.total, counts.files);
    if (copy != nullptr) {
        copy->Total(counts.total, counts.files);
    }
    return status;
}

// The native path is borrowed through a pointer, so it is copied into the row for use after the
// run has gone on.
void SavedCountsWriter::Row(const OutputRow& row) {
    SavedRow saved;
    saved.path = row.path;
    if (row.nativePath != nullptr) {
        saved.nativePath = *row.nativePath;
    }
    saved.counted = row.counted;
    saved.tally = row.tally;
    saved.reason = row.reason;
    m_into.rows.push_back(std::move(saved));
}

// Adds to what is there instead of replacing it.
void SavedCountsWriter::Total(const FileTally& totals, std::int64_t files) {
    m_into.total += totals;
    m_into.files += files;
}
