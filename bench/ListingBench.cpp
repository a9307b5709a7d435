// SPDX-License-Identifier: MIT
// Listing a folder of 100,000 plain files with the filter "All *.*", against the same folder
// read by `ls -f` (no sorting, no stat) and by a bare readdir loop. Also the whole refill of
// the Directories list, which lists the files too and then takes them out again. The folder
// is made once in the temporary folder and removed at the end.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/DriveMap.h"
#include "form/FileView.h"
#include "platform/controls/DirectoryListing.h"
#include "platform/controls/MemoryComboBox.h"
#include "platform/controls/MemoryListBox.h"

extern char** environ;

namespace {

constexpr int kFiles = 100000;

class BigFolder {
  public:
    BigFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kelmora-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_path = pattern;
        static const char* const kExtensions[] = {".cpp", ".c", ".h", ".hpp", ".txt", ""};
        for (int i = 0; i < kFiles; ++i) {
            char name[64];
            // Names in no particular order, mixed case, as a real folder has them.
            std::snprintf(name, sizeof name, "%s%07d%s", (i % 3) ? "Source_" : "header_",
                          (i * 7919) % kFiles, kExtensions[i % 6]);
            const int fd = ::open((m_path / name).c_str(), O_CREAT | O_WRONLY, 0644);
            if (fd < 0) {
                std::abort();
            }
            ::close(fd);
        }
        std::filesystem::create_directory(m_path / "sub");
        DriveMap::Process().Map('c', m_path.string());
    }
    ~BigFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

const BigFolder& Folder() {
    static BigFolder folder;
    return folder;
}

void BM_LsF(benchmark::State& state) {
    const std::string path = Folder().path().string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("ls"), const_cast<char*>("-f"),
                    const_cast<char*>(path.c_str()), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot run ls");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_LsF)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReaddirOnly(benchmark::State& state) {
    const std::string path = Folder().path().string();
    for (auto _ : state) {
        DIR* stream = ::opendir(path.c_str());
        std::size_t names = 0;
        while (const dirent* entry = ::readdir(stream)) {
            names += entry->d_name[0] != '.';
        }
        ::closedir(stream);
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_ReaddirOnly)->Unit(benchmark::kMillisecond);

void BM_ListDirectoryAll(benchmark::State& state) {
    Folder();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListDirectory(DDL_READWRITE, "c:\\*.*"));
    }
}
BENCHMARK(BM_ListDirectoryAll)->Unit(benchmark::kMillisecond);

// The Available Files refill with the filter "All *.*": listing and adding to a sorted list.
void BM_RefreshFilesAll(benchmark::State& state) {
    Folder();
    CFileView view;
    MemoryComboBox filters(false);
    MemoryListBox available({.sorted = true, .extendedSelection = true});
    view.m_filters.Attach(&filters);
    view.m_availableFiles.Attach(&available);
    view.FillFiltersBox();
    filters.SetCurSel(4);
    view.m_pathStack.Push("c");
    for (auto _ : state) {
        view.RefreshFiles();
        benchmark::DoNotOptimize(available.GetCount());
    }
    if (available.GetCount() != kFiles) {
        state.SkipWithError("not every file was listed");
    }
}
BENCHMARK(BM_RefreshFilesAll)->Unit(benchmark::kMillisecond);

// The whole refill after a move: the Directories list (files listed and taken out again)
// and the Available Files list with "All *.*".
void BM_RefreshDirectories(benchmark::State& state) {
    Folder();
    CFileView view;
    MemoryComboBox filters(false);
    MemoryListBox directories({.sorted = true, .extendedSelection = false});
    MemoryListBox available({.sorted = true, .extendedSelection = true});
    view.m_filters.Attach(&filters);
    view.m_directories.Attach(&directories);
    view.m_availableFiles.Attach(&available);
    view.FillFiltersBox();
    filters.SetCurSel(4);
    view.m_pathStack.Push("c");
    for (auto _ : state) {
        view.RefreshDirectories();
        benchmark::DoNotOptimize(directories.GetCount());
    }
    if (directories.GetCount() != 1) {
        state.SkipWithError("the Directories list should hold [sub] only");
    }
}
BENCHMARK(BM_RefreshDirectories)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
