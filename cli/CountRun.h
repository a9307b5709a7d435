// SPDX-License-Identifier: MIT
// CountRun: the counting mode: the files and walked folders of the operands, or the
// selection a project rebuilds, counted now and written as the Results report (or the
// chosen format). The walk itself is EntryCollector's and the counting CountPass's.
#pragma once

#include "cli/RunMode.h"

class CountRun : public RunMode {
  public:
    std::string Check(const CountOptions& options) const override;
    int Run(RunContext& context) override;
};
