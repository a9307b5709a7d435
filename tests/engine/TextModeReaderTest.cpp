// SPDX-License-Identifier: MIT
#include "engine/TextModeReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ByteReaderReference.h"
#include "tests/support/ScriptedByteSource.h"
#include "tests/support/SystemOnly.h"

namespace {

// Runs input through TextModeReader and compares the pieces it hands out with fixed tables and
// with a plain reference reader. BlockPieces drives each run that expects no error: it wraps the
// bytes in a scripted source, calls Next until the status is no longer Piece, and copies each
// piece, so an error there would look like an early end. The error test therefore keeps its own
// loop and looks at the last status. The final test leaves the reader out and reads FdByteSource
// straight from a pipe.
std::vector<std::string> BlockPieces(const std::string& bytes, std::size_t chunk,
                                     std::size_t limit = TextModeReader::kPieceLimit) {
    ScriptedByteSource source(bytes, chunk);
    TextModeReader reader(source);
    std::vector<std::string> pieces;
    const char* data = nullptr;
    std::size_t size = 0;
    while (reader.Next(data, size, limit) == TextModeReader::Status::Piece) {
        pieces.emplace_back(data, size);
    }
    return pieces;
}

// One input and the split expected from it. The name becomes part of the test's name, so it must
// be unique and free of spaces and dashes.
struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> pieces;
};

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

class TextModeCases : public testing::TestWithParam<Case> {};

TEST_P(TextModeCases, GivesTheReadStringPieces) {
    const Case& c = GetParam();
    // A chunk of 1 parts each CR from its LF, and 1 << 20 is larger than any input in the table.
    for (std::size_t chunk :
         {std::size_t{1}, std::size_t{3}, std::size_t{4096}, std::size_t{1} << 20}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(BlockPieces(c.bytes, chunk), c.pieces);
    }
    // The reference must pass the same table, because the random test below takes its answers as
    // the truth.
    EXPECT_EQ(ByteReaderReference::AllPieces(c.bytes, TextModeReader::kPieceLimit), c.pieces);
}

// The long rows pin the piece size at 2046 bytes, counted after CR LF has become LF: 2045 x and CR
// LF fit in one piece, while 2046 x leave the LF to a second one. In the last row 2000 z, the CR
// and 45 z fill a piece, and 55 z remain. The literals are split after \x1A because a hex escape
// would swallow a following a, c or d as further digits.
INSTANTIATE_TEST_SUITE_P(
    Reader, TextModeCases,
    testing::Values(
        Case{"empty", "", {}}, Case{"crlf_reads_as_lf", "a\r\nb\r\n", {"a\n", "b\n"}},
        Case{"lone_cr_stays", "a\rb\r", {"a\rb\r"}}, Case{"cr_cr_lf", "a\r\r\n", {"a\r\n"}},
        Case{"last_line_without_lf", "a\nb", {"a\n", "b"}},
        Case{"ctrl_z_ends_the_file",
             "ab\x1A"
             "cd\n",
             {"ab"}},
        Case{"starts_with_ctrl_z",
             "\x1A"
             "abc",
             {}},
        Case{"cr_before_ctrl_z_stays", "a\r\x1A\n", {"a\r"}},
        Case{"nul_passes", std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}},
        Case{"line_of_2045", Repeat('x', 2045) + "\n", {Repeat('x', 2045) + "\n"}},
        Case{"line_of_2046", Repeat('x', 2046) + "\n", {Repeat('x', 2046), "\n"}},
        Case{"line_of_2045_crlf", Repeat('x', 2045) + "\r\n", {Repeat('x', 2045) + "\n"}},
        Case{"line_of_2046_crlf", Repeat('x', 2046) + "\r\n", {Repeat('x', 2046), "\n"}},
        Case{"line_of_4093",
             Repeat('y', 4093) + "\n",
             {Repeat('y', 2046), Repeat('y', 2046), "y\n"}},
        Case{"cr_only_lines",
             Repeat('z', 2000) + "\r" + Repeat('z', 100),
             {Repeat('z', 2000) + "\r" + Repeat('z', 45), Repeat('z', 55)}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The block reader against the plain byte-at-a-time reader on random input rich in the
// bytes that matter, over random read sizes and limits.
TEST(TextModeReader, AgreesWithByteReaderOnRandomInput) {
    std::mt19937 random(20261222);
    const char alphabet[] = {'\r', '\n', '\x1A', '\0', 'a', '/', '*', ' '};
    for (int round = 0; round < 300; ++round) {
        std::string bytes(std::uniform_int_distribution<std::size_t>(0, 9000)(random), 'a');
        const int zFree = round % 2;  // half the rounds without Ctrl-Z, so that files run long
        for (char& c : bytes) {
            c = alphabet[std::uniform_int_distribution<int>(0, 7)(random)];
            // Ctrl-Z is one of eight equally likely bytes, so the rounds that keep it end after a
            // few bytes on average.
            if (zFree && c == '\x1A') {
                c = 'a';
            }
            // The draw stands before the test for LF, so it is made for every byte. About one LF
            // in 21 survives.
            if (std::uniform_int_distribution<int>(0, 20)(random) != 0 && c == '\n') {
                c = 'b';  // keep long runs without LF common
            }
        }
        const std::size_t chunk = std::uniform_int_distribution<std::size_t>(1, 5000)(random);
        const std::size_t limit = std::uniform_int_distribution<std::size_t>(1, 3000)(random);
        ASSERT_EQ(BlockPieces(bytes, chunk, limit), ByteReaderReference::AllPieces(bytes, limit))
            << "round " << round << " chunk " << chunk << " limit " << limit;
    }
}

TEST(TextModeReader, LongFileCrossesManyBlocks) {
    std::string bytes;
    for (int i = 0; i < 200000; ++i) {
        bytes += (i % 3 == 0) ? "line\r\n" : "another line\n";
    }
    // The lines add up to 2133331 bytes, so at 65536 a read the input needs at least 33 reads.
    const auto pieces = BlockPieces(bytes, 1 << 16);
    EXPECT_EQ(pieces.size(), 200000u);
    EXPECT_EQ(pieces.front(), "line\n");
    EXPECT_EQ(pieces.back(), "another line\n");
}

TEST(TextModeReader, ReportsAReadErrorWithItsErrno) {
    const std::string bytes(100000, 'a');
    ScriptedByteSource source(bytes, 4096, 50000);
    TextModeReader reader(source);
    const char* data = nullptr;
    std::size_t size = 0;
    TextModeReader::Status status;
    int pieces = 0;
    while ((status = reader.Next(data, size)) == TextModeReader::Status::Piece) {
        ++pieces;
    }
    EXPECT_EQ(status, TextModeReader::Status::Error);
    EXPECT_EQ(errno, EIO);
    // Without any LF the pieces are full: 50000 bytes give 24 pieces of 2046 and a rest of 896, so
    // 25 is the most.
    EXPECT_LE(pieces, 25);
}

// The size at the open tells where the end is: once that many bytes have come in a short
// read, no further read is made. A pipe that never ends shows it: a further read would fail
// with EAGAIN. A size of 0 tells nothing, so the read is made.
TEST(FdByteSource, StopsAtTheSizeItWasGiven) {
    KELMORA_POSIX_ONLY("a non-blocking pipe");
#ifndef _WIN32
    for (const std::int64_t expected : {std::int64_t{5}, std::int64_t{0}}) {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
        // The write end stays open during the reads. Were it closed, the drained pipe would report
        // end of file with 0, and the two cases would look alike.
        ASSERT_EQ(::write(fds[1], "abcde", 5), 5);
        FdByteSource source(fds[0], expected);
        char buffer[64];
        EXPECT_EQ(source.Read(buffer, sizeof buffer), 5);
        // Cleared so that EAGAIN below can only come from the second read.
        errno = 0;
        if (expected > 0) {
            EXPECT_EQ(source.Read(buffer, sizeof buffer), 0);
        } else {
            EXPECT_EQ(source.Read(buffer, sizeof buffer), -1);
            EXPECT_EQ(errno, EAGAIN);
        }
        ::close(fds[0]);
        ::close(fds[1]);
    }
#endif
}

}  // namespace
