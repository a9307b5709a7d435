// SPDX-License-Identifier: MIT
// HistoryChart: --history drawn: one chart of lines, code and comment over time, each
// commit a point with its id, date and counts. --format svg gives the chart alone, without
// script, fit for a README; --format html a page with the chart, a readout of the commit
// under the pointer (or the arrow keys) and the table of commits. Counting the history is
// HistoryCount's.
#pragma once

#include <string>
#include <vector>

#include "cli/CountOptions.h"
#include "cli/HistoryCount.h"
#include "cli/OutputFile.h"

class HistoryChart {
  public:
    static constexpr double kWidth = 960;
    static constexpr double kHeight = 420;

    // Writes the rows in a picture format (html or svg).
    static void Write(const std::vector<HistoryRow>& rows, OutputFormat format, OutputFile& out);

  private:
    static std::string Svg(const std::vector<HistoryRow>& rows);
};
