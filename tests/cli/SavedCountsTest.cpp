// SPDX-License-Identifier: MIT
// What --sum and --diff accept from a saved output: counts that are whole numbers from 0 to
// 2^53, a total that its rows add up to, sums that stay within the largest count, and a
// UTF-8 byte-order mark before a JSON text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/SavedCounts.h"
#include "tests/cli/CliFixture.h"

namespace {

// A version 1 output of a count with the given rows (each a JSON object's members) and total.
std::string Output(const std::vector<std::string>& rows, const std::string& total) {
    std::string text = "{\"version\": 1, \"files\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each row gets a path from its index, so no two are alike. The four backslashes here are
        // two in the JSON text and one once parsed: row 0 is c:\0.c.
        text += (i ? ", {" : "{") + std::string("\"path\": \"c:\\\\") + std::to_string(i) +
                ".c\", " + rows[i] + "}";
    }
    return text + "], \"total\": {" + total + "}}";
}

// The counts are passed as text and put in unquoted, so a case can give what a number type could
// not hold or would change: 2.5, 1e3, a quoted "3" or a value past the 64-bit range.
std::string Counts(const std::string& lines, const std::string& code = "0",
                   const std::string& comment = "0", const std::string& blank = "0") {
    return "\"lines\": " + lines + ", \"code\": " + code + ", \"comment\": " + comment +
           ", \"blank\": " + blank;
}

struct JsonCase {
    const char* name;
    std::string text;
    const char* error;  // a part of the refusal, or nullptr when the text is summed
};

class SavedJson : public testing::TestWithParam<JsonCase> {};

TEST_P(SavedJson, AcceptsSoundCountsOnly) {
    const JsonCase& c = GetParam();
    // Starting from an empty object lets the refusal checks below show that nothing was kept, not
    // even rows read before the bad one.
    SavedCounts into;
    std::string error;
    const bool read = ParseSavedJson(c.text, into, error);
    if (c.error == nullptr) {
        EXPECT_TRUE(read) << error;
    } else {
        EXPECT_FALSE(read);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(into.rows.empty());
        EXPECT_EQ(into.total, FileTally{});
    }
}

constexpr const char* kNotWhole = "not a whole number from 0 to 2^53";
constexpr const char* kNotTheSum = "a total that its rows do not add up to";
const std::string k253 = "9007199254740992";  // 2^53
// 2^53 + 1 has no exact double and would round to 2^53, so a reader that went through a double
// would wrongly take it as the largest count allowed.
const std::string kPast253 = "9007199254740993";

// Sound adds 3 + 2 = 5 lines and 2 + 1 = 3 code over 2 files. RowEdited gives 999 + 2 = 1001
// against a total of 5. PastInt64 is 2^63, one more than a signed 64-bit number holds. In
// RowsPastTheLargest each count is allowed alone, but 2^53 + 1 is not, and that is reported before
// the mismatch with the total. A row with an error adds neither lines nor a file.
INSTANTIATE_TEST_SUITE_P(
    Rows, SavedJson,
    testing::Values(
        JsonCase{"Sound",
                 Output({Counts("3", "2", "1", "1"), Counts("2", "1")},
                        Counts("5", "3", "1", "1") + ", \"files\": 2"),
                 nullptr},
        JsonCase{"ByteOrderMark", "\xEF\xBB\xBF" + Output({Counts("3")}, Counts("3")), nullptr},
        JsonCase{"LargestCount", Output({Counts(k253)}, Counts(k253)), nullptr},
        JsonCase{"FailedRowAddsNothing",
                 Output({Counts("3"), "\"error\": \"File Open Failed\""},
                        Counts("3") + ", \"files\": 1"),
                 nullptr},
        JsonCase{"NegativeRow", Output({Counts("-5")}, Counts("-5")), kNotWhole},
        JsonCase{"NegativeTotal", Output({}, Counts("0", "-1")), kNotWhole},
        JsonCase{"FractionRow", Output({Counts("2.5")}, Counts("2.5")), kNotWhole},
        JsonCase{"ExponentRow", Output({Counts("1e3")}, Counts("1e3")), kNotWhole},
        JsonCase{"StringCount", Output({Counts("\"3\"")}, Counts("3")), kNotWhole},
        JsonCase{"PastTheLargest", Output({Counts(kPast253)}, Counts(kPast253)), kNotWhole},
        JsonCase{"PastInt64", Output({Counts("9223372036854775808")}, Counts("1")), kNotWhole},
        JsonCase{"MissingCount", Output({"\"lines\": 1"}, Counts("1")), "no \"code\" count"},
        JsonCase{"RowEdited", Output({Counts("999"), Counts("2")}, Counts("5")), kNotTheSum},
        JsonCase{"TotalEdited", Output({Counts("3", "1")}, Counts("3", "2")), kNotTheSum},
        JsonCase{"BlankEdited", Output({Counts("3", "1", "0", "2")}, Counts("3", "1")), kNotTheSum},
        JsonCase{"FilesEdited", Output({Counts("3")}, Counts("3") + ", \"files\": 2"), kNotTheSum},
        JsonCase{"NegativeFiles", Output({}, Counts("0") + ", \"files\": -1"), kNotWhole},
        JsonCase{"RowsPastTheLargest", Output({Counts(k253), Counts("1")}, Counts(k253)),
                 "rows that add up past 2^53"}),
    [](const testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.name); });

struct ReportCase {
    const char* name;
    std::string text;
    const char* error;
};

class SavedReport : public testing::TestWithParam<ReportCase> {};

TEST_P(SavedReport, AcceptsSoundCountsOnly) {
    const ReportCase& c = GetParam();
    SavedCounts into;
    std::string error;
    // The report goes through its own parser but must meet the same two sum rules. A malformed or
    // oversized number is refused as a bad row instead of by the JSON wording.
    const bool read = ParseSavedReport(c.text, into, error);
    if (c.error == nullptr) {
        EXPECT_TRUE(read) << error;
    } else {
        EXPECT_FALSE(read);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(into.rows.empty());
    }
}

// Two tabs stand before the last column, in the rows as well, and a blank line parts the header
// from them.
const std::string kHeader = "Lines\tCode\tComment\t\tFile\r\n\r\n";

// In Sound the rows give 03 + 02 = 05 lines, 02 + 00 = 02 code and 01 + 01 = 02 comment, with the
// row that failed to open adding nothing. RowEdited has 999 lines against a total of 03.
INSTANTIATE_TEST_SUITE_P(
    Rows, SavedReport,
    testing::Values(
        ReportCase{"Sound",
                   kHeader + "03\t02\t01\t\tc:\\a.c\r\nFile Open Failed\t\tc:\\b.c\r\n" +
                       "02\t00\t01\t\tc:\\c.c\r\n\r\n05\t02\t02\t\tTotal\r\n",
                   nullptr},
        ReportCase{"Negative", kHeader + "-5\t00\t00\t\tc:\\a.c\r\n\r\n-5\t00\t00\t\tTotal\r\n",
                   "not a row of a report"},
        ReportCase{
            "PastTheLargest",
            kHeader + kPast253 + "\t00\t00\t\tc:\\a.c\r\n\r\n" + kPast253 + "\t00\t00\t\tTotal\r\n",
            "not a row of a report"},
        ReportCase{"RowEdited", kHeader + "999\t02\t01\t\tc:\\a.c\r\n\r\n03\t02\t01\t\tTotal\r\n",
                   kNotTheSum},
        ReportCase{"RowsPastTheLargest",
                   kHeader + k253 + "\t00\t00\t\tc:\\a.c\r\n01\t00\t00\t\tc:\\b.c\r\n\r\n" + k253 +
                       "\t00\t00\t\tTotal\r\n",
                   "rows that add up past 2^53"}),
    [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

TEST(SavedCounts, MergedTotalsStopAtTheLargestCount) {
    // Each output is sound on its own; together they pass 2^53, and the second is refused
    // without changing what the first gave.
    const std::string half = "4503599627370496";  // 2^52
    const std::string one = Output({Counts(half)}, Counts(half));
    // The rows are 2^52 and 1, so the total 2^52 + 1 is right and the text would be accepted into
    // an empty object.
    const std::string more =
        Output({Counts(half), Counts("1")}, Counts("4503599627370497") + ", \"files\": 2");
    SavedCounts into;
    std::string error;
    ASSERT_TRUE(ParseSavedJson(one, into, error)) << error;
    // Parsing adds to what the object already holds: the second read brings the lines from 2^52 to
    // exactly 2^53, which is still allowed.
    ASSERT_TRUE(ParseSavedJson(one, into, error)) << error;
    EXPECT_EQ(into.total.lines, std::int64_t{1} << 53);
    EXPECT_FALSE(ParseSavedJson(more, into, error));
    EXPECT_NE(error.find("past 2^53"), std::string::npos) << error;
    EXPECT_EQ(into.total.lines, std::int64_t{1} << 53);
    EXPECT_EQ(into.rows.size(), 2u);
    // The text read twice states no number of files, so this 2 comes from its rows, one from each
    // read.
    EXPECT_EQ(into.files, 2);
}

}  // namespace

// The refusal as the user meets it: exit 2, the file named, nothing written.
TEST_F(CliTest, SumRefusesUnsoundCountsNamingTheFile) {
    // 2^63 - 1 fits a signed 64-bit number, so only the limit of 2^53 can refuse it.
    const std::string big = "9223372036854775807";
    m_dir.Write("big.json", Output({Counts(big)}, Counts(big)));
    m_dir.Write("edited.json", Output({Counts("999"), Counts("2")}, Counts("5")));
    m_dir.Write("good.json", "\xEF\xBB\xBF" + Output({Counts("3", "2")}, Counts("3", "2")));
    for (const char* file : {"big.json", "edited.json"}) {
        SCOPED_TRACE(file);
        // The sound file comes first, so the empty output shows that nothing is printed before
        // every input has been accepted.
        const ToolResult r = Run({"--sum", "good.json", file});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(std::string("'") + file + "'"), std::string::npos) << r.err;
    }
    // The same file given twice is added twice: 3 + 3 lines print as 06 and 2 + 2 code as 04,
    // padded to two digits. Its byte-order mark is passed over both times.
    const ToolResult good = Run({"--sum", "good.json", "good.json"});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_NE(good.out.find("06\t04\t00\t\tTotal"), std::string::npos) << good.out;
}
