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
    if (const JsonValue* b64 = row.Find(key + "_base64");
        b64 != nullptr && b64->type == JsonValue::Type::String) {
        return FromBase64(b64->string);
    }
    const JsonValue* v = row.Find(key);
    if (v == nullptr || v->type != JsonValue::Type::String) {
        return std::nullopt;
    }
    return v->string;
}

bool Counts(const JsonValue& object, FileTally& tally) {
    std::int64_t* const fields[] = {&tally.lines, &tally.code, &tally.comment, &tally.blank};
    const char* const names[] = {"lines", "code", "comment", "blank"};
    for (int i = 0; i < 4; ++i) {
        const JsonValue* v = object.Find(names[i]);
        if (v == nullptr || v->type != JsonValue::Type::Number || !v->isInteger) {
            return false;
        }
        *fields[i] = v->integer;
    }
    return true;
}

bool ParseCount(std::string_view text, std::int64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

bool ParseSavedJson(std::string_view text, SavedCounts& into, std::string& error) {
    const std::optional<JsonValue> doc = ParseJson(text, error);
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
        if (item.Find("error") != nullptr) {
            row.counted = false;
            const JsonValue* reason = item.Find("reason");
            row.reason = reason != nullptr && reason->type == JsonValue::Type::String
                             ? reason->string
                             : std::string();
        } else if (!Counts(item, row.tally)) {
            error = "a row without its counts";
            return false;
        }
        part.rows.push_back(std::move(row));
    }
    if (total->type != JsonValue::Type::Object || !Counts(*total, part.total)) {
        error = "no total";
        return false;
    }
    const JsonValue* fileCount = total->Find("files");
    if (fileCount != nullptr && fileCount->isInteger) {
        part.files = fileCount->integer;
    } else {
        for (const SavedRow& row : part.rows) {
            part.files += row.counted ? 1 : 0;
        }
    }
    for (SavedRow& row : part.rows) {
        into.rows.push_back(std::move(row));
    }
    into.total += part.total;
    into.files += part.files;
    return true;
}

bool ParseSavedReport(std::string_view text, SavedCounts& into, std::string& error) {
    constexpr std::string_view kAllColumns = "Lines\tCode\tComment\tBlank\tBoth\t\tFile";
    const bool allColumns = text.substr(0, kAllColumns.size()) == kAllColumns;
    if (!allColumns && text.substr(0, report::kHeaderLine.size()) != report::kHeaderLine) {
        error = "Unrecognized File Format!";
        return false;
    }
    into.blankKnown = into.blankKnown && allColumns;
    const std::size_t counts = allColumns ? 5 : 3;
    bool sawTotal = false;
    std::size_t pos = text.find('\n');
    while (pos != std::string_view::npos && pos + 1 < text.size()) {
        const std::size_t start = pos + 1;
        pos = text.find('\n', start);
        std::string_view line =
            text.substr(start, pos == std::string_view::npos ? pos : pos - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        if (line.substr(0, report::kOpenFailed.size()) == report::kOpenFailed) {
            SavedRow row;
            row.path = line.substr(report::kOpenFailed.size());
            row.counted = false;
            row.reason = "File Open Failed";
            into.rows.push_back(std::move(row));
            continue;
        }
        // counts, each followed by a TAB, then one more TAB and the path (or "Total")
        std::int64_t values[5] = {};
        std::string_view rest = line;
        bool good = true;
        for (std::size_t i = 0; i < counts && good; ++i) {
            const auto tab = rest.find('\t');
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
        if (rest == "Total" && !sawTotal) {
            sawTotal = true;
            into.total += tally;
            continue;
        }
        SavedRow row;
        row.path = rest;
        row.tally = tally;
        into.rows.push_back(std::move(row));
        ++into.files;
    }
    if (!sawTotal) {
        error = "an incomplete report (no total row)";
        return false;
    }
    return true;
}

bool ReadSavedCounts(const std::string& file, SavedCounts& into, bool allowProject,
                     std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read '" + file + "': " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read '" + file + "'";
        return false;
    }
    const std::string bytes = text.str();
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    bool good;
    if (first != std::string::npos && bytes[first] == '{') {
        good = ParseSavedJson(bytes, into, error);
    } else if (allowProject) {
        good = ParseSavedReport(bytes, into, error);
    } else {
        error = "not JSON";
        good = false;
    }
    if (!good) {
        error = "'" + file + "': " + error;
    }
    return good;
}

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
        const OutputRow row{saved.path, saved.nativePath ? &*saved.nativePath : nullptr,
                            saved.counted, saved.tally, saved.reason};
        summary.Add(row);
        if (copy != nullptr) {
            copy->Row(row);
        }
        status = saved.counted ? status : 1;
    }
    summary.Finish(counts.total, counts.files);
    if (copy != nullptr) {
        copy->Total(counts.total, counts.files);
    }
    return status;
}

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

void SavedCountsWriter::Total(const FileTally& totals, std::int64_t files) {
    m_into.total += totals;
    m_into.files += files;
}
