// SPDX-License-Identifier: MIT
// Lines added and removed, held to git diff --numstat on a table of edits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "repo/LineDiff.h"
#include "tests/support/GitFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Each row holds two texts. The test writes both to a temporary directory, lets git count the
// changed lines between the files, and hands the same bytes to LineDiff::Count in memory. The two
// answers are then brought to one form, added, tab, removed, and compared. The name also serves as
// the test's suffix, so it must be unique and made of letters, digits and underscores.
struct Edit {
    const char* name;
    std::string before;
    std::string after;
};

class LineDiffCases : public testing::TestWithParam<Edit> {};

TEST_P(LineDiffCases, CountsAsGitDiffNumstat) {
    if (!HaveGit()) {
        GTEST_SKIP() << "git is not installed";
    }
    TempDir dir;
    // Binary mode keeps the \r\n rows and the NUL bytes as given. Each unnamed stream closes at
    // the end of its statement, so git finds complete files.
    std::ofstream(dir.path() / "before", std::ios::binary) << GetParam().before;
    std::ofstream(dir.path() / "after", std::ios::binary) << GetParam().after;
    const std::string numstat = GitOutput(dir.path(), "diff --no-index --numstat before after");
    LineDiff::Stat stat;
    std::string error;
    ASSERT_TRUE(LineDiff::Count(GetParam().before, GetParam().after, stat, error)) << error;
    // git prints a dash for both counts when a side is binary.
    const std::string ours =
        stat.binary ? "-\t-" : std::to_string(stat.added) + "\t" + std::to_string(stat.removed);
    // git writes nothing for two equal files.
    const std::string expected =
        numstat.empty() ? "0\t0" : numstat.substr(0, numstat.find("\tbefore"));
    // A line such as "2\t0\tbefore..." is already cut to "2\t0"; with no second tab left, find
    // gives npos and all of it stays.
    EXPECT_EQ(ours, expected.substr(0, expected.find('\t', expected.find('\t') + 1))) << numstat;
}

std::string Lines(int from, int to, const char* prefix = "line ") {
    std::string text;
    for (int i = from; i <= to; ++i) {
        text += prefix + std::to_string(i) + ";\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, LineDiffCases,
    testing::Values(Edit{"same", "a;\nb;\n", "a;\nb;\n"},
                    Edit{"one_line_changed", "a;\nb;\nc;\n", "a;\nB;\nc;\n"},
                    Edit{"appended", "a;\n", "a;\nb;\nc;\n"},
                    Edit{"prepended", "c;\n", "a;\nb;\nc;\n"},
                    Edit{"removed_middle", Lines(1, 20), Lines(1, 5) + Lines(12, 20)},
                    Edit{"from_nothing", "", "a;\nb;\n"}, Edit{"to_nothing", "a;\nb;\n", ""},
                    Edit{"no_final_line_end", "a;\nb;", "a;\nb;\n"},
                    Edit{"final_line_changed_without_end", "a;\nb;", "a;\nc;"},
                    Edit{"crlf_to_lf", "a;\r\nb;\r\n", "a;\nb;\n"},
                    Edit{"lines_moved", Lines(1, 10), Lines(6, 10) + Lines(1, 5)},
                    Edit{"same_counts_other_text", "int a; // x\n", "int b; // y\n"},
                    Edit{"blank_lines_only", "a;\n\n\nb;\n", "a;\nb;\n\n\n"},
                    Edit{"repeated_lines", std::string(30, '\n') + "x;\n",
                         "x;\n" + std::string(30, '\n')},
                    Edit{"many_hunks", Lines(1, 200),
                         Lines(1, 50) + "new;\n" + Lines(52, 120) + Lines(125, 200, "row ")},
                    Edit{"binary_after", "a;\n", std::string("a\0b\n", 4)},
                    Edit{"binary_before", std::string("\0\0\0", 3), "text;\n"}),
    [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

}  // namespace
