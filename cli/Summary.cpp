// SPDX-License-Identifier: MIT
#include "Summary.h"

#include <algorithm>

#include "cli/RowOrder.h"
#include "engine/LanguageTable.h"
#include "platform/text/NoCase.h"

Summary::Summary(ReportWriter& writer, GroupBy by, SortKey sort, std::optional<std::size_t> top)
    : m_writer(writer), m_by(by), m_sort(sort), m_top(top) {}

// The folder part is cut off first, so the dot in "a.b/make" does not count. "x.tar.gz" gives
// ".gz", while ".profile", "make" and "name." all give "(none)".
std::string Summary::ExtensionOf(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) {
        return "(none)";
    }
    return FoldCase(name.substr(dot));
}

// The slash stays on: "src/a.c" gives "src/". A path without a slash gives an empty name.
std::string_view Summary::FolderOf(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

void Summary::Begin() {
    m_writer.Begin(m_by);
}

// A row takes one of three ways: straight to the writer when Streams() holds, kept whole for
// sorting when there is no grouping, or added to its group. Kept rows copy their strings because
// they outlive this call.
void Summary::Add(const OutputRow& row) {
    if (Streams()) {
        m_writer.Row(row);
        return;
    }
    if (m_by == GroupBy::None) {
        m_kept.push_back(
            {std::string(row.path),
             row.nativePath ? std::optional<std::string>(*row.nativePath) : std::nullopt,
             row.counted, row.tally, std::string(row.reason)});
        return;
    }
    if (!row.counted) {
        return;  // a file that could not be opened adds to no group; stderr has named it
    }
    if (m_by == GroupBy::Lang) {
        AddByLanguage(row);
        return;
    }
    // Standard input ("-") is a group of its own either way.
    std::string name = row.path == "-"        ? std::string(row.path)
                       : m_by == GroupBy::Dir ? std::string(FolderOf(row.path))
                                              : ExtensionOf(row.path);
    // The index holds positions in m_kept, which stay good when the vector grows, as pointers
    // would not. Names that differ only in case share a group, shown in the spelling met first.
    const auto [it, added] = m_groupIndex.try_emplace(FoldCase(name), m_kept.size());
    if (added) {
        std::optional<std::string> native;
        if (m_by == GroupBy::Dir && row.nativePath != nullptr) {
            native = std::string(FolderOf(*row.nativePath));
        }
        m_kept.push_back({std::move(name), std::move(native), true, row.tally, {}, 1});
    } else {
        Kept& group = m_kept[it->second];
        group.tally += row.tally;
        ++group.files;
    }
}

void Summary::AddByLanguage(const OutputRow& row) {
    if (row.parts == nullptr) {
        return;
    }
    // Each part adds its lines to its language; the file is one of its own language's files.
    const LanguageTable& table = LanguageTable::Get();
    for (const LanguageClassifier::Part& part : *row.parts) {
        const std::string name(table.row(part.language).name);
        // A file of 100 lines with 70 in its own language and 30 in another adds 70 lines and 1
        // file to the first group, and 30 lines and 0 files to the second.
        const std::int64_t files = name == row.language ? 1 : 0;
        const auto [it, added] = m_groupIndex.try_emplace(name, m_kept.size());
        if (added) {
            m_kept.push_back({name, std::nullopt, true, part.tally, {}, files});
        } else {
            Kept& group = m_kept[it->second];
            group.tally += part.tally;
            group.files += files;
        }
    }
}

void Summary::WriteKept() {
    // A file that could not be opened comes after every counted row.
    RowOrder::Apply(
        m_kept, m_sort, m_top,
        [](const Kept& k, std::int64_t FileTally::*field) {
            // -1 is below the 0 of an empty file, so the order by count puts failed files last.
            // Sorting by name does not use it.
            return k.counted ? k.tally.*field : -1;
        },
        [](const Kept& k) -> const std::string& { return k.path; });
    for (const Kept& k : m_kept) {
        const std::string* native = k.nativePath ? &*k.nativePath : nullptr;
        if (m_by == GroupBy::None) {
            m_writer.Row({k.path, native, k.counted, k.tally, k.reason});
        } else {
            m_writer.Group({k.path, native, k.files, k.tally});
        }
    }
    // Both are cleared together, since the index would otherwise point at rows that are gone.
    m_kept.clear();
    m_groupIndex.clear();
}

// The totals come from the caller, so they still cover the rows that --top cut.
void Summary::Finish(const FileTally& totals, std::int64_t files) {
    WriteKept();
    m_writer.Total(totals, files);
}

// The rows kept so far are written before the notice, so a run that stops early still shows what
// it had counted.
void Summary::Cut(std::string_view entry, const std::string& message, const FileTally& totalsSoFar,
                  std::int64_t files) {
    WriteKept();
    m_writer.Cut(entry, message, totalsSoFar, files);
}
