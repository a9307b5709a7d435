// SPDX-License-Identifier: MIT
#include "DiffRun.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "cli/CountPass.h"
#include "cli/Diagnostics.h"
#include "cli/Diff.h"
#include "cli/EntryCollector.h"
#include "cli/Summary.h"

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
    if (IsPicture(options.format)) {
        return "--diff writes report, json, csv or tsv";
    }
    return {};
}

bool DiffRun::LoadSide(const std::string& operand, const RunContext& context, SavedCounts& side) {
    const CountOptions& options = context.options;
    const DriveMap& drives = context.drives;
    const std::string absolute = EntryCollector::MakeAbsolute(operand, context.cwd);
    struct stat st {};
    if (::stat(absolute.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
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
    SavedCountsWriter keep(side);
    Summary rows(keep, GroupBy::None, SortKey::None, std::nullopt);
    const bool probe = CountPass::ProbeWalked(options);
    const CountPass::Result run = CountPass(drives, options)
                                      .Run(
                                          [&](const ParallelCounter::Emit& emit) {
                                              for (const CountEntry& entry : collector.entries()) {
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
        row.counted = false;
        row.reason = left.reason;
        side.rows.push_back(std::move(row));
    }
    return !run.cut;
}

int DiffRun::Run(RunContext& context) {
    SavedCounts before, after;
    if (!LoadSide(context.operands[0], context, before) ||
        !LoadSide(context.operands[1], context, after)) {
        return kTrouble;
    }
    const DiffResult diff = CompareCounts(before, after);
    WriteDiff(diff, context.options, context.output.out());
    // A file that could not be counted on a side (named on standard error) leaves the
    // comparison incomplete: trouble, as diff says of a file it cannot read.
    const auto failed = [](const SavedCounts& side) {
        return std::any_of(side.rows.begin(), side.rows.end(),
                           [](const SavedRow& row) { return !row.counted; });
    };
    if (failed(before) || failed(after)) {
        return kTrouble;
    }
    return diff.rows.empty() ? kCounted : kSomeFailed;
}
