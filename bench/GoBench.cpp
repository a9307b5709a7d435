// SPDX-License-Identifier: MIT
// Go over 10,000 selected files against the counting that kelmora-count --jobs 1 does over
// the same files (FileCounter and the report pieces), so that the two can be compared: the
// form's run goes through the line buffer and the Results box, append by append. With
// KELMORA_BENCH_QT the Results box is the desktop program's (a QtResultsView, which takes the
// text once the command has ended); otherwise it is the in-memory control.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

constexpr int kFiles = 10000;

// 10,000 small sources under a temporary folder, made once.
const fs::path& Corpus() {
    static const fs::path root = [] {
        const fs::path dir = fs::temp_directory_path() / "kelmora-go-bench";
        if (!fs::exists(dir / "done")) {
            fs::create_directories(dir);
            const std::string text =
                "#include <stdio.h>\n/* a comment\n   over two lines */\nint f(int x) {\n"
                "    return x * 2; // doubled\n}\n\n";
            for (int i = 0; i < kFiles; ++i) {
                std::string name = "f";
                name += std::to_string(i);
                name += ".c";
                std::ofstream(dir / name) << text << text << text;
            }
            std::ofstream(dir / "done") << "";
        }
        return dir;
    }();
    return root;
}

std::vector<std::string> Entries() {
    DriveMap::Process().Map('c', Corpus().string());
    std::vector<std::string> entries;
    for (int i = 0; i < kFiles; ++i) {
        std::string entry = "c:\\f";
        entry += std::to_string(i);
        entry += ".c";
        entries.push_back(std::move(entry));
    }
    return entries;
}

void BM_Go(benchmark::State& state) {
    const std::vector<std::string> entries = Entries();
    MemoryListBox selected;
    for (const std::string& e : entries) {
        selected.AddString(e);
    }
#ifdef KELMORA_BENCH_QT
    QtResultsView widget;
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
#endif
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_Go)->Unit(benchmark::kMillisecond);

// What kelmora-count --jobs 1 does for the same entries.
void BM_CountOneJob(benchmark::State& state) {
    const std::vector<std::string> entries = Entries();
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
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_CountOneJob)->Unit(benchmark::kMillisecond);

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
