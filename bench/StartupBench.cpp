// SPDX-License-Identifier: MIT
// How long the desktop program takes from its start to the form on screen: the Qt
// application, then InitInstance (settings, template, frame with its bars, the form built
// from its template, drive C listed) and the first paint of the main window. The first
// figure printed is the cold one of this process; the benchmark repeats the start with Qt
// already up.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "backends/qt/QtFramework.h"
#include "backends/qt/QtMainWindow.h"
#include "shell/KelmoraApp.h"

namespace {

// Starts the program, waits until the main window has been painted, and closes it.
void StartAndShow() {
    CKelmoraApp app;
    QtFramework framework(app);
    framework.Start();
    framework.mainWindow()->grab();  // a paint of the whole window
    QCoreApplication::processEvents();
}

void BM_StartWithQtUp(benchmark::State& state) {
    for (auto _ : state) {
        StartAndShow();
    }
}
BENCHMARK(BM_StartWithQtUp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const auto begin = std::chrono::steady_clock::now();
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The settings of a first start.
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / "kelmora-startup-bench";
    std::filesystem::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    QApplication qt(argc, argv);
    StartAndShow();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    std::printf("start to painted form, cold: %.1f ms (goal: under 300 ms)\n", ms);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
