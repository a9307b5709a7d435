// SPDX-License-Identifier: MIT
#include "engine/Report.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct CountRow {
    std::int64_t value;
    const char* text;
};

class CountForm : public testing::TestWithParam<CountRow> {};

TEST_P(CountForm, PrintsAsTwoPointTwoLd) {
    EXPECT_EQ(report::FormatCount(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, CountForm,
                         testing::Values(CountRow{0, "00"}, CountRow{7, "07"}, CountRow{42, "42"},
                                         CountRow{1234, "1234"}, CountRow{-5, "-05"},
                                         CountRow{-42, "-42"}, CountRow{2147483647, "2147483647"},
                                         CountRow{2147483648LL, "2147483648"},
                                         CountRow{INT64_MIN, "-9223372036854775808"}));

// Every value that fits in 32 bits prints exactly as the C library prints it.
TEST(CountForm, MatchesPrintfOverThe32BitRange) {
    for (std::int64_t v : {std::int64_t{INT32_MIN}, std::int64_t{-100}, std::int64_t{-9},
                           std::int64_t{-1}, std::int64_t{9}, std::int64_t{10}, std::int64_t{99},
                           std::int64_t{100}, std::int64_t{INT32_MAX}}) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%2.2ld", static_cast<long>(v));
        EXPECT_EQ(report::FormatCount(v), expected) << v;
    }
}

TEST(ReportPieces, RowsAndTotal) {
    char buf[report::kPieceCapacity];
    EXPECT_EQ(std::string(buf, report::FormatCounts(FileTally{120, 85, 30}, buf)),
              "120\t85\t30\t\t");
    EXPECT_STREQ(buf, "120\t85\t30\t\t");
    EXPECT_EQ(std::string(buf, report::FormatCounts(FileTally{}, buf)), "00\t00\t00\t\t");
    EXPECT_EQ(std::string(buf, report::FormatTotal(FileTally{127, 90, 30}, buf)),
              "\r\n127\t90\t30\t\tTotal\r\n");
    const FileTally huge{INT64_MIN, INT64_MIN, INT64_MIN};
    EXPECT_LT(report::FormatTotal(huge, buf), report::kPieceCapacity);
}

TEST(ReportPieces, Literals) {
    EXPECT_EQ(report::kHeaderLine.size(), 24u);
    EXPECT_EQ(report::kEmptyReport.size(), 42u);
    EXPECT_EQ(report::kHeader, std::string(report::kHeaderLine) + "\r\n\r\n");
    EXPECT_EQ(report::kOpenFailed, "File Open Failed\t");
}

}  // namespace
