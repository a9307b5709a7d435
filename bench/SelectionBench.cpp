// SPDX-License-Identifier: MIT
// Add Files into a long Selected Files list: the duplicate test of every added path is a
// case-folded hash lookup (then a look at the one entry it finds, since names that differ in
// case are different files), so adding n files to a list of n entries grows linearly with n.
// In-memory controls; the work timed is one OnAddFiles.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "form/FileView.h"
#include "platform/controls/MemoryListBox.h"

namespace {

std::string Name(const char* format, int i) {
    char text[64];
    std::snprintf(text, sizeof text, format, i);
    return text;
}

// n available files, all selected, added to a list that holds n paths already, written by
// `format`: other paths, the same paths (skipped), or the same in upper case (other files).
void AddFiles(benchmark::State& state, const char* format) {
    const int n = static_cast<int>(state.range(0));
    CFileView view;
    MemoryListBox available({.sorted = true, .extendedSelection = true});
    MemoryListBox selected({.sorted = false, .extendedSelection = true});
    view.m_availableFiles.Attach(&available);
    view.m_selectedFiles.Attach(&selected);
    view.m_pathStack.Push("c");
    view.m_pathStack.Push("src");
    for (int i = 0; i < n; ++i) {
        available.AddString(Name("file%07d.cpp", i));
    }
    available.SetSel(-1, true);
    for (auto _ : state) {
        state.PauseTiming();
        selected.ResetContent();
        for (int i = 0; i < n; ++i) {
            selected.AddString(Name(format, i));
        }
        state.ResumeTiming();
        view.OnAddFiles();
        benchmark::DoNotOptimize(selected.GetCount());
    }
    // Items per second levels off once the lists outgrow the caches (past some 50,000).
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_AddNewFiles(benchmark::State& state) {
    AddFiles(state, "c:\\old\\file%07d.cpp");
}
BENCHMARK(BM_AddNewFiles)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond);

void BM_AddFilesAlreadyThere(benchmark::State& state) {
    AddFiles(state, "c:\\src\\file%07d.cpp");
}
BENCHMARK(BM_AddFilesAlreadyThere)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond);

void BM_AddFilesThereInAnotherCase(benchmark::State& state) {
    AddFiles(state, "C:\\SRC\\FILE%07d.CPP");
}
BENCHMARK(BM_AddFilesThereInAnotherCase)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
