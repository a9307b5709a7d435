// SPDX-License-Identifier: MIT
// RunMode: one of the things kelmora-count can do with its operands (count them, merge saved
// counts, compare two counts): what of the command line it refuses, and the run itself. The
// options are parsed, the operands gathered and the output set up before a mode runs;
// committing the output is left to the caller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/CountOptions.h"
#include "cli/EntryCollector.h"
#include "cli/OperandLists.h"
#include "cli/RunOutput.h"
#include "engine/DriveMap.h"

// The exit statuses.
inline constexpr int kCounted = 0;
inline constexpr int kSomeFailed = 1;
inline constexpr int kTrouble = 2;

// What a mode runs on.
struct RunContext {
    const CountOptions& options;
    const DriveMap& drives;
    std::string cwd;                    // the working folder, as a Linux path
    std::vector<std::string> operands;  // the command line's, then those of --files-from
    RunOutput& output;
    // The rest of the lists of --files-from and --files0-from, when `moreListed`.
    OperandLists* lists = nullptr;
    bool moreListed = false;
};

class RunMode {
  public:
    virtual ~RunMode() = default;
    // The usage error of a command line this mode cannot take; empty when it can.
    virtual std::string Check(const CountOptions& options) const = 0;
    // Runs and gives the exit status, with any trouble named on standard error. The caller
    // commits the output, or abandons it on kTrouble.
    virtual int Run(RunContext& context) = 0;

    static std::unique_ptr<RunMode> For(Mode mode);

  protected:
    // The usage error of a picture format (html, svg) asked for with --by, which has no
    // picture: the page holds its own tables of folders and extensions.
    static std::string PictureTakesNoSummary(const CountOptions& options);
    // The walk rules of the command line for the folders among `operands`. An --exclude
    // written as an absolute path inside a walked folder stands for the path below it.
    static EntryCollector::WalkRules WalkRulesFor(const CountOptions& options,
                                                  const std::vector<std::string>& operands,
                                                  const std::string& cwd);

    // The usage error of a mode that reads saved or compared counts, named `name`, given
    // what only a count takes; empty when there is none.
    static std::string TakesNoCountInputs(const CountOptions& options, const char* name);
};
