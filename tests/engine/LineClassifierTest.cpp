// SPDX-License-Identifier: MIT
#include "engine/LineClassifier.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Edition.h"

namespace {

struct Row {
    int depthBefore;
    std::string line;  // as the reader returns it, without its LF
    int code;
    int comment;
    int depthAfter;
};

// Brings a fresh classifier to the depth a row starts at: "/*" opens one comment, "*/" at
// depth 0 on a scanned line closes one (going negative).
LineClassifier AtDepth(int depth) {
    LineClassifier c;
    FileTally scratch;
    for (int i = 0; i < depth; ++i) {
        char open[] = "/*";
        c.ClassifyLine(open, scratch);
    }
    for (int i = 0; i > depth; --i) {
        char closeAfterScan[] = "/* */ */";
        c.ClassifyLine(closeAfterScan, scratch);
    }
    return c;
}

const Row kRows[] = {
    {0, "", 0, 0, 0},
    {0, "\t  \t", 0, 0, 0},
    {0, "x = 1;", 1, 0, 0},
    {0, "// note", 0, 1, 0},
    {0, "\t  // note", 0, 1, 0},
    {0, "x = 1; // note", 1, 1, 0},
    {0, "/* note */", 0, 1, 0},
    {0, "/* note", 0, 1, 1},
    {0, "/*", 0, 1, 1},
    {0, "*/", 1, 0, 0},
    {0, "x = 1; */", 1, 0, 0},
    {0, "x = 1; /* note */", 1, 1, 0},
    {0, "/* note */ x = 1;", 1, 1, 0},
    {0, "/* a */ // b", 1, 1, 0},
    {0, "// a /* b", 0, 1, 0},
    {0, "x; // a /* b", 1, 1, 0},
    {0, "x /* a // b */", 1, 1, 0},
    {0, "/**/", 0, 1, 0},
    {0, "/*/", 0, 1, 1},
    {0, "*/ y /*", 1, 1, 0},
    {0, "/* a */ */", 0, 1, -1},
    {0, "\f", 1, 0, 0},
    {0, std::string("ab\0// c", 7), 1, 0, 0},
    {1, "text", 0, 1, 1},
    {1, "", 0, 0, 1},
    {1, "{", 0, 1, 1},
    {1, "end */", 0, 1, 0},
    {1, "*/x", 1, 1, 0},
    {1, "*/ x = 1;", 1, 1, 0},
    {1, "**/", 0, 1, 0},
    {1, "*/*", 1, 1, 0},
    {1, "// inside", 0, 1, 1},
    {1, "/* nested", 0, 1, 2},
    {1, "*/ */", 0, 1, -1},
    {-1, "x", 0, 1, -1},
    {-1, "/*", 1, 1, 0},
    {-1, "a /* b", 1, 1, 0},
    // Beyond the table: trailing CR and LF are trimmed, a CR inside the line is code, and a
    // line of three slashes and a star is a line comment.
    {0, "x\r\n", 1, 0, 0},
    {0, "\r", 0, 0, 0},
    {0, "a\rb", 1, 0, 0},
    {0, "///*", 0, 1, 0},
    {2, "*/ x */ y", 1, 1, 0},
};

class ClassifyLineTest : public testing::TestWithParam<Row> {};

// Each row twice: through the NUL-terminated form the counting run uses (which may trim in
// place) and through the in-place form of the fast reader.
TEST_P(ClassifyLineTest, CountsAndDepth) {
    const Row& row = GetParam();
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "sized" : "NUL-terminated");
        LineClassifier classifier = AtDepth(row.depthBefore);
        ASSERT_EQ(classifier.depth(), row.depthBefore);
        FileTally tally;
        std::string text = row.line + "\n";
        if (inPlace) {
            classifier.ClassifyLine(text.data(), text.size(), tally);
        } else {
            classifier.ClassifyLine(text.data(), tally);
        }
        EXPECT_EQ(tally.lines, 1);
        EXPECT_EQ(tally.code, row.code);
        EXPECT_EQ(tally.comment, row.comment);
        // A line that is neither code nor comment is a blank line, and one that is both
        // counts once in each.
        EXPECT_EQ(tally.blank, row.code == 0 && row.comment == 0 ? 1 : 0);
        EXPECT_EQ(tally.both(), row.code == 1 && row.comment == 1 ? 1 : 0);
        EXPECT_EQ(classifier.depth(), row.depthAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, ClassifyLineTest, testing::ValuesIn(kRows));

TEST(LineClassifier, DepthCarriesOverBlankAndLineCommentLines) {
    LineClassifier c;
    FileTally t;
    for (const char* line : {"/* open", "", "// still inside", "   ", "close */ int x;"}) {
        std::string text = line;
        c.ClassifyLine(text.data(), t);
    }
    EXPECT_EQ(t, (FileTally{5, 1, 3, 2}));
    EXPECT_EQ(t.both(), 1);
    EXPECT_EQ(c.depth(), 0);
}

TEST(LineClassifier, DepthWrapsInsteadOfOverflowing) {
    // Drive the depth to its maximum and one step past it: the value wraps as a
    // two's-complement integer of its width would.
    LineClassifier c;
    FileTally t;
    std::string opens;
    for (int i = 0; i < 40000; ++i) {
        opens += "/*";
    }
    c.ClassifyLine(opens.data(), opens.size(), t);
    if constexpr (edition::kSixteenBit) {
        EXPECT_EQ(c.depth(), static_cast<LineClassifier::Depth>(40000 - 65536));
    } else {
        EXPECT_EQ(c.depth(), 40000);
    }
}

}  // namespace
