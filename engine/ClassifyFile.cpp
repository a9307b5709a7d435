// SPDX-License-Identifier: MIT
#include "ClassifyFile.h"

#include "LineScan.h"

TextModeReader::Status ClassifyToEnd(TextModeReader& reader, LineClassifier& classifier,
                                     FileTally& tally) {
    // Without a vector unit the masks cost more than the byte-by-byte rules: pieces only.
    static const linescan::Kernel kernel =
        linescan::Best() == linescan::Path::Plain ? nullptr : linescan::KernelFor(linescan::Best());
    return ClassifyToEnd(reader, classifier, tally, kernel);
}

TextModeReader::Status ClassifyToEnd(TextModeReader& reader, LineClassifier& classifier,
                                     FileTally& tally, LineClassifier::LineScanKernel kernel) {
    for (;;) {
        const char* data = nullptr;
        std::size_t size = 0;
        reader.Pending(data, size);
        if (kernel != nullptr && size > 0) {
            reader.Skip(classifier.ClassifyLines(data, size, reader.MayHoldNul(), tally, kernel));
        }
        // What the scan left: a piece of a long line, or the end of the block, where the
        // reader reads on.
        const TextModeReader::Status status = reader.Next(data, size);
        if (status != TextModeReader::Status::Piece) {
            return status;
        }
        if (reader.MayHoldNul()) {
            classifier.ClassifyLine(data, size, tally);
        } else {
            classifier.ClassifyNulFreeLine(data, size, tally);
        }
    }
}
