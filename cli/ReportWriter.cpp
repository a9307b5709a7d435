// SPDX-License-Identifier: MIT
#include "ReportWriter.h"

#include <cstring>
#include <string>

#include "cli/HtmlReport.h"
#include "cli/SvgReport.h"
#include "cli/TextFields.h"
#include "engine/Report.h"

namespace {

// Writes at `p` and returns the place after the separator, so calls can be chained. The caller
// provides the room and takes the length from the pointers, as no end mark is written.
char* PutCount(char* p, std::int64_t value, char after) {
    p += report::FormatCount(value, p);
    *p++ = after;
    return p;
}

// GroupBy::None would fall through to "Extension", so callers ask only when there is a grouping.
// GroupKind has the same condition.
const char* GroupTitle(GroupBy by) {
    return by == GroupBy::Dir ? "Folder" : by == GroupBy::Lang ? "Language" : "Extension";
}

const char* GroupKind(GroupBy by) {
    return by == GroupBy::Dir ? "dir" : by == GroupBy::Lang ? "lang" : "ext";
}

// Has two layouts: the plain one, built by the report functions, and a table of tab-separated
// columns for groupings or all columns. Begin settles which, and Row and Total test the same
// state, so it must run first.
class TextReport : public ReportWriter {
  public:
    TextReport(OutputFile& out, bool allColumns) : m_out(out), m_all(allColumns) {}
    bool WantsNativePath() const override { return false; }
    void Begin(GroupBy by) override {
        m_by = by;
        // Set before the header is chosen, so that the header, the group rows and the total all
        // show the same five counts.
        if (by == GroupBy::Lang) {
            m_all = true;  // the per-language table: blank lines matter there
        }
        if (by == GroupBy::None && !m_all) {
            m_out.Write(report::kHeader);
            return;
        }
        std::string header = m_all ? "Lines\tCode\tComment\tBlank\tBoth" : "Lines\tCode\tComment";
        if (by != GroupBy::None) {
            header += std::string("\tFiles\t\t") + GroupTitle(by);
        } else {
            header += "\t\tFile";
        }
        m_out.Write(header + "\r\n\r\n");
    }
    void Row(const OutputRow& row) override {
        // The failure text stands in place of the counts, and the path still follows, so a failed
        // file keeps its line in the report.
        if (!row.counted) {
            m_out.Write(report::kOpenFailed);
        } else if (!m_all) {
            char piece[report::kPieceCapacity];
            m_out.Write(std::string_view(piece, report::FormatCounts(row.tally, piece)));
        } else {
            WriteCounts(row.tally, '\t');
            // WriteCounts has ended with one tab; this second one matches the two tabs before
            // "File" in the header.
            m_out.Write("\t");
        }
        m_out.Write(row.path);
        m_out.Write(report::kLineEnd);
    }
    void Group(const GroupRow& group) override {
        WriteCounts(group.tally, '\t');
        WriteFiles(group.files);
        m_out.Write(group.name);
        m_out.Write(report::kLineEnd);
    }
    // In the plain layout FormatTotal makes the whole closing text. In the table a blank line
    // comes first, then the counts under the same columns as the rows.
    void Total(const FileTally& totals, std::int64_t files) override {
        if (m_by == GroupBy::None && !m_all) {
            char piece[report::kPieceCapacity];
            m_out.Write(std::string_view(piece, report::FormatTotal(totals, piece)));
            return;
        }
        m_out.Write(report::kLineEnd);
        WriteCounts(totals, '\t');
        // Either branch brings "Total" under the last heading: the file count with its two tabs,
        // or the one extra tab that file rows have.
        if (m_by != GroupBy::None) {
            WriteFiles(files);
        } else {
            m_out.Write("\t");
        }
        m_out.Write("Total\r\n");
    }
    // A run stopped by a read error gets no total line here, so the sums so far cannot be taken
    // for a full count.
    void Cut(std::string_view, const std::string&, const FileTally&, std::int64_t) override {}
    void Empty(GroupBy) override {}

  private:
    // The counts of the columns shown, each followed by `after`.
    void WriteCounts(const FileTally& t, char after) {
        char piece[report::kPieceCapacity];
        char* p = piece;
        p = PutCount(p, t.lines, '\t');
        p = PutCount(p, t.code, '\t');
        // The comment count is the last one unless all columns are shown, so only then does it
        // take `after` itself; otherwise the both count does.
        p = PutCount(p, t.comment, m_all ? '\t' : after);
        if (m_all) {
            p = PutCount(p, t.blank, '\t');
            p = PutCount(p, t.both(), after);
        }
        m_out.Write(std::string_view(piece, static_cast<std::size_t>(p - piece)));
    }
    // The two tabs match those between "Files" and the group title in the header.
    void WriteFiles(std::int64_t files) {
        char piece[32];
        char* p = PutCount(piece, files, '\t');
        *p++ = '\t';
        m_out.Write(std::string_view(piece, static_cast<std::size_t>(p - piece)));
    }

    OutputFile& m_out;
    bool m_all;
    GroupBy m_by = GroupBy::None;
};

// Gives the members without braces, so that callers can put them in a row's object or in the
// total's.
std::string JsonCounts(const FileTally& t) {
    return "\"lines\": " + std::to_string(t.lines) + ", \"code\": " + std::to_string(t.code) +
           ", \"comment\": " + std::to_string(t.comment) +
           ", \"blank\": " + std::to_string(t.blank) + ", \"both\": " + std::to_string(t.both());
}

// A missing native path is written as null, so the member is present on every file row.
std::string JsonNativePath(const std::string* native) {
    return native != nullptr ? JsonPathMember("native_path", *native) : "\"native_path\": null";
}

// Begin opens the object and its array, and Total or Cut closes both, so the output is complete
// JSON only once one of those two has been called. Items are written as they come, not gathered.
class JsonReport : public ReportWriter {
  public:
    explicit JsonReport(OutputFile& out) : m_out(out) {}
    void Begin(GroupBy by) override {
        m_out.Write("{\n  \"version\": 1,\n");
        if (by == GroupBy::None) {
            m_out.Write("  \"files\": [");
        } else {
            m_out.Write(std::string("  \"by\": \"") + GroupKind(by) + "\",\n  \"groups\": [");
        }
    }
    void Row(const OutputRow& row) override {
        std::string fields =
            JsonPathMember("path", row.path) + ", " + JsonNativePath(row.nativePath);
        // The member is left out when the row has no language, rather than written as an empty
        // string.
        if (!row.language.empty()) {
            fields += ", \"language\": \"" + JsonEscape(row.language) + "\"";
        }
        // A failed file has error and reason members in place of the counts, so a reader must not
        // expect "lines" on every item.
        if (row.counted) {
            fields += ", " + JsonCounts(row.tally);
        } else {
            fields +=
                ", \"error\": \"File Open Failed\", \"reason\": \"" + JsonEscape(row.reason) + "\"";
        }
        Item(fields);
    }
    void Group(const GroupRow& group) override {
        std::string fields = JsonPathMember("name", group.name);
        // Unlike on file rows, a null pointer here leaves the member out altogether.
        if (group.nativePath != nullptr) {
            fields += ", " + JsonNativePath(group.nativePath);
        }
        Item(fields + ", \"files\": " + std::to_string(group.files) + ", " +
             JsonCounts(group.tally));
    }
    void Total(const FileTally& totals, std::int64_t files) override {
        // Without rows the bracket closes on the same line, giving "[],"; otherwise it goes on a
        // line of its own.
        m_out.Write(m_rows ? "\n  ],\n" : "],\n");
        m_out.Write(TotalMember(totals, files) + "\n}\n");
    }
    // Still gives the totals so far, then an "error" member at the top level. That member is what
    // tells a stopped run from a finished one.
    void Cut(std::string_view entry, const std::string& message, const FileTally& totals,
             std::int64_t files) override {
        m_out.Write(m_rows ? "\n  ],\n" : "],\n");
        m_out.Write(TotalMember(totals, files) + ",\n  \"error\": {" +
                    JsonPathMember("path", entry) + ", \"message\": \"" + JsonEscape(message) +
                    "\"}\n}\n");
    }

  private:
    static std::string TotalMember(const FileTally& totals, std::int64_t files) {
        return "  \"total\": {" + JsonCounts(totals) + ", \"files\": " + std::to_string(files) +
               "}";
    }
    void Item(const std::string& fields) {
        // The comma goes before each item but the first, so none is left hanging before the
        // closing bracket. The counter is tested before it goes up.
        m_out.Write((m_rows++ ? ",\n    {" : "\n    {") + fields + "}");
    }
    OutputFile& m_out;
    int m_rows = 0;
};

// With 10 lines, 7 code, 2 comment, 1 blank and 0 both, a comma gives "10,7,2", or "10,7,2,1,0"
// with `withBlank`. CSV asks for the short form, because its path stands between the two parts.
std::string Counts(const FileTally& t, char sep, bool withBlank) {
    std::string text =
        std::to_string(t.lines) + sep + std::to_string(t.code) + sep + std::to_string(t.comment);
    if (withBlank) {
        text += sep + std::to_string(t.blank) + sep + std::to_string(t.both());
    }
    return text;
}

// CSV keeps its first five columns as they were and adds the new ones after the path.
class CsvReport : public ReportWriter {
  public:
    CsvReport(OutputFile& out, bool language) : m_out(out), m_language(language) {}
    // Keeps the grouping, because the later rows need it for their kind, their last columns and
    // whether a language field follows. Column eight is the native path for files and the file
    // count for groups.
    void Begin(GroupBy by) override {
        m_by = by;
        std::string header = by == GroupBy::None
                                 ? "kind,lines,code,comment,path,blank,both,native_path"
                                 : "kind,lines,code,comment,name,blank,both,files";
        m_out.Write(header + (Languages() ? ",language\r\n" : "\r\n"));
    }
    // A row without a native path leaves that field empty, so the number of fields does not
    // change.
    void Row(const OutputRow& row) override {
        const std::string native = row.nativePath != nullptr ? CsvField(*row.nativePath) : "";
        std::string language;
        if (Languages()) {
            language.push_back(',');
            language += CsvField(row.language);
        }
        if (row.counted) {
            m_out.Write("file," + Counts(row.tally, ',', false) + "," + CsvField(row.path) + "," +
                        std::to_string(row.tally.blank) + "," + std::to_string(row.tally.both()) +
                        "," + native + language + "\r\n");
        } else {
            // The empty fields stand for the three counts before the path and the two after it, so
            // the path and native path stay in their columns.
            m_out.Write("failed,,,," + CsvField(row.path) + ",,," + native + language + "\r\n");
        }
    }
    // A group has no single language, so where the header has that column the row ends with an
    // empty field.
    void Group(const GroupRow& g) override {
        m_out.Write(std::string(GroupKind(m_by)) + "," + Counts(g.tally, ',', false) + "," +
                    CsvField(g.name) + "," + std::to_string(g.tally.blank) + "," +
                    std::to_string(g.tally.both()) + "," + std::to_string(g.files) +
                    (Languages() ? ",\r\n" : "\r\n"));
    }
    // The path or name field is empty. The file count appears only with a grouping; in a run by
    // file that column holds native paths, so it is left empty.
    void Total(const FileTally& t, std::int64_t files) override {
        m_out.Write("total," + Counts(t, ',', false) + ",," + std::to_string(t.blank) + "," +
                    std::to_string(t.both()) + "," +
                    (m_by == GroupBy::None ? std::string() : std::to_string(files)) +
                    (Languages() ? ",\r\n" : "\r\n"));
    }
    void Cut(std::string_view, const std::string&, const FileTally&, std::int64_t) override {}

  private:
    // The language column, on the rows of files (a row per language names it already).
    bool Languages() const { return m_language && m_by != GroupBy::Lang; }
    OutputFile& m_out;
    bool m_language;
    GroupBy m_by = GroupBy::None;
};

// TSV for scripts: LF line ends, native paths, every column, one kind of row a line.
class TsvReport : public ReportWriter {
  public:
    TsvReport(OutputFile& out, bool language) : m_out(out), m_language(language) {}
    // The language column exists only without a grouping, which is why Group never writes one. The
    // path or name comes after the counts here, not between them as in CSV.
    void Begin(GroupBy by) override {
        m_by = by;
        m_out.Write(by == GroupBy::None
                        ? (m_language ? "kind\tlines\tcode\tcomment\tblank\tboth\tpath\tlanguage\n"
                                      : "kind\tlines\tcode\tcomment\tblank\tboth\tpath\n")
                        : "kind\tlines\tcode\tcomment\tblank\tboth\tfiles\tname\n");
    }
    // Prefers the native path and falls back to the row's own path when there is none.
    void Row(const OutputRow& row) override {
        const std::string path =
            TsvField(row.nativePath != nullptr ? std::string_view(*row.nativePath) : row.path);
        std::string language;
        if (m_language) {
            language.push_back('\t');
            language += TsvField(row.language);
        }
        if (row.counted) {
            m_out.Write("file\t" + Counts(row.tally, '\t', true) + "\t" + path + language + "\n");
        } else {
            // Six tabs leave the five count fields empty and put the path in the seventh column,
            // as on a counted row.
            m_out.Write("failed\t\t\t\t\t\t" + path + language + "\n");
        }
    }
    void Group(const GroupRow& g) override {
        const std::string name =
            TsvField(g.nativePath != nullptr ? std::string_view(*g.nativePath) : g.name);
        m_out.Write(std::string(GroupKind(m_by)) + "\t" + Counts(g.tally, '\t', true) + "\t" +
                    std::to_string(g.files) + "\t" + name + "\n");
    }
    // Ends with empty fields to match the header: the path, and the language if shown, or the name
    // after the file count when grouped.
    void Total(const FileTally& t, std::int64_t files) override {
        m_out.Write("total\t" + Counts(t, '\t', true) + "\t" +
                    (m_by == GroupBy::None ? std::string(m_language ? "\t" : "")
                                           : std::to_string(files) + "\t") +
                    "\n");
    }
    void Cut(std::string_view, const std::string&, const FileTally&, std::int64_t) override {}

  private:
    OutputFile& m_out;
    bool m_language;
    GroupBy m_by = GroupBy::None;
};

// Passes each call on to both writers, the first one first, and owns them both.
class TeeReport : public ReportWriter {
  public:
    TeeReport(std::unique_ptr<ReportWriter> a, std::unique_ptr<ReportWriter> b)
        : m_a(std::move(a)), m_b(std::move(b)) {}
    // One writer wanting native paths is enough to ask for them; the other then gets rows that
    // carry them too.
    bool WantsNativePath() const override {
        return m_a->WantsNativePath() || m_b->WantsNativePath();
    }
    void Begin(GroupBy by) override {
        m_a->Begin(by);
        m_b->Begin(by);
    }
    void Row(const OutputRow& row) override {
        m_a->Row(row);
        m_b->Row(row);
    }
    void Group(const GroupRow& group) override {
        m_a->Group(group);
        m_b->Group(group);
    }
    void Total(const FileTally& totals, std::int64_t files) override {
        m_a->Total(totals, files);
        m_b->Total(totals, files);
    }
    void Cut(std::string_view entry, const std::string& message, const FileTally& totals,
             std::int64_t files) override {
        m_a->Cut(entry, message, totals, files);
        m_b->Cut(entry, message, totals, files);
    }
    // Passed on like the rest, because writers treat an empty run differently: the text report
    // writes nothing, while a picture is still drawn with zero totals.
    void Empty(GroupBy by) override {
        m_a->Empty(by);
        m_b->Empty(by);
    }

  private:
    std::unique_ptr<ReportWriter> m_a;
    std::unique_ptr<ReportWriter> m_b;
};

}  // namespace

// Takes over both writers; the pair can itself be given to another Tee.
std::unique_ptr<ReportWriter> ReportWriter::Tee(std::unique_ptr<ReportWriter> first,
                                                std::unique_ptr<ReportWriter> second) {
    return std::make_unique<TeeReport>(std::move(first), std::move(second));
}

// The writers made here keep a reference to `out`, so it must outlive them. `allColumns` matters
// only to the text report. JSON takes no `languageField`, as it decides row by row from the
// language given.
std::unique_ptr<ReportWriter> ReportWriter::Make(OutputFormat format, OutputFile& out,
                                                 bool allColumns, bool languageField) {
    switch (format) {
        case OutputFormat::Json:
            return std::make_unique<JsonReport>(out);
        case OutputFormat::Csv:
            return std::make_unique<CsvReport>(out, languageField);
        case OutputFormat::Tsv:
            return std::make_unique<TsvReport>(out, languageField);
        case OutputFormat::Html:
            return std::make_unique<HtmlReport>(out, languageField);
        case OutputFormat::Svg:
            return std::make_unique<SvgReport>(out, languageField);
        // Leaves the switch for the text report below, which thus also serves a value that matches
        // no case.
        case OutputFormat::Report:
            break;
    }
    return std::make_unique<TextReport>(out, allColumns);
}
