// SPDX-License-Identifier: MIT
#include "cli/Progress.h"

#include <gtest/gtest.h>

#include "cli/HistoryCount.h"

namespace {

// Feeds a label, a done count and a total to Progress::StepText and compares the whole text, so
// the wording, the singular or plural and the remainder are held at once. The remainder is total
// minus done with a floor of zero: 12 done of 5 leaves 0.
TEST(Progress, StepTextSaysWhatIsDoneAndWhatIsLeft) {
    struct Row {
        std::string what;
        std::size_t done;
        std::size_t total;
        const char* text;
    };
    const Row rows[] = {
        {"files", 0, 10, "files: 0 done, 10 to do"},
        {"files", 10, 10, "files: 10 done, 0 to do"},
        {"commits", 3, 40000, "commits: 3 done, 39997 to do"},
        // A total that falls behind never shows a negative count.
        {"commits", 12, 5, "commits: 12 done, 0 to do"},
        {HistoryCount::FilesLabel(1), 1, 2, "files counted for 1 commit: 1 done, 1 to do"},
        {HistoryCount::FilesLabel(250), 120, 420,
         "files counted for 250 commits: 120 done, 300 to do"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Progress::StepText(row.what, row.done, row.total), row.text) << row.what;
    }
}

}  // namespace
