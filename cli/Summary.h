// SPDX-License-Identifier: MIT
// Summary: takes the rows of a run in list order and writes them through a ReportWriter as
// the command line asks: as they come (nothing asked), sorted and cut to the first N rows,
// or summed per folder, per extension or per language. The totals are always those of the whole
// run, whatever rows are shown. Counting and the formats themselves are left to others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/CountOptions.h"
#include "cli/ReportWriter.h"

class Summary {
  public:
    Summary(ReportWriter& writer, GroupBy by, SortKey sort, std::optional<std::size_t> top);

    void Begin();
    void Add(const OutputRow& row);
    void Finish(const FileTally& totals, std::int64_t files);
    // The run stopped on a read error: the rows so far are written, with no total row.
    void Cut(std::string_view entry, const std::string& message, const FileTally& totalsSoFar,
             std::int64_t files);
    void Empty() { m_writer.Empty(m_by); }

    // What --by ext and --by dir group by: ".c" (lower case; "(none)" without an extension),
    // or the folder with its final backslash (or slash).
    static std::string ExtensionOf(std::string_view path);
    static std::string_view FolderOf(std::string_view path);

  private:
    struct Kept {
        std::string path;
        std::optional<std::string> nativePath;
        bool counted;
        FileTally tally;
        std::string reason;
        std::int64_t files = 1;
    };
    bool Streams() const { return m_by == GroupBy::None && m_sort == SortKey::None && !m_top; }
    void WriteKept();
    void AddByLanguage(const OutputRow& row);

    ReportWriter& m_writer;
    GroupBy m_by;
    SortKey m_sort;
    std::optional<std::size_t> m_top;
    std::vector<Kept> m_kept;
    std::unordered_map<std::string, std::size_t> m_groupIndex;  // folded name to m_kept
};
