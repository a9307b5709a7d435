// SPDX-License-Identifier: MIT
// HistoryCount: --history [RANGE]. The totals of a folder of the repository at each commit of
// a range, oldest first (the first-parent line, or every commit), thinned by --every and
// --since: every distinct tree read once, every distinct blob counted once on all cores, every
// distinct tree's totals summed once and remembered by its id. The walk's rules are those of
// a count of the folder's checkout. Writing the rows is HistoryWriter's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CountOptions.h"
#include "cli/EntryCollector.h"
#include "engine/FileTally.h"
#include "repo/ObjectId.h"

struct HistoryRow {
    ObjectId commit;
    std::int64_t time = 0;  // the committer date, seconds since 1970 (UTC)
    std::int64_t files = 0;
    FileTally tally;
};

class HistoryCount {
  public:
    struct Settings {
        std::string range;  // empty: HEAD
        bool allParents = false;
        std::uint64_t every = 1;            // every Nth commit, counted back from the newest
        std::optional<std::int64_t> since;  // only commits from then on
        unsigned jobs = 1;
    };
    // Called on the caller's thread: what is being done, how much of it is done, of how much.
    // The progress label of the counting of files: the blobs belong to no one commit, so it
    // says how many commits they make up.
    static std::string FilesLabel(std::size_t commits);
    using ProgressFn =
        std::function<void(std::string_view what, std::size_t done, std::size_t total)>;

    struct Result {
        std::vector<HistoryRow> rows;     // oldest first
        std::vector<ObjectId> stoppedAt;  // where a shallow clone's history stops
        std::int64_t tooLarge = 0;        // blobs past the size that is read, left out
        std::string base;                 // the repository's folder that paths stand below
    };

    // Counts the folder `where` (in the working folder, or a bare repository itself) at each
    // commit. False, with a message, for a folder in no repository, a bad range or a store
    // that cannot be read.
    // `excludes` are the collector's --exclude patterns.
    static bool Run(const std::string& where, const EntryCollector& collector,
                    const std::vector<std::string>& excludes, const Settings& settings,
                    const ProgressFn& progress, Result& result, std::string& error);

    // An ISO 8601 date ("2024-01-31", "2024-01-31T12:00", "2024-01-31T12:00:00Z",
    // "2024-01-31 12:00:00+02:00") as seconds since 1970; no time of day is midnight UTC.
    static std::optional<std::int64_t> ParseDate(const std::string& text);
    // Seconds since 1970 as ISO 8601 in UTC: "2024-01-31T12:00:00Z".
    static std::string FormatDate(std::int64_t time);
};
