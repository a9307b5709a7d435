// SPDX-License-Identifier: MIT
// Filling a file list of the desktop program: entries added one by one, in the listing's
// sorted order, to the Available Files list (sorted, extended selection, 640-pixel extent)
// and the view laid out once,
// each entry at its own width. For a figure to compare, the same with every entry given the
// last one's size (uniform item sizes), which cut long names short.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <cstdlib>
#include <string>

#include "backends/qt/QtListBox.h"
#include "backends/qt/QtListWidget.h"

namespace {

void Fill(benchmark::State& state, bool uniform) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QtListWidget widget;
        widget.resize(200, 100);
        QtListBox list(&widget, MemoryListBox::Style{true, true});
        widget.setUniformItemSizes(uniform);
        list.SetHorizontalExtent(640);
        list.SetRedraw(false);
        for (int i = 0; i < count; ++i) {
            list.AddString("file" + std::to_string(100000 + i) +
                           (i % 50 == 0 ? std::string(80, 'w') : "") + ".cpp");
        }
        list.SetRedraw(true);
        widget.doItemsLayout();
        benchmark::DoNotOptimize(widget.horizontalScrollBar());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_FillOwnWidths(benchmark::State& state) {
    Fill(state, false);
}
void BM_FillUniformSizes(benchmark::State& state) {
    Fill(state, true);
}
BENCHMARK(BM_FillOwnWidths)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillUniformSizes)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
