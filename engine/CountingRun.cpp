// SPDX-License-Identifier: MIT
#include "CountingRun.h"

#include <cstring>
#include <string_view>

#include "LineClassifier.h"
#include "Report.h"

namespace {

void AppendLiteral(ResultSink& sink, std::string_view literal, char* lineBuffer) {
    std::memcpy(lineBuffer, literal.data(), literal.size());
    lineBuffer[literal.size()] = '\0';
    sink.Append(lineBuffer);
}

}  // namespace

void SourceFile::CountToEnd(FileTally& tally, char* lineBuffer) {
    LineClassifier classifier;
    while (ReadPiece(lineBuffer, kReadLimit)) {
        classifier.ClassifyLine(lineBuffer, tally);
    }
}

void CountFile(SourceFile& file, FileTally& tally, char* lineBuffer) {
    file.CountToEnd(tally, lineBuffer);
}

void RunCount(const EntryList& entries, SourceFile& file, ResultSink& sink, FileTally& fileTally,
              FileTally& totals, char* lineBuffer) {
    sink.SetText("");
    const int count = entries.GetCount();
    if (count == 0) {
        return;
    }
    totals.Reset();
    AppendLiteral(sink, report::kHeader, lineBuffer);
    for (int i = 0; i < count; ++i) {
        const std::string path = entries.GetEntry(i);
        if (!file.OpenForCount(path)) {
            AppendLiteral(sink, report::kOpenFailed, lineBuffer);
        } else {
            fileTally.Reset();
            CountFile(file, fileTally, lineBuffer);
            file.CloseAfterCount();
            totals += fileTally;
            report::FormatCounts(fileTally, lineBuffer);
            sink.Append(lineBuffer);
        }
        // A path is appended as it stands, however long it is.
        sink.Append(path.c_str());
        AppendLiteral(sink, report::kLineEnd, lineBuffer);
    }
    report::FormatTotal(totals, lineBuffer);
    sink.Append(lineBuffer);
}
