// SPDX-License-Identifier: MIT
// Diff: compares two sets of counts (each read from a project, a JSON output, or a folder
// counted now) file by file, and writes the per-file deltas with their marks (added,
// removed, changed) and the total delta in each format. Files are matched by path without
// regard to case; when the two sides share no path (two copies of a tree in different
// places), by their path below each side's folder. Getting the counts is left to others.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/CountOptions.h"
#include "cli/OutputFile.h"
#include "cli/SavedCounts.h"

struct DiffRow {
    enum class Change { Added, Removed, Changed };
    Change change = Change::Changed;
    std::string path;  // the new side's path; the old side's for a removed file
    std::optional<std::string> nativePath;
    std::optional<FileTally> before;
    std::optional<FileTally> after;
    // The rows the two sides gave, while the sides live.
    const SavedRow* beforeRow = nullptr;
    const SavedRow* afterRow = nullptr;
    // Lines added and removed as git diff --numstat counts them, when both sides hold the
    // files' contents (folders counted now, revisions); nothing for a binary file.
    std::optional<std::int64_t> added;
    std::optional<std::int64_t> removed;
};

struct DiffResult {
    std::vector<DiffRow> rows;  // the new side's order, then the removed files in the old order
    FileTally before;
    FileTally after;
    bool blankKnown = true;   // both sides carry blank counts
    bool linesKnown = false;  // rows and total carry lines added and removed
    std::int64_t added = 0;
    std::int64_t removed = 0;
};

// Whether two files of equal counts differ in what they hold; without one, equal counts are
// taken as no change (a side that is saved counts keeps no contents).
using ContentDiffers = std::function<bool(const SavedRow& before, const SavedRow& after)>;

DiffResult CompareCounts(const SavedCounts& before, const SavedCounts& after,
                         const ContentDiffers& differs = {});

void WriteDiff(const DiffResult& diff, const CountOptions& options, OutputFile& out);
