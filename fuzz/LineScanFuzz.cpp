// SPDX-License-Identifier: MIT
// Holds every build of the line scan that this machine runs, behind the block reader,
// against the plain reader and the byte-by-byte rules, on any input. The first byte chooses
// the read size, so block ends fall anywhere.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ClassifyFile.h"
#include "engine/LineClassifier.h"
#include "engine/LineScan.h"
#include "engine/TextModeReader.h"
#include "tests/support/ByteReaderReference.h"
#include "tests/support/ScriptedByteSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::size_t chunk = data[0] == 0 ? std::size_t{1} << 30 : 1 + data[0] * 53u;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    LineClassifier rules;
    FileTally expected;
    std::vector<char> buffer;
    for (const std::string& piece :
         ByteReaderReference::AllPieces(bytes, TextModeReader::kPieceLimit)) {
        buffer.assign(piece.begin(), piece.end());
        buffer.push_back('\0');
        rules.ClassifyLine(buffer.data(), expected);
    }

    for (const auto path : {linescan::Path::Plain, linescan::Path::Sse2, linescan::Path::Avx2}) {
        if (!linescan::Available(path)) {
            continue;
        }
        ScriptedByteSource source(bytes, chunk);
        TextModeReader reader(source);
        LineClassifier scan;
        FileTally got;
        if (ClassifyToEnd(reader, scan, got, linescan::KernelFor(path)) !=
                TextModeReader::Status::End ||
            !(got == expected) || scan.depth() != rules.depth()) {
            std::abort();
        }
    }
    return 0;
}
