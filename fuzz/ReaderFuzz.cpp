// SPDX-License-Identifier: MIT
// Holds the block reader against the plain byte-at-a-time reader, and the two forms of the
// classifier against each other, on any input. The first two bytes choose the read size and
// the piece limit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/LineClassifier.h"
#include "engine/TextModeReader.h"
#include "tests/support/ByteReaderReference.h"
#include "tests/support/ScriptedByteSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t chunk = 1 + data[0] * 37u;
    const std::size_t limit = data[1] == 0 ? TextModeReader::kPieceLimit : 1 + data[1] * 11u;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    const std::vector<std::string> expected = ByteReaderReference::AllPieces(bytes, limit);
    ScriptedByteSource source(bytes, chunk);
    TextModeReader reader(source);
    LineClassifier inPlace;
    LineClassifier terminated;
    FileTally a;
    FileTally b;
    const char* piece = nullptr;
    std::size_t length = 0;
    std::size_t i = 0;
    while (reader.Next(piece, length, limit) == TextModeReader::Status::Piece) {
        if (i >= expected.size() || expected[i] != std::string(piece, length)) {
            std::abort();
        }
        inPlace.ClassifyLine(piece, length, a);
        std::string copy(piece, length);
        terminated.ClassifyLine(copy.data(), b);
        if (!(a == b) || inPlace.depth() != terminated.depth()) {
            std::abort();
        }
        ++i;
    }
    if (i != expected.size()) {
        std::abort();
    }
    return 0;
}
