// SPDX-License-Identifier: MIT
#include "CountingRun.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <string_view>
#include <thread>
#include <vector>

#include "LineClassifier.h"
#include "Report.h"

namespace {

void AppendLiteral(ResultSink& sink, std::string_view literal, char* lineBuffer) {
    std::memcpy(lineBuffer, literal.data(), literal.size());
    lineBuffer[literal.size()] = '\0';
    sink.Append(lineBuffer);
}

// One entry's outcome in a run on several threads.
struct Counted {
    FileTally tally;
    bool opened = false;
    std::exception_ptr failure;
};

// The work the threads share: entries are taken in list order, one at a time, and none
// after the first one that failed.
struct SharedRun {
    const std::vector<std::string>& paths;
    std::vector<Counted>& counted;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstFailed;
};

void CountOnThread(SharedRun& run, SourceFile& file, char* lineBuffer) {
    for (;;) {
        const std::size_t i = run.next.fetch_add(1);
        if (i >= run.paths.size() || i > run.firstFailed.load()) {
            return;
        }
        Counted& counted = run.counted[i];
        try {
            if (file.OpenForCount(run.paths[i])) {
                counted.opened = true;
                CountFile(file, counted.tally, lineBuffer);
                file.CloseAfterCount();
            }
        } catch (...) {
            counted.failure = std::current_exception();
            std::size_t seen = run.firstFailed.load();
            while (i < seen && !run.firstFailed.compare_exchange_weak(seen, i)) {
            }
            return;
        }
    }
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

void RunCountOnThreads(const EntryList& entries, const SourceFileMaker& makeFile, ResultSink& sink,
                       FileTally& fileTally, FileTally& totals, char* lineBuffer,
                       unsigned threads) {
    sink.SetText("");
    const int count = entries.GetCount();
    if (count <= 0) {
        return;
    }
    totals.Reset();
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        paths.push_back(entries.GetEntry(i));
    }

    if (threads == 0) {
        threads = std::max(1u, std::thread::hardware_concurrency());
    }
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, paths.size()));
    std::vector<Counted> counted(paths.size());
    SharedRun run{paths, counted, {}, {paths.size()}};
    {
        // Every thread but the calling one has a file object and a line buffer of its own.
        std::vector<std::unique_ptr<SourceFile>> files;
        std::vector<std::unique_ptr<char[]>> buffers;
        std::vector<std::thread> helpers;
        const std::unique_ptr<SourceFile> own = makeFile();
        try {
            for (unsigned t = 1; t < threads; ++t) {
                files.push_back(makeFile());
                buffers.push_back(std::make_unique<char[]>(kLineBufferSize));
                helpers.emplace_back(CountOnThread, std::ref(run), std::ref(*files.back()),
                                     buffers.back().get());
            }
        } catch (const std::exception&) {
            // Fewer threads than asked for: the ones that started, and this one, do it all.
        }
        CountOnThread(run, *own, lineBuffer);
        for (std::thread& helper : helpers) {
            helper.join();
        }
    }

    AppendLiteral(sink, report::kHeader, lineBuffer);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Counted& entry = counted[i];
        if (entry.failure) {
            fileTally = entry.tally;
            std::rethrow_exception(entry.failure);
        }
        if (!entry.opened) {
            AppendLiteral(sink, report::kOpenFailed, lineBuffer);
        } else {
            fileTally = entry.tally;
            totals += fileTally;
            report::FormatCounts(fileTally, lineBuffer);
            sink.Append(lineBuffer);
        }
        // A path is appended as it stands, however long it is.
        sink.Append(paths[i].c_str());
        AppendLiteral(sink, report::kLineEnd, lineBuffer);
    }
    report::FormatTotal(totals, lineBuffer);
    sink.Append(lineBuffer);
}
