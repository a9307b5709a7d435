// SPDX-License-Identifier: MIT
// Go over 10,000 and 100,000 selected files against the counting that kelmora-count does over
// the same files, with one job (FileCounter and the report pieces) and with one job per core
// (its ParallelCounter), so that they can be compared: the form's run classifies on every core
// and writes through the line buffer and the Results box, append by append. With
// KELMORA_BENCH_QT the Results box is the desktop program's (a QtResultsView, which takes the
// text once the command has ended and is then painted); otherwise it is the in-memory control.
// The time of one Go is how long the window takes no input.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/ParallelCounter.h"
#include "engine/DriveMap.h"
#include "engine/FileCounter.h"
#include "engine/Report.h"
#include "form/FileView.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/controls/MemoryListBox.h"

#ifdef KELMORA_BENCH_QT
#include <QApplication>

#include "backends/qt/QtEdit.h"
#endif

namespace fs = std::filesystem;

namespace {

// `files` small sources under a temporary folder, made once for each size.
fs::path Corpus(int files) {
    fs::path dir = fs::temp_directory_path() / "kelmora-go-bench";
    if (files != 10000) {
        dir += "-";
        dir += std::to_string(files);
    }
    if (!fs::exists(dir / "done")) {
        fs::create_directories(dir);
        const std::string text =
            "#include <stdio.h>\n/* a comment\n   over two lines */\nint f(int x) {\n"
            "    return x * 2; // doubled\n}\n\n";
        for (int i = 0; i < files; ++i) {
            std::string name = "f";
            name += std::to_string(i);
            name += ".c";
            std::ofstream(dir / name) << text << text << text;
        }
        std::ofstream(dir / "done") << "";
    }
    return dir;
}

std::vector<std::string> Entries(int files) {
    DriveMap::Process().Map('c', Corpus(files).string());
    std::vector<std::string> entries;
    for (int i = 0; i < files; ++i) {
        std::string entry = "c:\\f";
        entry += std::to_string(i);
        entry += ".c";
        entries.push_back(std::move(entry));
    }
    return entries;
}

void BM_Go(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const std::vector<std::string> entries = Entries(files);
    MemoryListBox selected;
    for (const std::string& e : entries) {
        selected.AddString(e);
    }
#ifdef KELMORA_BENCH_QT
    QtResultsView widget;
    widget.resize(640, 480);
    QtEdit results(&widget, nullptr);
#else
    MemoryEdit results;
#endif
    CFileView view;
    view.m_selectedFiles.Attach(&selected);
    view.m_results.Attach(&results);
    for (auto _ : state) {
        view.OnGo();
#ifdef KELMORA_BENCH_QT
        results.Sync();  // what the event loop does once the command has ended
        benchmark::DoNotOptimize(widget.grab());  // and the paint that follows
#endif
    }
    state.SetItemsProcessed(state.iterations() * files);
}
BENCHMARK(BM_Go)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What kelmora-count --jobs 1 does for the same entries.
void BM_CountOneJob(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const std::vector<std::string> entries = Entries(files);
    FileCounter counter;
    for (auto _ : state) {
        std::string report(report::kHeader);
        FileTally totals;
        char piece[report::kPieceCapacity];
        for (const std::string& entry : entries) {
            const FileCounter::Outcome outcome =
                counter.Count(DriveMap::Process().ToLinuxPath(entry)->c_str());
            totals += outcome.tally;
            report.append(piece, report::FormatCounts(outcome.tally, piece));
            report += entry;
            report += report::kLineEnd;
        }
        report.append(piece, report::FormatTotal(totals, piece));
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations() * files);
}
BENCHMARK(BM_CountOneJob)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What kelmora-count does for the same entries with one job per core.
void BM_CountAllJobs(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const std::vector<std::string> entries = Entries(files);
    ParallelCounter counter(DriveMap::Process(), std::max(1u, std::thread::hardware_concurrency()));
    for (auto _ : state) {
        std::string report(report::kHeader);
        FileTally totals;
        char piece[report::kPieceCapacity];
        counter.Run(entries,
                    [&](std::size_t index, const CountEntry&, const FileCounter::Outcome& outcome) {
                        totals += outcome.tally;
                        report.append(piece, report::FormatCounts(outcome.tally, piece));
                        report += entries[index];
                        report += report::kLineEnd;
                        return true;
                    });
        report.append(piece, report::FormatTotal(totals, piece));
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations() * files);
}
BENCHMARK(BM_CountAllJobs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

#ifdef KELMORA_BENCH_QT
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
#else
BENCHMARK_MAIN();
#endif
