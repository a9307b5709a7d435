// SPDX-License-Identifier: MIT
#include "SumRun.h"

#include "cli/Diagnostics.h"
#include "cli/SavedCounts.h"

// The first refusal found is the one reported, and missing operands are tested last.
std::string SumRun::Check(const CountOptions& options) const {
    std::string error = TakesNoCountInputs(options, "--sum");
    if (error.empty()) {
        error = PictureTakesNoSummary(options);
    }
    if (error.empty() && options.operands.empty()) {
        error = "--sum needs the JSON outputs to merge";
    }
    return error;
}

// All files are merged before a row is written, so one that cannot be read ends the run with
// kTrouble and no rows.
int SumRun::Run(RunContext& context) {
    SavedCounts merged;
    for (const std::string& file : context.operands) {
        std::string error;
        if (!ReadSavedCounts(file, merged, /*allowProject=*/false, error)) {
            Diagnostics::Say(error);
            return kTrouble;
        }
    }
    return WriteSaved(merged, context.output.summary(), context.output.copy());
}
