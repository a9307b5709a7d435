// SPDX-License-Identifier: MIT
#include "RunMode.h"

#include <sys/stat.h>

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
    // The refusal is the returned text itself: a message that is not empty makes the command line
    // a usage error.
    std::string Check(const CountOptions&) const override {
        return "--rev and --history need git's library, which this build of kelmora-count has "
               "not";
    }
    int Run(RunContext&) override { return kTrouble; }
};

}  // namespace
#endif

// This never gives nullptr: Mode::Count breaks out of the switch to the CountRun at the end.
// Revision and History share one case so that a build without KELMORA_HAVE_GIT can answer both
// with NoGitRun, whose Check refuses them.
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

std::string RunMode::PictureTakesNoSummary(const CountOptions& options) {
    if (IsPicture(options.format) && options.by != GroupBy::None) {
        return std::string("--format ") + (options.format == OutputFormat::Html ? "html" : "svg") +
               " draws every file: it takes no --by (the page has tables of folders and "
               "extensions)";
    }
    return {};
}

std::string RunMode::TakesNoCountInputs(const CountOptions& options, const char* name) {
    if (options.project || !options.filesFrom.empty() || options.pdfFile) {
        return std::string(name) + " takes no --project, --files-from or --pdf";
    }
    return {};
}

// Turns an absolute --exclude into one anchored at the walked folder. With the folder /work/src,
// the pattern /work/src/gen becomes /gen, while /work/src2/gen stays whole because the character
// after the prefix is '2' and not a slash. A pattern equal to the folder itself is left alone too.
EntryCollector::WalkRules RunMode::WalkRulesFor(const CountOptions& options,
                                                const std::vector<std::string>& operands,
                                                const std::string& cwd) {
    EntryCollector::WalkRules rules{options.extensions, options.excludes, options.ignoreRules};
    std::vector<std::string> folders;
    for (std::string& pattern : rules.excludes) {
        if (pattern.empty() || pattern[0] != '/') {
            continue;
        }
        // The folders are looked up on disk only once an absolute pattern turns up, so other
        // command lines cost no stat calls here.
        if (folders.empty()) {
            for (const std::string& operand : operands) {
                std::string folder = EntryCollector::MakeAbsolute(operand, cwd);
                struct stat st {};
                // "-" is standard input even if a folder has that name. The root is left out
                // because a pattern below it is already written from its slash.
                if (operand != "-" && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                    folder != "/") {
                    folders.push_back(std::move(folder));
                }
            }
        }
        // The break keeps a pattern from being cut twice: with the folders /a and /b, /a/b/c
        // becomes /b/c and must not go on to become /c.
        for (const std::string& folder : folders) {
            if (pattern.size() > folder.size() && pattern.compare(0, folder.size(), folder) == 0 &&
                pattern[folder.size()] == '/') {
                pattern.erase(0, folder.size());  // keeps the slash that anchors it
                break;
            }
        }
    }
    return rules;
}
