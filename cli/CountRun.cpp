// SPDX-License-Identifier: MIT
#include "CountRun.h"

#include <string_view>
#include <utility>

#include "cli/CountPass.h"
#include "cli/Diagnostics.h"
#include "cli/EntryCollector.h"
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
    bool listLeftOut = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        std::string error;
        if (operands[i] != "-" && !collector.CheckOperand(operands[i], error)) {
            if (i < options.operands.size()) {
                Diagnostics::Usage(error);
                return kTrouble;
            }
            Diagnostics::Say("left out " + error);
            listLeftOut = true;
            continue;
        }
        if (kept != i) {
            operands[kept] = std::move(operands[i]);
        }
        ++kept;
    }
    operands.resize(kept);
    // The walk hands its entries on as it finds them: counting starts at once and the
    // entries are not kept.
    const bool probe = CountPass::ProbeWalked(options);
    const auto produce = [&](const ParallelCounter::Emit& emit) {
        if (options.project) {
            for (const std::string& entry : projectEntries) {
                if (!emit(entry, false)) {
                    return;
                }
            }
            return;
        }
        collector.HandTo([&emit, probe](std::string_view entry, bool walked) {
            return emit(entry, probe && walked);
        });
        if (CountPass::Jobs(options) > 1) {
            collector.ReadAhead(8);
        }
        collector.AddOperands(operands);  // checked above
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
