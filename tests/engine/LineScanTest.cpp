// SPDX-License-Identifier: MIT
// The line scan against the byte-by-byte rules: every build of the scan that this machine
// runs, through the block reader, must give the counts and the depth that the plain reader
// and ClassifyLine give piece by piece, on hostile and on random text. Built for both
// editions, so the 16-bit depth wraps here too.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/ClassifyFile.h"
#include "engine/Edition.h"
#include "engine/LineClassifier.h"
#include "engine/LineScan.h"
#include "engine/TextModeReader.h"
#include "tests/support/ByteReaderReference.h"
#include "tests/support/ScriptedByteSource.h"

namespace {

struct Result {
    FileTally tally;
    long depth = 0;
    friend bool operator==(const Result&, const Result&) = default;
};

void PrintTo(const Result& r, std::ostream* os) {
    *os << "{lines " << r.tally.lines << ", code " << r.tally.code << ", comment "
        << r.tally.comment << ", depth " << r.depth << "}";
}

// The reference: the plain reader's pieces, each copied into a line buffer and classified
// NUL-terminated, as the counting run did it before the scan.
Result ByRules(const std::string& bytes) {
    LineClassifier classifier;
    Result r;
    for (const std::string& piece :
         ByteReaderReference::AllPieces(bytes, TextModeReader::kPieceLimit)) {
        std::vector<char> buffer(piece.begin(), piece.end());
        buffer.push_back('\0');
        classifier.ClassifyLine(buffer.data(), r.tally);
    }
    r.depth = classifier.depth();
    return r;
}

Result ByScan(const std::string& bytes, linescan::Path path, std::size_t chunk) {
    ScriptedByteSource source(bytes, chunk);
    TextModeReader reader(source);
    LineClassifier classifier;
    Result r;
    EXPECT_EQ(ClassifyToEnd(reader, classifier, r.tally, linescan::KernelFor(path)),
              TextModeReader::Status::End);
    r.depth = classifier.depth();
    return r;
}

std::vector<linescan::Path> AvailablePaths() {
    std::vector<linescan::Path> paths;
    for (const auto path : {linescan::Path::Plain, linescan::Path::Sse2, linescan::Path::Avx2}) {
        if (linescan::Available(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

const char* Name(linescan::Path path) {
    switch (path) {
        case linescan::Path::Plain:
            return "plain";
        case linescan::Path::Sse2:
            return "SSE2";
        case linescan::Path::Avx2:
            return "AVX2";
    }
    return "?";
}

void ExpectSameAsRules(const std::string& bytes) {
    const Result expected = ByRules(bytes);
    for (const auto path : AvailablePaths()) {
        for (const std::size_t chunk : {std::size_t{1} << 30, std::size_t{4093}, std::size_t{61}}) {
            SCOPED_TRACE(std::string(Name(path)) + ", reads of " + std::to_string(chunk));
            EXPECT_EQ(ByScan(bytes, path, chunk), expected);
        }
    }
}

std::string Repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
};

const char kNuls[] = "ab\0// c\n\0\n/*\0*/\nx\0\n*/ y\0 /*\n";

std::vector<Case> HostileCases() {
    const std::string a2045(2045, 'a');
    const std::string a2046(2046, 'a');
    const std::string comment62 = "/* " + std::string(56, 'c') + " */";  // 62 characters
    std::vector<Case> cases = {
        {"every row of the rule table, one file",
         "x = 1;\n// note\n\t  // note\nx = 1; // note\n/* note */\n/* note\ntext\n\n{\nend */\n"
         "*/\nx = 1; */\nx = 1; /* note */\n/* note */ x = 1;\n/* a */ // b\n// a /* b\n"
         "x; // a /* b\nx /* a // b */\n/**/\n/*/\n*/x\n/*\n*/ x = 1;\n/*\n**/\n/*\n*/*\n"
         "/*\n// inside\n/* nested\n*/ */\n*/ y /*\n/* a */ */\nx\n/*\na /* b\n\f\n"},
        {"pairs that share a character", "/*/\n*/*\n/*/*/\nx */*/ y\n/*/ */\n*/*/*\n"},
        {"lines of 2045 and 2046 characters",
         a2045 + "\n" + a2046 + "\n" + a2045 + "\r\n" + a2046 + "\r\n" + a2046 + "a\r\n"},
        {"a long line with a comment cut between pieces",
         std::string(2045, ' ') + "/* x */\n" + std::string(2044, 'y') + "//\n"},
        {"CR LF right at a piece's limit",
         std::string(2045, 'b') + "\r\n" + std::string(2046, 'b') + "\r\r\n" + "z\r\n"},
        {"lone CRs", "a\rb\n\r\n\r\r\n \r \n/*\r*/\r\n\r"},
        {"a file of CR line ends only", Repeat("/* x */ y;\r", 600)},
        {"a Ctrl-Z in the middle", "int a;\n/* x\x1A */ never read\n"},
        {"a Ctrl-Z first", "\x1A/* x */\n"},
        {"NUL bytes", std::string(kNuls, sizeof kNuls - 1)},
        {"NUL at the end of a long line", std::string(70, 'q') + std::string("\0//\n", 4)},
        {"no LF at the end", "x = 1;\n/* open"},
        {"lines of 63, 64 and 65 characters around comments",
         comment62 + "x\n" + comment62 + "xy\n" + comment62 + "xyz\n" + "x" + comment62 + "\n/*" +
             std::string(61, ' ') + "\n" + std::string(62, ' ') + "*/\n"},
        {"trailing blanks after a comment", "/* x */ \t \r\n//\t\n  \t  \n"},
        {"blank and line-comment lines inside a comment",
         "/*\n\n// not a line comment here\n   \n*/\n"},
        {"a closing pair at depth 0 on a scanned line", "/* a */ */\nx\n  */ /* \n/* b\n"},
        {"deep nesting", Repeat("/* ", 300) + "\n" + Repeat("*/ ", 299) + "x\n*/ y\n"},
    };
    return cases;
}

class LineScanHostile : public testing::TestWithParam<Case> {};

TEST_P(LineScanHostile, CountsAsTheRulesDo) {
    ExpectSameAsRules(GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, LineScanHostile, testing::ValuesIn(HostileCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// Lines of every length up to 140 made of one comment or code fragment padded with blanks,
// at each depth that matters: every bit position of the masks is met.
TEST(LineScan, EveryLengthAndPosition) {
    const std::vector<std::string> fragments = {"/*", "*/", "//",  "/**/", "x",
                                                "*",  "/",  "x//", "*/x",  "/*/"};
    std::string text;
    for (const std::string& f : fragments) {
        for (std::size_t before = 0; before < 136; before += 5) {
            for (std::size_t after = 0; after + before + f.size() < 140; after += 7) {
                text += std::string(before, before % 2 ? '\t' : ' ') + f +
                        std::string(after, after % 3 ? ' ' : 'k') + "\n";
            }
        }
    }
    ExpectSameAsRules(text);
}

// Text of random lines over the characters that matter, with depth changes across lines,
// lines near the piece limit and several reads, more than one block long.
TEST(LineScan, RandomText) {
    std::mt19937 random(20261222);
    const char alphabet[] = {'/', '*', '/', '*', ' ', ' ', '\t', '\r', 'a', 'b', '\f', '\0'};
    for (int round = 0; round < 24; ++round) {
        std::string text;
        const bool withNul = round % 3 == 0;
        const bool withCtrlZ = round % 8 == 7;
        while (text.size() < (round % 4 == 0 ? 700000u : 20000u)) {
            std::size_t length = random() % 150;
            if (random() % 50 == 0) {
                length = 2040 + random() % 12;
            } else if (random() % 200 == 0) {
                length = 3000 + random() % 5000;
            }
            for (std::size_t i = 0; i < length; ++i) {
                char c = alphabet[random() % (sizeof alphabet - (withNul ? 0 : 1))];
                text += c;
            }
            text += random() % 3 == 0 ? "\r\n" : "\n";
        }
        if (withCtrlZ) {
            text[text.size() / 2] = '\x1A';
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectSameAsRules(text);
    }
}

// Enough opening lines to run a 16-bit depth past its largest value, then closing lines:
// both editions' depth width, wrapping in the 16-bit one.
TEST(LineScan, DepthRunsPastItsWidth) {
    const std::string opens = Repeat(Repeat("/*", 20) + "\n", 1700);  // 34,000 opens
    const std::string text = opens + "x\n" + Repeat("*/ y */\n", 500) + "*/x\n";
    const Result expected = ByRules(text);
    if constexpr (edition::kSixteenBit) {
        EXPECT_LT(expected.depth, 0);  // wrapped
    } else {
        EXPECT_GT(expected.depth, 32767);
    }
    ExpectSameAsRules(text);
}

}  // namespace
