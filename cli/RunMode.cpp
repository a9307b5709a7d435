// SPDX-License-Identifier: MIT
#include "RunMode.h"

#include "cli/CountRun.h"
#include "cli/DiffRun.h"
#include "cli/SumRun.h"
#ifdef KELMORA_HAVE_GIT
#include "cli/HistoryRun.h"
#include "cli/RevisionRun.h"
#else
namespace {

// Where the counter is built without a git library: --rev and --history are refused.
class NoGitRun : public RunMode {
  public:
    std::string Check(const CountOptions&) const override {
        return "--rev and --history need git's library, which this build of kelmora-count has "
               "not";
    }
    int Run(RunContext&) override { return kTrouble; }
};

}  // namespace
#endif

std::unique_ptr<RunMode> RunMode::For(Mode mode) {
    switch (mode) {
        case Mode::Diff:
            return std::make_unique<DiffRun>();
        case Mode::Sum:
            return std::make_unique<SumRun>();
        case Mode::Revision:
        case Mode::History:
#ifdef KELMORA_HAVE_GIT
            if (mode == Mode::Revision) {
                return std::make_unique<RevisionRun>();
            }
            return std::make_unique<HistoryRun>();
#else
            return std::make_unique<NoGitRun>();
#endif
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
