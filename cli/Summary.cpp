// SPDX-License-Identifier: MIT
#include "Summary.h"

#include <algorithm>

#include "platform/text/NoCase.h"

Summary::Summary(ReportWriter& writer, GroupBy by, SortKey sort, std::optional<std::size_t> top)
    : m_writer(writer), m_by(by), m_sort(sort), m_top(top) {}

std::string Summary::ExtensionOf(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) {
        return "(none)";
    }
    return FoldCase(name.substr(dot));
}

std::string_view Summary::FolderOf(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

void Summary::Begin() {
    m_writer.Begin(m_by);
}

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
    // Standard input ("-") is a group of its own either way.
    std::string name = row.path == "-"        ? std::string(row.path)
                       : m_by == GroupBy::Dir ? std::string(FolderOf(row.path))
                                              : ExtensionOf(row.path);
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

void Summary::WriteKept() {
    const auto count = [this](const Kept& k) -> std::int64_t {
        if (!k.counted) {
            return -1;  // after every counted row
        }
        switch (m_sort) {
            case SortKey::Lines:
                return k.tally.lines;
            case SortKey::Code:
                return k.tally.code;
            case SortKey::Comment:
                return k.tally.comment;
            case SortKey::Blank:
                return k.tally.blank;
            default:
                return 0;
        }
    };
    if (m_sort == SortKey::Name) {
        std::stable_sort(m_kept.begin(), m_kept.end(), [](const Kept& a, const Kept& b) {
            return CompareNoCase(a.path, b.path) < 0;
        });
    } else if (m_sort != SortKey::None) {
        std::stable_sort(m_kept.begin(), m_kept.end(),
                         [&](const Kept& a, const Kept& b) { return count(a) > count(b); });
    }
    const std::size_t shown = std::min(m_kept.size(), m_top.value_or(m_kept.size()));
    for (std::size_t i = 0; i < shown; ++i) {
        const Kept& k = m_kept[i];
        const std::string* native = k.nativePath ? &*k.nativePath : nullptr;
        if (m_by == GroupBy::None) {
            m_writer.Row({k.path, native, k.counted, k.tally, k.reason});
        } else {
            m_writer.Group({k.path, native, k.files, k.tally});
        }
    }
    m_kept.clear();
    m_groupIndex.clear();
}

void Summary::Finish(const FileTally& totals, std::int64_t files) {
    WriteKept();
    m_writer.Total(totals, files);
}

void Summary::Cut(std::string_view entry, const std::string& message, const FileTally& totalsSoFar,
                  std::int64_t files) {
    WriteKept();
    m_writer.Cut(entry, message, totalsSoFar, files);
}
