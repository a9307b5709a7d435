// SPDX-License-Identifier: MIT
// LineClassifier: decides for one line whether it adds to the code lines, the comment
// lines, both or neither, and carries the block-comment depth from line to line.
// It knows the tokens "//", "/*" and "*/" only; literals and preprocessor lines are
// ordinary text. One classifier serves one file. Reading the file is left to others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/Edition.h"
#include "engine/FileTally.h"

class LineClassifier {
  public:
    // The depth wraps at 16 bits in the 16-bit edition.
    using Depth = std::conditional_t<edition::kSixteenBit, std::int16_t, std::int32_t>;

    LineClassifier() = default;
    // A classifier that goes on from a depth reached before.
    explicit LineClassifier(Depth depth) : m_depth(depth) {}

    // One line as the reader returned it, NUL-terminated. Trimmed characters at its end
    // are overwritten with NUL bytes.
    void ClassifyLine(char* line, FileTally& tally);

    // The same rules over a piece that is not NUL-terminated; the text is left unchanged.
    // The line still ends at its first NUL byte, if it holds one.
    void ClassifyLine(const char* data, std::size_t size, FileTally& tally);

    // The same for a piece known to hold no NUL byte (the reader can tell): the search for
    // one is skipped.
    void ClassifyNulFreeLine(const char* data, std::size_t size, FileTally& tally) {
        ClassifyText(data, size, tally);
    }

    // Every whole line at the front of a block of raw text, classified as text-mode reading
    // would hand it out in pieces of 2046 characters, from bit masks of the bytes that matter.
    // Stops before a line with no LF in the block or one longer than a piece, and returns the
    // bytes it took. `mayHoldNul` false promises that the block holds no NUL byte.
    std::size_t ClassifyLines(const char* data, std::size_t size, bool mayHoldNul,
                              FileTally& tally);
    // The same through one build of the scan (see LineScan.h), for tests and benchmarks.
    using LineScanKernel = std::size_t (*)(const char* data, std::size_t size, bool mayHoldNul,
                                           Depth& depth, FileTally& tally);
    std::size_t ClassifyLines(const char* data, std::size_t size, bool mayHoldNul, FileTally& tally,
                              LineScanKernel kernel) {
        return kernel(data, size, mayHoldNul, m_depth, tally);
    }

    // The scan of a trimmed, non-empty line that starts inside a block comment or opens
    // one before any "//". Only ClassifyLine calls it.
    void ScanBlockComment(const char* s, std::size_t n, FileTally& tally);

    Depth depth() const { return m_depth; }
    void Reset() { m_depth = 0; }

  private:
    // The rules after the NUL cut; the text is known to hold no NUL.
    void ClassifyText(const char* data, std::size_t size, FileTally& tally);

    Depth m_depth = 0;
};
