// SPDX-License-Identifier: MIT
#include "RevisionRun.h"

#include "cli/CountPass.h"
#include "cli/Diagnostics.h"
#include "cli/EntryCollector.h"
#include "cli/Progress.h"
#include "cli/RevisionCount.h"

// Turns down --project, and otherwise carries a count of a revision from its operands to its
// written rows. Operands are checked first, then the repository is opened, the entries are
// gathered, their blobs counted and the rows written, each stage resting on the one before. A
// failure ahead of the writing gives a message and kTrouble with no row written; after that the
// status is the one WriteRows returns.
std::string RevisionRun::Check(const CountOptions& options) const {
    if (options.project) {
        return "--rev takes no --project";
    }
    return {};
}

int RevisionRun::Run(RunContext& context) {
    const CountOptions& options = context.options;
    EntryCollector collector(context.drives, options.filter, context.cwd);
    const EntryCollector::WalkRules rules = WalkRulesFor(options, context.operands, context.cwd);
    collector.SetWalkRules(rules);
    for (std::size_t i = 0; i < context.operands.size(); ++i) {
        std::string error;
        if (context.operands[i] == "-") {
            Diagnostics::Usage("--rev counts what the revision holds: standard input is none");
            return kTrouble;
        }
        if (!collector.CheckOperand(context.operands[i], error)) {
            Diagnostics::Usage(error);
            return kTrouble;
        }
    }
    std::string error;
    // The first operand decides the repository, so there must be at least one; a later operand
    // outside that repository is refused by AddOperand.
    const std::string where = EntryCollector::MakeAbsolute(context.operands.front(), context.cwd);
    std::unique_ptr<RevisionCount> count = RevisionCount::Open(*options.revision, where, error);
    if (!count) {
        Diagnostics::Say(error);
        return kTrouble;
    }
    for (const std::string& operand : context.operands) {
        if (!count->AddOperand(operand, collector, rules.excludes, context.drives, context.cwd,
                               error)) {
            Diagnostics::Say(error);
            return kTrouble;
        }
    }
    {
        // The block ends the progress display's life before the first row is written.
        Progress progress(options.progress);
        if (!count->CountAll(
                CountPass::Jobs(options), CountPass::Syntax(options),
                [&](std::size_t done, std::size_t total) { progress.Step("files", done, total); },
                error)) {
            Diagnostics::Say(error);
            return kTrouble;
        }
    }
    return count->WriteRows(CountPass::ProbeWalked(options), context.output.summary(),
                            context.output.copy());
}
