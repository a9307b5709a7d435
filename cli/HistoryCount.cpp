// SPDX-License-Identifier: MIT
#include "HistoryCount.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "cli/RevisionRules.h"
#include "repo/BlobTallies.h"
#include "repo/CommitRange.h"
#include "repo/GitRepository.h"
#include "repo/TreeCache.h"
#include "repo/TreeTotals.h"

namespace {

// Counts one folder at each commit of a range, giving a row per commit, and converts dates to and
// from seconds since 1970. Run works in passes: it places the folder within the repository, lists
// and thins the commits, gathers the blobs of their trees, counts those together, and only then
// sums them per commit. The last pass needs both the folder trees and the counts of the earlier
// ones. RealPath resolves links so that Run can compare two folders as text, and gives the path
// back unchanged on an error.
std::string RealPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : real.string();
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are taken to start in March, which puts the leap day at the end; January and February
    // belong to the year before.
    y -= m <= 2;
    // An era is 400 years or 146097 days. Taking off 399 makes the division round down for
    // negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Counts days from 1 March. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080;
    // 4 * 146097 + 135080 - 719468 is 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Needs exactly n digits at that place, so signs and spaces fail. The value means nothing when the
// result is false.
bool Digits(std::string_view text, std::size_t at, std::size_t n, int& value) {
    if (at + n > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

// Takes a date, optionally with hours and minutes, then seconds, then "Z" or an offset such as
// "+02:00". Without a zone the time is read as UTC.
std::optional<std::int64_t> HistoryCount::ParseDate(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test must stay ahead of text[4] and text[7], which it keeps within the string.
    if (!Digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' ||
        !Digits(text, 5, 2, month) || text[7] != '-' || !Digits(text, 8, 2, day) || month < 1 ||
        month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    std::size_t at = 10;
    std::int64_t offset = 0;
    if (at < text.size()) {
        if ((text[at] != 'T' && text[at] != ' ') || !Digits(text, at + 1, 2, hour) ||
            at + 3 >= text.size() || text[at + 3] != ':' || !Digits(text, at + 4, 2, minute)) {
            return std::nullopt;
        }
        // The position moves by what was read: six characters for "T12:30", three for ":45", six
        // for "+02:00".
        at += 6;
        if (at < text.size() && text[at] == ':') {
            if (!Digits(text, at + 1, 2, second)) {
                return std::nullopt;
            }
            at += 3;
        }
        if (at < text.size()) {
            int oh = 0, om = 0;
            if (text[at] == 'Z' && at + 1 == text.size()) {
                at += 1;
            } else if ((text[at] == '+' || text[at] == '-') && Digits(text, at + 1, 2, oh) &&
                       at + 3 < text.size() && text[at + 3] == ':' && Digits(text, at + 4, 2, om) &&
                       at + 6 == text.size()) {
                offset = (text[at] == '+' ? 1 : -1) * (oh * 3600 + om * 60);
                at += 6;
            } else {
                return std::nullopt;
            }
        }
        // Second 60 is let in for leap seconds and counts as the first second of the next minute.
        if (hour > 23 || minute > 59 || second > 60) {
            return std::nullopt;
        }
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // A zone ahead of UTC is taken off: "2024-05-01T02:00+02:00" is midnight UTC of that day.
    return days * 86400 + hour * 3600 + minute * 60 + second - offset;
}

std::string HistoryCount::FormatDate(std::int64_t time) {
    std::int64_t days = time / 86400;
    std::int64_t rest = time % 86400;
    // Division rounds towards zero, so times before 1970 need a step back: -1 becomes day -1 with
    // rest 86399, which prints as 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // The civil date of a day count (the inverse of DaysFromCivil).
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. For day 0, doe is 135080, which gives yoe
    // 369 and doy 306.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March, so 10 and 11 are January and February, and y gets one year back for
    // them. With doy 306, mp is 10, d is 1 and m is 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y),
                  m, d, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return text;
}

std::string HistoryCount::FilesLabel(std::size_t commits) {
    return "files counted for " + std::to_string(commits) + (commits == 1 ? " commit" : " commits");
}

// Returns false as soon as a pass fails. Rows are added only in the last pass, and they are
// appended to what the result already holds.
bool HistoryCount::Run(const std::string& where, const EntryCollector& collector,
                       const std::vector<std::string>& excludes, const Settings& settings,
                       const ProgressFn& progress, Result& result, std::string& error) {
    std::unique_ptr<GitRepository> repository = GitRepository::Open(where, error);
    if (!repository) {
        return false;
    }
    result.base = repository->IsBare() ? repository->GitFolder() : repository->WorkingFolder();
    const std::string realBase = RealPath(result.base);
    const std::string real = RealPath(where);
    std::string below;
    if (real != realBase) {
        // The match must end at a slash, or "/w/app2" would pass as part of "/w/app". As the two
        // paths differ here, a matching prefix means that real is longer, so the index is valid.
        if (real.compare(0, realBase.size(), realBase) != 0 ||
            (realBase != "/" && real[realBase.size()] != '/')) {
            error = "'" + where + "' is outside the repository '" + result.base + "'";
            return false;
        }
        // For base "/w/app", "/w/app/src/x" leaves "src/x"; below stays empty for the base itself.
        below = real.substr(realBase.size() + (realBase == "/" ? 0 : 1));
    }
    const std::vector<std::string> belowNames = TreeCache::Names(below);

    CommitRange::Listed listed;
    if (!CommitRange::List(*repository, settings.range, settings.allParents, listed, error)) {
        return false;
    }
    result.stoppedAt = listed.stoppedAt;
    // Thinned: from --since on, then every Nth counted back from the newest, so that the
    // newest commit always has its row.
    std::vector<const GitRepository::Commit*> kept;
    // These are pointers into listed.commits, so listed must stay unchanged until the rows are
    // made.
    for (const GitRepository::Commit& commit : listed.commits) {
        if (!settings.since || commit.time >= *settings.since) {
            kept.push_back(&commit);
        }
    }
    std::vector<const GitRepository::Commit*> thinned;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Of seven commits with every at 3, indexes 0, 3 and 6 stay. A value of 0 for every would
        // divide by zero.
        if ((kept.size() - 1 - i) % settings.every == 0) {
            thinned.push_back(kept[i]);
        }
    }

    const std::string nativeRoot = where;
    const RevisionRules rules(collector, excludes, nativeRoot.size());
    TreeCache trees(*repository);
    TreeTotals totals(trees, rules);
    // The tree of the folder at each commit; none where the commit has no such folder.
    std::vector<std::optional<ObjectId>> folderTree(thinned.size());
    // Every distinct tree of the history is read first, on all cores.
    std::vector<ObjectId> roots;
    roots.reserve(thinned.size());
    for (const GitRepository::Commit* commit : thinned) {
        roots.push_back(commit->tree);
    }
    if (progress) {
        progress("commits", 0, thinned.size());
    }
    if (!trees.ReadAll(roots, settings.jobs, error)) {
        return false;
    }
    for (std::size_t i = 0; i < thinned.size(); ++i) {
        if (progress) {
            progress("commits", i, thinned.size());
        }
        TreeCache::Index root = 0;
        if (!trees.Read(thinned[i]->tree, root, error)) {
            return false;
        }
        const std::optional<TreeCache::Entry> found = trees.Find(root, belowNames);
        // The folder may be missing at this commit or be something other than a folder; its
        // folderTree stays empty and the walk goes on.
        if (!found || found->kind != GitRepository::EntryKind::Folder) {
            continue;
        }
        folderTree[i] = trees.NodeAt(found->target).id;
        if (!totals.Gather(*folderTree[i], error)) {
            return false;
        }
    }
    const std::string filesOf = FilesLabel(thinned.size());
    BlobTallies counts(*repository, settings.jobs);
    // Gather has collected the blobs of all commits by now, so they are counted in one pass
    // instead of commit by commit.
    if (!counts.CountAll(totals.Blobs(), error, [&](std::size_t done, std::size_t total) {
            if (progress) {
                progress(filesOf, done, total);
            }
        })) {
        return false;
    }
    for (std::size_t i = 0; i < thinned.size(); ++i) {
        HistoryRow row;
        row.commit = thinned[i]->id;
        row.time = thinned[i]->time;
        // A commit without the folder still gets its row, with files and tally as HistoryRow
        // starts them, so it keeps its place in time.
        if (folderTree[i]) {
            const TreeTotals::Totals sum = totals.Of(*folderTree[i], counts);
            row.files = sum.files;
            row.tally = sum.tally;
            // The highest number at any one commit, not a sum, as the same file can turn up again
            // at every commit.
            result.tooLarge = std::max(result.tooLarge, sum.tooLarge);
        }
        result.rows.push_back(row);
    }
    return true;
}
