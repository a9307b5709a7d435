// SPDX-License-Identifier: MIT
#include "RunMode.h"

#include "cli/CountRun.h"
#include "cli/DiffRun.h"
#include "cli/SumRun.h"

std::unique_ptr<RunMode> RunMode::For(Mode mode) {
    switch (mode) {
        case Mode::Diff:
            return std::make_unique<DiffRun>();
        case Mode::Sum:
            return std::make_unique<SumRun>();
        case Mode::Count:
            break;
    }
    return std::make_unique<CountRun>();
}

std::string RunMode::TakesNoCountInputs(const CountOptions& options, const char* name) {
    if (options.project || !options.filesFrom.empty() || options.pdfFile) {
        return std::string(name) + " takes no --project, --files-from or --pdf";
    }
    return {};
}
