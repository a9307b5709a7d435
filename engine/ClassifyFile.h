// SPDX-License-Identifier: MIT
// ClassifyToEnd: reads the rest of a file through a text-mode reader and classifies every
// piece, whole lines straight from the reader's block by the line scan, the rest (long
// lines, the end of a block) piece by piece. The counts are the same as reading the file
// piece by piece with ReadString(buffer, 2047) and classifying each piece. Opening the file
// and reporting a read error are left to the caller.
#pragma once

#include "FileTally.h"
#include "LineClassifier.h"
#include "TextModeReader.h"

// End when the file was read to its end; Error after a read error (errno is kept), with the
// pieces before it counted.
TextModeReader::Status ClassifyToEnd(TextModeReader& reader, LineClassifier& classifier,
                                     FileTally& tally);
// The same through one build of the line scan, for tests and benchmarks; nullptr reads piece
// by piece only.
TextModeReader::Status ClassifyToEnd(TextModeReader& reader, LineClassifier& classifier,
                                     FileTally& tally, LineClassifier::LineScanKernel kernel);
