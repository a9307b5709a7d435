// SPDX-License-Identifier: MIT
// Sums of tallies: a checked sum refuses to pass its limit and leaves the tally as it was,
// `+=` stops at the ends of the range, and `both` is worked out without a signed overflow.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/FileTally.h"

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct SumCase {
    FileTally a;
    FileTally b;
    std::int64_t limit;
    bool added;
    FileTally checked;    // after Add
    FileTally saturated;  // after +=
};

class TallySum : public testing::TestWithParam<SumCase> {};

TEST_P(TallySum, ChecksEverySum) {
    const SumCase& c = GetParam();
    FileTally checked = c.a;
    EXPECT_EQ(checked.Add(c.b, c.limit), c.added);
    EXPECT_EQ(checked, c.checked);
    FileTally saturated = c.a;
    saturated += c.b;
    EXPECT_EQ(saturated, c.saturated);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TallySum,
    testing::Values(
        SumCase{{1, 2, 3, 4}, {10, 20, 30, 40}, kMax, true, {11, 22, 33, 44}, {11, 22, 33, 44}},
        SumCase{{kMax, 0, 0, 0}, {kMax, 0, 0, 0}, kMax, false, {kMax, 0, 0, 0}, {kMax, 0, 0, 0}},
        // the last count overflows: nothing of the sum is kept
        SumCase{{1, 1, 1, kMax}, {1, 1, 1, 1}, kMax, false, {1, 1, 1, kMax}, {2, 2, 2, kMax}},
        SumCase{{0, kMin, 0, 0}, {0, -1, 0, 0}, kMax, false, {0, kMin, 0, 0}, {0, kMin, 0, 0}},
        SumCase{{5, 0, 0, 0}, {5, 0, 0, 0}, 10, true, {10, 0, 0, 0}, {10, 0, 0, 0}},
        SumCase{{5, 0, 0, 0}, {6, 0, 0, 0}, 10, false, {5, 0, 0, 0}, {11, 0, 0, 0}},
        SumCase{{0, 0, -5, 0}, {0, 0, -6, 0}, 10, false, {0, 0, -5, 0}, {0, 0, -11, 0}}));

TEST(TallyBoth, NeverOverflows) {
    EXPECT_EQ((FileTally{10, 6, 5, 1}).both(), 2);
    // The parts sum past the range, the result fits: exact.
    EXPECT_EQ((FileTally{kMax, kMax, 1, 0}).both(), 1);
    // Nothing fits: some value, and no undefined behaviour for the sanitizer to find.
    (void)(FileTally{kMin, kMax, kMax, kMax}).both();
}

}  // namespace
