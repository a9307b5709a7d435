// SPDX-License-Identifier: MIT
// DiffRun: --diff OLD NEW: two counts, each a project, a JSON output or a folder counted now,
// compared file by file. The comparison and its formats are Diff's; a folder side is counted
// by CountPass over EntryCollector's walk.
#pragma once

#include "cli/RunMode.h"
#include "cli/SavedCounts.h"

class DiffRun : public RunMode {
  public:
    std::string Check(const CountOptions& options) const override;
    // 0 when the sides do not differ, 1 when they do, 2 when a side cannot be had.
    int Run(RunContext& context) override;

  private:
    static bool LoadSide(const std::string& operand, const RunContext& context, SavedCounts& side);
};
