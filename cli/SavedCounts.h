// SPDX-License-Identifier: MIT
// SavedCounts: the rows and totals of a run that was counted elsewhere or earlier, read back
// from a JSON output of kelmora-count or from the report a project file holds, and the
// writer that keeps the rows of a run counted now in the same form. --sum merges them and
// --diff compares two of them; writing them out again is the report writer's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ReportWriter.h"
#include "cli/Summary.h"

struct SavedRow {
    std::string path;
    std::optional<std::string> nativePath;
    bool counted = true;
    FileTally tally;
    std::string reason;
};

struct SavedCounts {
    std::vector<SavedRow> rows;
    FileTally total;
    std::int64_t files = 0;
    bool blankKnown = true;  // a project's report holds no blank counts
    std::string root;        // the folder that was counted, in drive form, when one was
};

// Appends the rows of the JSON output in `file` (or, with `allowProject`, of the report in a
// project file) to `into` and adds its totals. False, with a message naming the file, when
// it cannot be read or is not a complete output of a run.
bool ReadSavedCounts(const std::string& file, SavedCounts& into, bool allowProject,
                     std::string& error);
bool ParseSavedJson(std::string_view text, SavedCounts& into, std::string& error);
bool ParseSavedReport(std::string_view text, SavedCounts& into, std::string& error);

// Writes saved rows as a run would have written them; 1 when a row names a file that could
// not be opened, else 0.
int WriteSaved(const SavedCounts& counts, Summary& summary, ReportWriter* copy);

// A writer that keeps the rows of a run, with their native paths, in `into`.
class SavedCountsWriter : public ReportWriter {
  public:
    explicit SavedCountsWriter(SavedCounts& into) : m_into(into) {}
    void Begin(GroupBy) override {}
    void Row(const OutputRow& row) override;
    void Group(const GroupRow&) override {}
    void Total(const FileTally& totals, std::int64_t files) override;
    void Cut(std::string_view, const std::string&, const FileTally&, std::int64_t) override {}
    void Empty(GroupBy) override {}

  private:
    SavedCounts& m_into;
};
