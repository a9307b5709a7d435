// SPDX-License-Identifier: MIT
// HistoryWriter: the rows of --history in each format: one row per commit with its full id,
// its committer date in ISO 8601 UTC, files, lines, code, comment, blank and both. The report
// format is tab-separated with CR LF line ends, as the report is; TSV and CSV have LF line
// ends; JSON is an object with a "commits" array. Counting is HistoryCount's.
#pragma once

#include <vector>

#include "cli/CountOptions.h"
#include "cli/HistoryCount.h"
#include "cli/OutputFile.h"

void WriteHistory(const std::vector<HistoryRow>& rows, OutputFormat format, OutputFile& out);
