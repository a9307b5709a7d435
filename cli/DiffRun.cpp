// SPDX-License-Identifier: MIT
#include "DiffRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "cli/CountPass.h"
#include "cli/Diagnostics.h"
#include "cli/Diff.h"
#include "cli/EntryCollector.h"
#include "cli/Progress.h"
#include "cli/Summary.h"
#include "engine/RegularFile.h"
#ifdef KELMORA_HAVE_GIT
#include "cli/RevisionCount.h"
#include "repo/LineDiff.h"
#else
// Without git a side is never a revision; the side's pointer stays empty.
class RevisionCount {};
#endif

// Returns an empty string when the options fit, otherwise the message to show. The check for
// exactly two operands is what allows them to be indexed freely later.
std::string DiffRun::Check(const CountOptions& options) const {
    std::string error = TakesNoCountInputs(options, "--diff");
    if (!error.empty()) {
        return error;
    }
    if (options.operands.size() != 2) {
        return "--diff compares two things: OLD and NEW";
    }
    if (options.by != GroupBy::None) {
        return "--diff gives no summaries (--by)";
    }
    return {};
}

DiffRun::DiffRun() = default;
DiffRun::~DiffRun() = default;

// Fills one side from whichever of three sources the operand names: a folder is counted now,
// another existing file is read as saved counts, and with git a name that does not exist is tried
// as a revision. On false the reason has been reported, except where a counting pass was cut
// short.
bool DiffRun::LoadSide(const std::string& operand, const std::string& folder,
                       const RunContext& context, Side& whole) {
    SavedCounts& side = whole.counts;
    const CountOptions& options = context.options;
    const DriveMap& drives = context.drives;
    const std::string absolute = EntryCollector::MakeAbsolute(operand, context.cwd);
    struct stat st {};
    // What exists on disk wins over a revision of the same name. As stat follows links, a link to
    // a folder is taken as a folder.
    const bool exists = ::stat(absolute.c_str(), &st) == 0;
#ifdef KELMORA_HAVE_GIT
    if (!exists) {
        // What names no file or folder is a revision of the repository the folder is in.
        std::string error;
        const std::string where = EntryCollector::MakeAbsolute(folder, context.cwd);
        whole.revision = RevisionCount::Open(operand, where, error);
        if (!whole.revision) {
            Diagnostics::Say("'" + operand + "' is no file, no folder and no revision: " + error);
            return false;
        }
        whole.kind = Side::Kind::Revision;
        EntryCollector collector(drives, options.filter, context.cwd);
        // The rules are built for the folder, not for the operand, which here is the name of a
        // revision.
        const EntryCollector::WalkRules rules = WalkRulesFor(options, {folder}, context.cwd);
        collector.SetWalkRules(rules);
        Progress progress(options.progress);
        // The second step runs only if the first succeeded, so the error reported is that of the
        // step that failed.
        if (!whole.revision->AddOperand(folder, collector, rules.excludes, drives, context.cwd,
                                        error) ||
            !whole.revision->CountAll(
                CountPass::Jobs(options), CountPass::Syntax(options),
                [&](std::size_t done, std::size_t total) { progress.Step("files", done, total); },
                error)) {
            Diagnostics::Say(error);
            return false;
        }
        const std::optional<std::string> root = drives.ToDriveForm(where);
        side.root = root ? *root : std::string();
        // The final backslash belongs to the root because its length is what CompareCounts strips:
        // "c:\src\" takes 7 characters off "c:\src\a.cpp" and leaves "a.cpp".
        if (!side.root.empty() && side.root.back() != '\\') {
            side.root += '\\';
        }
        // Fills the rows and the blob ids side by side; Content and blobOf later find a row's blob
        // by the row's index.
        whole.revision->Keep(CountPass::ProbeWalked(options), side, whole.blobs);
        for (const EntryCollector::LeftOut& left : whole.revision->leftOut()) {
            Diagnostics::Say("left out '" + EntryCollector::Shown(left.path) + "': " + left.reason);
        }
        return true;
    }
#else
    (void)folder;
#endif
    // With git, a missing operand has been dealt with above; without it, one ends up here and is
    // tried as saved counts.
    if (!exists || !S_ISDIR(st.st_mode)) {
        std::string error;
        if (!ReadSavedCounts(operand, side, /*allowProject=*/true, error)) {
            Diagnostics::Say(error);
            return false;
        }
        // A folder counted now names its failures as it counts; a saved side's are named
        // here.
        for (const SavedRow& row : side.rows) {
            if (!row.counted) {
                Diagnostics::Say(operand + ": " + (row.nativePath ? *row.nativePath : row.path) +
                                 ": " + (row.reason.empty() ? "File Open Failed" : row.reason));
            }
        }
        return true;
    }
    whole.kind = Side::Kind::Folder;
    EntryCollector collector(drives, options.filter, context.cwd);
    collector.SetWalkRules(WalkRulesFor(options, {operand}, context.cwd));
    std::string error;
    if (!collector.AddOperand(operand, error)) {
        Diagnostics::Say(error);
        return false;
    }
    const std::optional<std::string> root = drives.ToDriveForm(absolute);
    side.root = root ? *root : std::string();
    if (!side.root.empty() && side.root.back() != '\\') {
        side.root += '\\';
    }
    // Counting goes through the same Summary as a normal run, but with no grouping, order or
    // limit, and a writer that stores the rows in the side instead of printing them.
    SavedCountsWriter keep(side);
    Summary rows(keep, GroupBy::None, SortKey::None, std::nullopt);
    const bool probe = CountPass::ProbeWalked(options);
    const CountPass::Result run = CountPass(drives, options)
                                      .Run(
                                          [&](const ParallelCounter::Emit& emit) {
                                              for (const CountEntry& entry : collector.entries()) {
                                                  // A false from emit means no more entries are
                                                  // wanted, so feeding stops. Probing is asked for
                                                  // just the entries found by walking, not for those
                                                  // named outright.
                                                  if (!emit(entry, probe && entry.walked)) {
                                                      return;
                                                  }
                                              }
                                          },
                                          rows, nullptr, true);
    // What the walk left out is named, and stands in the comparison as a file that could
    // not be counted: neither added nor removed.
    for (const EntryCollector::LeftOut& left : collector.leftOut()) {
        Diagnostics::Say("left out '" + EntryCollector::Shown(left.path) + "': " + left.reason);
        SavedRow row;
        row.path = drives.ToDriveForm(left.path).value_or(left.path);
        // This mark keeps the file out of the added and removed rows and also makes Run end with
        // kTrouble.
        row.counted = false;
        row.reason = left.reason;
        side.rows.push_back(std::move(row));
    }
    return !run.cut;
}

// Gives the bytes behind a row, or false when they cannot be had. For a folder the file is read
// anew from disk, so it may have changed since it was counted.
bool DiffRun::Content(const Side& side, const SavedRow& row, std::string& bytes) {
    if (side.kind == Side::Kind::Folder) {
        if (!row.nativePath) {
            return false;
        }
        const int fd = OpenRegularFile(row.nativePath->c_str(), nullptr);
        if (fd < 0) {
            return false;
        }
        bytes.clear();
        char buffer[1 << 16];
        ssize_t n;
        // Reading ends at 0 for the end of the file or below 0 for an error; the return value
        // tells them apart, so a partly read file is not taken for a whole one.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return n == 0;
    }
#ifdef KELMORA_HAVE_GIT
    if (side.kind == Side::Kind::Revision) {
        // The index comes from the row's address, so the row must be the element inside
        // side.counts.rows; a copy of it would give a meaningless index.
        const std::size_t i = static_cast<std::size_t>(&row - side.counts.rows.data());
        std::string error;
        return i < side.blobs.size() &&
               side.revision->repository().ReadBlob(side.blobs[i], bytes, error);
    }
#endif
    // Saved counts hold numbers but no file contents.
    return false;
}

int DiffRun::Run(RunContext& context) {
    // A revision side counts the folder the other side names, or the current one.
    const auto folderOf = [&](const std::string& other) -> std::string {
        struct stat st {};
        const std::string absolute = EntryCollector::MakeAbsolute(other, context.cwd);
        // When a revision is compared with the folder src, the revision's src is counted; if the
        // other side is no folder, "." is used.
        return ::stat(absolute.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? other : ".";
    };
    // Both sides live to the end of Run because the diff rows point into their row vectors.
    Side beforeSide, afterSide;
    // The new side is not loaded once the old one has failed, so its work and messages are spared.
    if (!LoadSide(context.operands[0], folderOf(context.operands[1]), context, beforeSide) ||
        !LoadSide(context.operands[1], folderOf(context.operands[0]), context, afterSide)) {
        return kTrouble;
    }
    const SavedCounts& before = beforeSide.counts;
    const SavedCounts& after = afterSide.counts;
    // Lines added and removed need both sides' contents: folders and revisions hold them,
    // saved counts do not.
    const bool contents =
        beforeSide.kind != Side::Kind::Saved && afterSide.kind != Side::Kind::Saved;
#ifdef KELMORA_HAVE_GIT
    const auto blobOf = [](const Side& side, const SavedRow& row) -> const ObjectId* {
        if (side.kind != Side::Kind::Revision) {
            return nullptr;
        }
        const std::size_t i = static_cast<std::size_t>(&row - side.counts.rows.data());
        return i < side.blobs.size() ? &side.blobs[i] : nullptr;
    };
    // Shared by the comparison and the line count below so that their memory is reused; differs
    // holds them by reference.
    std::string a, b;
    const ContentDiffers differs = [&](const SavedRow& old, const SavedRow& now) {
        const ObjectId* oldBlob = blobOf(beforeSide, old);
        const ObjectId* newBlob = blobOf(afterSide, now);
        // A git blob's id is derived from its contents, so two revisions can be compared without
        // reading either file.
        if (oldBlob != nullptr && newBlob != nullptr) {
            return *oldBlob != *newBlob;
        }
        // A file that cannot be read counts as different, so it is listed rather than silently
        // passed over as unchanged.
        return !Content(beforeSide, old, a) || !Content(afterSide, now, b) || a != b;
    };
    DiffResult diff = CompareCounts(before, after, contents ? differs : ContentDiffers());
    if (contents) {
        diff.linesKnown = true;
        for (DiffRow& row : diff.rows) {
            // An added or removed file has one side that is not read. Clearing makes that side
            // empty, so all lines of the other count as added or removed; otherwise the previous
            // row's text would be compared.
            a.clear();
            b.clear();
            if ((row.beforeRow != nullptr && !Content(beforeSide, *row.beforeRow, a)) ||
                (row.afterRow != nullptr && !Content(afterSide, *row.afterRow, b))) {
                continue;  // unreadable now: no lines to tell
            }
            LineDiff::Stat stat;
            std::string error;
            if (!LineDiff::Count(a, b, stat, error)) {
                Diagnostics::Say(row.path + ": " + error);
                return kTrouble;
            }
            // A binary file keeps its empty counts, which are written as "-" or null, and adds
            // nothing to the totals.
            if (!stat.binary) {
                row.added = stat.added;
                row.removed = stat.removed;
                diff.added += stat.added;
                diff.removed += stat.removed;
            }
        }
    }
#else
    (void)contents;
    const DiffResult diff = CompareCounts(before, after);
#endif
    WriteDiff(diff, context.options, context.output.out());
    // A file that could not be counted on a side (named on standard error) leaves the
    // comparison incomplete: trouble, as diff says of a file it cannot read.
    const auto failed = [](const SavedCounts& side) {
        return std::any_of(side.rows.begin(), side.rows.end(),
                           [](const SavedRow& row) { return !row.counted; });
    };
    // Tested after the output is written, so the comparison of the remaining files is still given.
    // Trouble outranks the question of whether differences were found.
    if (failed(before) || failed(after)) {
        return kTrouble;
    }
    // The counting codes are reused here: kCounted means no differences, and kSomeFailed means
    // that some were found, not that a file failed.
    return diff.rows.empty() ? kCounted : kSomeFailed;
}
