// SPDX-License-Identifier: MIT
// RevisionRun: --rev REV: the operands counted as they stand in a revision, straight from the
// repository's store, with every option of a count (filters, --exclude, --by, --sort, --top,
// formats, -o, --pdf). The tree and the counts are RevisionCount's.
#pragma once

#include "cli/RunMode.h"

class RevisionRun : public RunMode {
  public:
    std::string Check(const CountOptions& options) const override;
    int Run(RunContext& context) override;
};
