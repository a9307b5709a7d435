// SPDX-License-Identifier: MIT
// The line scan: classifies whole lines of a block at once, finding the bytes that matter
// (LF, CR, slash, star, NUL, blanks) 64 at a time as bit masks. Lines without a "//", "/*"
// or "*/" are decided from the masks alone; the others are judged from the masks of the
// line, and the rare rest goes to the byte-by-byte rules of LineClassifier, which stay the
// reference. Three builds of the same scan: plain C++, SSE2 and AVX2, the best one chosen
// once at run time from what the processor offers. The plain build holds the logic to the
// rules on any processor in tests; without a vector unit files are read piece by piece.
// Reading and cutting pieces are left to the reader.
#pragma once

#include <cstddef>

#include "FileTally.h"
#include "LineClassifier.h"
#include "TextModeReader.h"

namespace linescan {

enum class Path { Plain, Sse2, Avx2 };

// A scan over the front of `data`: every whole line of at most `kPieceLimit` bytes is
// classified as text-mode reading would hand it out (a CR LF at its end counts as one LF),
// in order, into `tally`, with `depth` carried. It stops before the first line that has no
// LF in `data` or is longer than a piece, and returns the bytes taken. `mayHoldNul` false
// promises that the block holds no NUL byte.
using Kernel = LineClassifier::LineScanKernel;

inline constexpr std::size_t kPieceLimit = TextModeReader::kPieceLimit;

std::size_t ScanPlain(const char* data, std::size_t size, bool mayHoldNul,
                      LineClassifier::Depth& depth, FileTally& tally);
std::size_t ScanSse2(const char* data, std::size_t size, bool mayHoldNul,
                     LineClassifier::Depth& depth, FileTally& tally);
std::size_t ScanAvx2(const char* data, std::size_t size, bool mayHoldNul,
                     LineClassifier::Depth& depth, FileTally& tally);

// Whether this build and this processor can run a path.
bool Available(Path path);
// The fastest available path, chosen once.
Path Best();
Kernel KernelFor(Path path);

// Byte-at-a-time rules on one line, for the lines the masks leave to them.
// Returns the depth after the line.
LineClassifier::Depth ClassifyByRules(const char* line, std::size_t size,
                                      LineClassifier::Depth depth, FileTally& tally);

}  // namespace linescan
