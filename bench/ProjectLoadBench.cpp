// SPDX-License-Identifier: MIT
// Opening a large project: kelmora-count's --project reading (ReadProjectEntries, which
// streams the file) and the desktop program's Open (the document's Open, the loader over the
// Qt Results box and the first paint of the window), over projects of blank CR LF lines, the
// case that once multiplied memory. Each run is a child process of its own, so that its peak
// memory (peak_MB) is its own; the time is the child's, from the open to the painted window.
// The goals: --project's peak does not grow with the file; the desktop Open of 50 MB takes
// under 3 s and under 10 times the file's size beyond the program's own start (added_MB).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/qt/QtFramework.h"
#include "backends/qt/QtMainWindow.h"
#include "document/ProjectFile.h"
#include "platform/framework/DocTemplate.h"
#include "shell/KelmoraApp.h"

namespace {

namespace fs = std::filesystem;

struct Figures {
    double seconds = 0;
    long startKb = 0;  // the child's peak before the open
    long peakKb = 0;   // and after it
};

long PeakKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A folder of this process's own, for the projects and for the settings the program writes.
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "kelmora-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        return fs::path(pattern);
    }();
    return folder;
}

// A project of `megabytes` MB: the header, then blank CR LF lines.
std::string Project(long megabytes) {
    const fs::path path = Folder() / ("blank" + std::to_string(megabytes) + ".kmr");
    if (!fs::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        out << "Lines\tCode\tComment\t\tFile\r\n";
        std::string lines;  // 1 MiB of them
        for (int i = 0; i < (1 << 19); ++i) {
            lines += "\r\n";
        }
        for (long i = 0; i < megabytes; ++i) {
            out << lines;
        }
    }
    return path.string();
}

// Runs `work` in a child process and gives its figures.
template <class Work>
Figures InChild(Work work) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        std::abort();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        Figures figures;
        figures.startKb = PeakKb();
        const auto start = std::chrono::steady_clock::now();
        work();
        figures.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        figures.peakKb = PeakKb();
        if (::write(pipeFds[1], &figures, sizeof figures) != sizeof figures) {
            ::_exit(1);
        }
        ::_exit(0);  // no exit work: the settings stay as they were
    }
    ::close(pipeFds[1]);
    Figures figures;
    if (::read(pipeFds[0], &figures, sizeof figures) != sizeof figures) {
        std::abort();
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return figures;
}

void Report(benchmark::State& state, const Figures& figures) {
    state.SetIterationTime(figures.seconds);
    state.counters["file_MB"] = static_cast<double>(state.range(0));
    state.counters["peak_MB"] = static_cast<double>(figures.peakKb) / 1024;
    state.counters["added_MB"] = static_cast<double>(figures.peakKb - figures.startKb) / 1024;
}

void BM_CountProject(benchmark::State& state) {
    const std::string path = Project(state.range(0));
    for (auto _ : state) {
        Report(state, InChild([&] {
                   const ProjectEntries entries = ReadProjectEntries(path);
                   benchmark::DoNotOptimize(entries.entries.size());
               }));
    }
}
BENCHMARK(BM_CountProject)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The desktop program started (not timed), then File > Open of the project through the
// document template, and the window painted.
void BM_DesktopOpen(benchmark::State& state) {
    const std::string path = Project(state.range(0));
    for (auto _ : state) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            std::abort();
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            int argc = 1;
            char name[] = "kelmora";
            char* argv[] = {name, nullptr};
            QApplication qt(argc, argv);
            CKelmoraApp app;
            QtFramework framework(app);
            framework.Start();
            framework.mainWindow()->grab();
            QCoreApplication::processEvents();
            Figures figures;
            figures.startKb = PeakKb();
            const auto start = std::chrono::steady_clock::now();
            app.GetDocTemplate()->OpenDocumentFile(path.c_str());
            QCoreApplication::processEvents();
            framework.mainWindow()->grab();  // the window with the report painted
            figures.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            figures.peakKb = PeakKb();
            if (::write(pipeFds[1], &figures, sizeof figures) != sizeof figures) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        Figures figures;
        if (::read(pipeFds[0], &figures, sizeof figures) != sizeof figures) {
            std::abort();
        }
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        Report(state, figures);
    }
}
BENCHMARK(BM_DesktopOpen)
    ->Arg(5)
    ->Arg(50)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Folder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    return 0;
}
