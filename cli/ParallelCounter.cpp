// SPDX-License-Identifier: MIT
#include "ParallelCounter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "engine/RegularFile.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace {

// Gives the calling thread a descriptor table of its own. Threads of one process share one
// table, and every open and close takes its lock: with many threads counting many small
// files, they wait on each other there. A worker opens and closes only its own files, so
// it loses nothing by a private table. Where this cannot be done the shared one serves.
// (ThreadSanitizer knows one table a process only and would take the same number in two
// tables for one descriptor shared without a lock, so under it the table stays shared.)
void UseOwnDescriptorTable() {
#if defined(__linux__) && !defined(__SANITIZE_THREAD__)
    ::unshare(CLONE_FILES);
#endif
}

#ifndef _WIN32
// The folder of the file opened last, kept open by one worker: the files of a walk come
// folder by folder, and a file opened relative to its folder is found by one name, without
// walking the folders above it again on every open, where all threads would meet on the
// same ones.
class FolderCache {
  public:
    FolderCache() = default;
    FolderCache(const FolderCache&) = delete;
    FolderCache& operator=(const FolderCache&) = delete;
    ~FolderCache() { Close(); }

    // Opens the regular file at the absolute `path`; as OpenRegularFile.
    int Open(const std::string& path, std::int64_t& size) {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash + 1 == path.size()) {
            return OpenRegularFile(path.c_str(), &size);
        }
        const std::string_view folder(path.data(), slash == 0 ? 1 : slash);
        if (m_fd < 0 || folder != m_folder) {
            Close();
            m_folder.assign(folder);
            m_fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (m_fd < 0) {
                // A folder that can be searched but not read: the whole path is opened.
                return OpenRegularFile(path.c_str(), &size);
            }
        }
        return OpenRegularFileAt(m_fd, path.c_str() + slash + 1, &size);
    }

  private:
    void Close() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    std::string m_folder;
    int m_fd = -1;
};
#endif

constexpr std::size_t kWindow = 1024;

// Waits until `value` is no longer `old`. The C++ run time of mingw-w64 (GCC 12, no futex on
// Windows) can miss a wake-up in std::atomic::wait and sleep for ever, so there the wait
// polls: it yields for a while, then sleeps a millisecond at a time.
template <class T>
void WaitWhile(const std::atomic<T>& value, T old) {
#ifdef _WIN32
    for (unsigned spins = 0; value.load(std::memory_order_acquire) == old; ++spins) {
        if (spins < (1u << 14)) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
#else
    value.wait(old, std::memory_order_acquire);
#endif
}
// The walk makes its entries known to the workers this many at a time, and the deliverer
// its progress to the walk; either does at once before it waits (and the walk when it
// ends), so that no thread waits on news another holds back.
constexpr std::size_t kBatch = 16;
// Marks, in the count of entries handed out, that the walk has ended.
constexpr std::size_t kEnded = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

struct Slot {
    std::atomic<std::size_t> filled{0};  // index + 1 of the outcome it holds
    std::string entry;
    bool skipBinary = false;
    FileCounter::Outcome outcome;
};

}  // namespace

ParallelCounter::ParallelCounter(const DriveMap& drives, unsigned jobs, FileCounter::Syntax syntax)
    : m_drives(drives), m_jobs(std::max(1u, jobs)), m_syntax(std::move(syntax)) {}

FileCounter::Outcome ParallelCounter::CountEntry(FileCounter& counter, const DriveMap& drives,
                                                 const std::string& entry, bool skipBinary) {
    if (entry == "-") {
        return counter.CountOpen(STDIN_FILENO, skipBinary);
    }
    const std::optional<std::string> path = drives.ToLinuxPath(entry);
    if (!path) {
        FileCounter::Outcome outcome;
        outcome.error = ENOENT;
        return outcome;
    }
    return counter.Count(path->c_str(), skipBinary);
}

// What one thread counts with.
struct ParallelCounter::Worker {
    explicit Worker(const FileCounter::Syntax& syntax) { counter.SetSyntax(syntax); }
    FileCounter counter;
#ifndef _WIN32
    FolderCache folders;
#endif
};

FileCounter::Outcome ParallelCounter::CountAt(Worker& worker, const std::string& entry,
                                              bool skipBinary) const {
#ifndef _WIN32
    if (entry != "-") {
        const std::optional<std::string> path = m_drives.ToLinuxPath(entry);
        FileCounter::Outcome outcome;
        std::int64_t size = 0;
        const int fd = path ? worker.folders.Open(*path, size) : -1;
        if (fd < 0) {
            outcome.error = path ? errno : ENOENT;
            return outcome;
        }
        outcome = worker.counter.CountOpen(fd, skipBinary, size, entry);
        ::close(fd);
        return outcome;
    }
#endif
    return CountEntry(worker.counter, m_drives, entry, skipBinary);
}

void ParallelCounter::Run(const std::vector<std::string>& entries, const Deliver& deliver) {
    Run(
        [&entries](const Emit& emit) {
            for (const std::string& entry : entries) {
                if (!emit(entry, false)) {
                    return;
                }
            }
        },
        deliver);
}

void ParallelCounter::RunOnOneThread(const Produce& produce, const Deliver& deliver) {
    Worker worker(m_syntax);
    std::size_t i = 0;
    bool goOn = true;
    std::string kept;
    produce([&](std::string_view entry, bool skipBinary) {
        if (goOn) {
            kept.assign(entry);
            goOn = deliver(i, kept, CountAt(worker, kept, skipBinary));
            ++i;
        }
        return goOn;
    });
}

void ParallelCounter::Run(const Produce& produce, const Deliver& deliver) {
    if (m_jobs <= 1) {
        RunOnOneThread(produce, deliver);
        return;
    }
    std::unique_ptr<Slot[]> slots(new Slot[kWindow]);
    std::atomic<std::size_t> handedOut{0};  // entries in the slots so far, and kEnded
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> delivered{0};
    std::atomic<bool> stop{false};
    const std::size_t jobs = m_jobs;

    // A thread the system will not start (a limit on threads or on memory) is done without:
    // with no walker, everything runs on this thread; with fewer workers, fewer count; with
    // none, this thread counts each entry as it delivers it.
    std::exception_ptr walkFailed;
    std::thread walker;
    try {
        walker = std::thread([&] {
            std::size_t made = 0;
            std::size_t told = 0;
            const auto tell = [&] {
                if (made != told) {
                    handedOut.fetch_add(made - told, std::memory_order_release);
                    told = made;
                    handedOut.notify_all();
                }
            };
            try {
                produce([&](std::string_view entry, bool skipBinary) {
                    // The slot of an entry is free once the entry kWindow before it was delivered.
                    for (std::size_t d = delivered.load(std::memory_order_acquire);
                         made >= d + kWindow; d = delivered.load(std::memory_order_acquire)) {
                        if (stop.load(std::memory_order_relaxed)) {
                            return false;
                        }
                        tell();
                        WaitWhile(delivered, d);
                    }
                    if (stop.load(std::memory_order_relaxed)) {
                        return false;
                    }
                    Slot& slot = slots[made % kWindow];
                    slot.entry.assign(entry);  // the slot's own capacity, reused
                    slot.skipBinary = skipBinary;
                    ++made;
                    if (made - told >= kBatch) {
                        tell();
                    }
                    return true;
                });
            } catch (...) {
                // Given to the caller once every thread has ended.
                walkFailed = std::current_exception();
            }
            tell();
            handedOut.fetch_or(kEnded, std::memory_order_release);
            handedOut.notify_all();
        });
    } catch (const std::system_error&) {
        RunOnOneThread(produce, deliver);
        return;
    }

    const auto work = [&] {
        UseOwnDescriptorTable();
        std::optional<Worker> worker;
        try {
            worker.emplace(m_syntax);
        } catch (const std::bad_alloc&) {
            // Each entry this thread takes fails as a read that ran out of memory.
        }
        while (!stop.load(std::memory_order_relaxed)) {
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            for (std::size_t h = handedOut.load(std::memory_order_acquire); (h & ~kEnded) <= i;
                 h = handedOut.load(std::memory_order_acquire)) {
                if ((h & kEnded) != 0 || stop.load(std::memory_order_relaxed)) {
                    return;
                }
                WaitWhile(handedOut, h);
            }
            Slot& slot = slots[i % kWindow];
            try {
                if (!worker) {
                    throw std::bad_alloc();
                }
                slot.outcome = CountAt(*worker, slot.entry, slot.skipBinary);
            } catch (const std::bad_alloc&) {
                slot.outcome = FileCounter::Outcome{};
                slot.outcome.status = FileCounter::Status::ReadFailed;
                slot.outcome.error = ENOMEM;
            }
            slot.filled.store(i + 1, std::memory_order_release);
            slot.filled.notify_one();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(jobs);
    for (std::size_t t = 0; t < jobs; ++t) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    std::optional<Worker> own;  // counts here when no worker could be started
    if (workers.empty()) {
        own.emplace(m_syntax);
    }

    for (std::size_t i = 0;; ++i) {
        bool ended = false;
        for (std::size_t h = handedOut.load(std::memory_order_acquire); (h & ~kEnded) <= i;
             h = handedOut.load(std::memory_order_acquire)) {
            if ((h & kEnded) != 0) {
                ended = true;
                break;
            }
            delivered.notify_all();
            WaitWhile(handedOut, h);
        }
        if (ended) {
            break;
        }
        Slot& slot = slots[i % kWindow];
        if (own) {
            slot.outcome = CountAt(*own, slot.entry, slot.skipBinary);
            slot.filled.store(i + 1, std::memory_order_relaxed);
        }
        for (std::size_t f = slot.filled.load(std::memory_order_acquire); f != i + 1;
             f = slot.filled.load(std::memory_order_acquire)) {
            delivered.notify_all();
            WaitWhile(slot.filled, f);
        }
        if (!deliver(i, slot.entry, slot.outcome)) {
            stop.store(true, std::memory_order_relaxed);
            delivered.store(~std::size_t{0} / 2, std::memory_order_release);
            delivered.notify_all();
            handedOut.fetch_or(kEnded, std::memory_order_release);
            handedOut.notify_all();
            break;
        }
        delivered.store(i + 1, std::memory_order_release);
        if ((i + 1) % kBatch == 0) {
            delivered.notify_all();
        }
    }
    walker.join();
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (walkFailed) {
        std::rethrow_exception(walkFailed);
    }
}
