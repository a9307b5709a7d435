// SPDX-License-Identifier: MIT
// SumRun: --sum: the JSON outputs of runs counted apart, merged into one output as one run
// would have written it. Reading them back is SavedCounts's.
#pragma once

#include "cli/RunMode.h"

class SumRun : public RunMode {
  public:
    std::string Check(const CountOptions& options) const override;
    int Run(RunContext& context) override;
};
