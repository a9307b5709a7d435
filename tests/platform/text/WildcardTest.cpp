// SPDX-License-Identifier: MIT
#include "platform/text/Wildcard.h"

#include <gtest/gtest.h>

namespace {

// Checks MatchesPattern against a table of pattern, name and expected answer, with each row run as
// a test of its own, so one wrong answer does not hide the others.
struct Row {
    const char* pattern;
    const char* name;
    bool matches;
};

class Wildcard : public testing::TestWithParam<Row> {};

TEST_P(Wildcard, Matches) {
    EXPECT_EQ(MatchesPattern(GetParam().pattern, GetParam().name), GetParam().matches)
        << GetParam().pattern << " against " << GetParam().name;
}

// The pattern has to cover the whole name: "*.cpp" refuses "x.cpp.bak". A star may stand for
// nothing, so "*.c" takes ".c", and "*.*" takes "Makefile" although it has no dot.
INSTANTIATE_TEST_SUITE_P(Patterns, Wildcard,
                         testing::Values(Row{"*.cpp", "main.cpp", true},
                                         Row{"*.cpp", "MAIN.CPP", true},
                                         Row{"*.c", "main.cpp", false}, Row{"*.c", "a.c", true},
                                         Row{"*.c", ".c", true}, Row{"*.c", "c", false},
                                         Row{"*.h", "x.hpp", false}, Row{"*.*", "Makefile", true},
                                         Row{"*.*", "a.b.c", true}, Row{"?.rc", "a.rc", true},
                                         Row{"?.rc", "ab.rc", false}, Row{"a*b*c", "aXbYbZc", true},
                                         Row{"a*b*c", "aXbYbZ", false}, Row{"*", "", true},
                                         Row{"*.cpp", "x.cpp.bak", false}));

}  // namespace
