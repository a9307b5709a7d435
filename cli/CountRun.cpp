// SPDX-License-Identifier: MIT
#include "CountRun.h"

#include <string_view>
#include <utility>

#include "cli/CountPass.h"
#include "cli/Diagnostics.h"
#include "cli/EntryCollector.h"
#include "cli/OperandSources.h"
#include "document/ProjectFile.h"

std::string CountRun::Check(const CountOptions& options) const {
    return PictureTakesNoSummary(options);
}

int CountRun::Run(RunContext& context) {
    const CountOptions& options = context.options;
    std::vector<std::string>& operands = context.operands;
    EntryCollector collector(context.drives, options.filter, context.cwd);
    collector.SetWalkRules(WalkRulesFor(options, operands, context.cwd));
    std::vector<std::string> projectEntries;
    if (options.project) {
        // The selection that opening the project rebuilds, duplicates and all.
        ProjectEntries project = ReadProjectEntries(*options.project);
        if (project.status != ProjectEntries::Status::loaded) {
            Diagnostics::Say(project.message);
            return kTrouble;
        }
        projectEntries = std::move(project.entries);
    }
    // Every operand is checked before anything is counted: one on the command line that
    // cannot stand is a usage error, with nothing written; a name from a list of files is
    // left out and named, as a walk leaves out such a name.
    OperandLists* lists = context.lists;
    bool listLeftOut = false;
    const auto keep = [&](std::vector<std::string>& batch, std::size_t fromCommandLine) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            std::string error;
            if (i >= fromCommandLine && batch[i] == "-" && lists != nullptr &&
                lists->ReadsStandardInput()) {
                error = "'-': standard input is a list of files";
            } else if (batch[i] != "-" && !collector.CheckOperand(batch[i], error)) {
                if (i < fromCommandLine) {
                    Diagnostics::Usage(error);
                    return false;
                }
            } else {
                if (kept != i) {
                    batch[kept] = std::move(batch[i]);
                }
                ++kept;
                continue;
            }
            Diagnostics::Say("left out " + error);
            listLeftOut = true;
        }
        batch.resize(kept);
        return true;
    };
    if (!keep(operands, options.operands.size())) {
        return kTrouble;
    }
    // The walk hands its entries on as it finds them: counting starts at once and the
    // entries are not kept. The rest of the lists is read as the count goes on; their
    // entries are all remembered, as a list may name a file again anywhere.
    const bool probe = CountPass::ProbeWalked(options);
    const auto produce = [&](const ParallelCounter::Emit& emit) {
        if (options.project) {
            CountEntry item;
            for (const std::string& entry : projectEntries) {
                item.entry = entry;
                if (!emit(item, false)) {
                    return;
                }
            }
            return;
        }
        collector.HandTo(
            [&emit, probe](const CountEntry& entry) { return emit(entry, probe && entry.walked); });
        if (CountPass::Jobs(options) > 1) {
            collector.ReadAhead(8);
        }
        bool more = context.moreListed;
        collector.AddOperands(operands, more);  // checked above
        std::vector<std::string> batch;
        while (more && !collector.stopped()) {
            // The list may make us wait: what was found so far is counted meanwhile.
            if (!emit(CountEntry{}, false)) {
                return;
            }
            more = lists->Next(batch, OperandSources::kBatch);
            keep(batch, 0);
            collector.AddOperands(batch, true);
        }
    };
    RunOutput& output = context.output;
    const CountPass::Result run =
        CountPass(context.drives, options)
            .Run(produce, output.summary(), output.copy(), output.WantsNativePath());
    // Every file a walk leaves out, beyond the filter, the hidden names and the ignore
    // rules, is named here and makes the exit status 1, as a file that cannot be opened
    // does.
    for (const EntryCollector::LeftOut& left : collector.leftOut()) {
        Diagnostics::Say("left out '" + EntryCollector::Shown(left.path) + "': " + left.reason);
    }
    if (lists != nullptr && !lists->error().empty()) {
        // A list that fails on the way leaves the report incomplete.
        Diagnostics::Say(lists->error());
        return kTrouble;
    }
    if (run.cut) {
        output.Abandon();
        if (options.outputFile) {
            Diagnostics::Say("'" + *options.outputFile +
                             "' left as it was: the report is incomplete");
        }
        return kTrouble;
    }
    return collector.leftOut().empty() && !listLeftOut && !run.someFailed ? kCounted : kSomeFailed;
}
