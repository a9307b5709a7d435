// SPDX-License-Identifier: MIT
// HistoryRun: --history [RANGE]: one row per commit of the range, oldest first, with the
// totals of the folder (the current one, or the operand) at that commit. RANGE is
// --history=RANGE, or the first operand when it names no file or folder and reads as a
// revision or a range. The counting is
// HistoryCount's and the formats HistoryWriter's.
#pragma once

#include "cli/RunMode.h"

class HistoryRun : public RunMode {
  public:
    std::string Check(const CountOptions& options) const override;
    int Run(RunContext& context) override;
};
