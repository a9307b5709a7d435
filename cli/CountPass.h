// SPDX-License-Identifier: MIT
// CountPass: counts the entries a producer hands out (as a walk finds them, or from a list)
// on the command line's number of jobs and writes their rows, in list order, through a
// Summary and a report copy; names each file it could not open and each read error on
// standard error. Where the entries come from and what the rows become are the caller's.
#pragma once

#include "cli/CountOptions.h"
#include "cli/ParallelCounter.h"
#include "cli/ReportWriter.h"
#include "cli/Summary.h"
#include "engine/DriveMap.h"

class CountPass {
  public:
    struct Result {
        bool someFailed = false;  // a file could not be opened (its row says so)
        bool cut = false;         // a read error stopped the run: no total row
    };

    CountPass(const DriveMap& drives, const CountOptions& options)
        : m_drives(drives), m_options(options) {}

    // `copy` may be nullptr; `wantNative` gives each row its native path.
    Result Run(const ParallelCounter::Produce& produce, Summary& summary, ReportWriter* copy,
               bool wantNative) const;

    // The number of threads that count.
    static unsigned Jobs(const CountOptions& options);
    // How the counter counts: the syntax and the chosen languages.
    static FileCounter::Syntax Syntax(const CountOptions& options);
    // Whether a count leaves out the binary files that walks find: with --filter all.
    static bool ProbeWalked(const CountOptions& options);

  private:
    const DriveMap& m_drives;
    const CountOptions& m_options;
};
