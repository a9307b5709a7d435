// SPDX-License-Identifier: MIT
#include "HistoryRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include "cli/CountPass.h"
#include "cli/Diagnostics.h"
#include "cli/EntryCollector.h"
#include "cli/HistoryCount.h"
#include "cli/HistoryWriter.h"
#include "cli/Progress.h"
#include "repo/GitRepository.h"

// Counts a folder's history: Check turns down options that make no sense with one row per commit,
// and Run splits the operands into a range and a folder, has HistoryCount::Run count and
// WriteHistory print. Check has to pass first, since Run stores ParseDate's answer untested and a
// date that does not parse would leave no lower limit. The exit status is kTrouble when nothing
// was counted, kSomeFailed when rows were written but history or files are left out, and kCounted
// otherwise.
std::string HistoryRun::Check(const CountOptions& options) const {
    if (options.project || !options.filesFrom.empty() || !options.files0From.empty() ||
        options.pdfFile) {
        return "--history takes no --project, --files-from or --pdf";
    }
    if (options.by != GroupBy::None || options.sort != SortKey::None || options.top) {
        return "--history writes one row per commit: no --by, --sort or --top";
    }
    if (options.since && !HistoryCount::ParseDate(*options.since)) {
        return "invalid date for --since '" + *options.since +
               "' (expected ISO 8601, such as 2024-01-31 or 2024-01-31T12:00:00Z)";
    }
    return {};
}

int HistoryRun::Run(RunContext& context) {
    const CountOptions& options = context.options;
    HistoryCount::Settings settings;
    std::vector<std::string> operands = context.operands;
    if (options.historyRange) {
        settings.range = *options.historyRange;
    } else if (!context.options.operands.empty()) {
        // The first operand is the range when it names no file or folder and reads as a
        // range or a revision, as git log tells a revision from a path.
        const std::string& first = context.options.operands.front();
        const std::string absolute = EntryCollector::MakeAbsolute(first, context.cwd);
        struct stat st {};
        // An existing path wins over a revision: where a folder and a branch are both called main,
        // main is the folder and the range stays empty, which means HEAD.
        if (::stat(absolute.c_str(), &st) != 0) {
            std::string error;
            ObjectId commit;
            const std::unique_ptr<GitRepository> repository =
                GitRepository::Open(context.cwd, error);
            // Two dots are enough to make it a range, so v1..v2 is not resolved here and
            // HistoryCount::Run reports a bad one. A single name has to resolve to a commit, or it
            // stays an operand; outside a repository the pointer is null and it stays one too.
            if (first.find("..") != std::string::npos ||
                (repository && repository->ResolveCommit(first, commit, error))) {
                settings.range = first;
                operands.erase(operands.begin());
            }
        }
    }
    // With the range taken out nothing may be left: v1..v2 alone counts the current folder.
    if (operands.empty()) {
        operands.push_back(".");
    }
    if (operands.size() != 1) {
        Diagnostics::Usage("--history counts one folder");
        return kTrouble;
    }
    settings.allParents = options.allParents;
    settings.every = options.every;
    if (options.since) {
        settings.since = HistoryCount::ParseDate(*options.since);
    }
    settings.jobs = CountPass::Jobs(options);
    EntryCollector collector(context.drives, options.filter, context.cwd);
    // One set of rules serves both the collector and, through its excludes, HistoryCount::Run, so
    // the two leave out the same paths.
    const EntryCollector::WalkRules rules = WalkRulesFor(options, operands, context.cwd);
    collector.SetWalkRules(rules);

    HistoryCount::Result result;
    std::string error;
    // Declared outside the block so that it outlives Progress, which is destroyed before any
    // message or row is written.
    bool ok = false;
    {
        // A history takes long enough that progress shows on a terminal unasked.
        Progress progress(true);
        ok = HistoryCount::Run(
            EntryCollector::MakeAbsolute(operands.front(), context.cwd), collector, rules.excludes,
            settings,
            [&](std::string_view what, std::size_t done, std::size_t total) {
                progress.Step(what, done, total);
            },
            result, error);
    }
    if (!ok) {
        Diagnostics::Say(error);
        return kTrouble;
    }
    // The rows go out before the two checks below, so an incomplete history is still printed and
    // only the status and messages tell of the gap.
    WriteHistory(result.rows, options.format, context.output.out());
    int status = kCounted;
    // A shallow clone is counted as far as it goes, and says where its history stops.
    for (const ObjectId& boundary : result.stoppedAt) {
        Diagnostics::Say("the history stops at " + boundary.Hex() +
                         ": the clone is shallow and holds no commit before it");
        status = kSomeFailed;
    }
    if (result.tooLarge != 0) {
        Diagnostics::Say(std::to_string(result.tooLarge) +
                         (result.tooLarge == 1 ? " file" : " files") +
                         " past 512 MiB left out: the store hands out no blob that large");
        status = kSomeFailed;
    }
    return status;
}
