// SPDX-License-Identifier: MIT
// ReportWriter: writes the outcome of a run in one of kelmora-count's formats, row by row in
// list order, as the rows arrive. The report format is byte for byte what a counting run
// writes into the Results box (with --columns all it shows blank and both as well); JSON,
// CSV and TSV carry the same rows, failures and totals with every column. Summaries (rows
// per folder or per extension) have their own layout in each format. Deciding which rows to
// write, and in what order, is left to the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CountOptions.h"
#include "cli/OutputFile.h"
#include "engine/FileTally.h"
#include "engine/LanguageClassifier.h"

// One row of a run: a file that was counted, or one that could not be opened.
struct OutputRow {
    std::string_view path;                    // the entry in drive form, or "-"
    const std::string* nativePath = nullptr;  // the path on this system, when there is one
    bool counted = true;
    FileTally tally;
    std::string_view reason;  // why it could not be opened
    // Under the language syntax: the file's language, and the tally of each part.
    std::string_view language = {};
    const std::vector<LanguageClassifier::Part>* parts = nullptr;
};

// One row of a summary: the files of one folder or of one extension.
struct GroupRow {
    std::string_view name;  // a folder in drive form with its backslash, or ".ext"
    const std::string* nativePath = nullptr;
    std::int64_t files = 0;
    FileTally tally;
};

class ReportWriter {
  public:
    virtual ~ReportWriter() = default;
    // Before the first row of a run over at least one entry; `by` is the summary's kind.
    virtual void Begin(GroupBy by) = 0;
    virtual void Row(const OutputRow& row) = 0;
    virtual void Group(const GroupRow& group) = 0;
    virtual void Total(const FileTally& totals, std::int64_t files) = 0;
    // The run stopped at `entry` on a read error: no row for it and no total row.
    virtual void Cut(std::string_view entry, const std::string& message,
                     const FileTally& totalsSoFar, std::int64_t files) = 0;
    // A run over no entries at all: the header and a total of zeros, unless a writer says
    // otherwise.
    virtual void Empty(GroupBy by) {
        Begin(by);
        Total(FileTally{}, 0);
    }
    // Whether rows should carry their native path.
    virtual bool WantsNativePath() const { return true; }

    // `languageField`: JSON, CSV and TSV rows carry the file's language (--syntax language).
    static std::unique_ptr<ReportWriter> Make(OutputFormat format, OutputFile& out,
                                              bool allColumns = false, bool languageField = false);
    // A writer that hands every row to `first`, then to `second`.
    static std::unique_ptr<ReportWriter> Tee(std::unique_ptr<ReportWriter> first,
                                             std::unique_ptr<ReportWriter> second);
};
