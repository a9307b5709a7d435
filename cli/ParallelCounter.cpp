#include "ParallelCounter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include <unistd.h>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

// Gives the calling thread a descriptor table of its own. Threads of one process share one
// table, and every open and close takes its lock: with many threads counting many small
// files, they wait on each other there. A worker opens and closes only its own files, so
// it loses nothing by a private table. Where this cannot be done the shared one serves.
void UseOwnDescriptorTable() {
#ifdef __linux__
    ::unshare(CLONE_FILES);
#endif
}

constexpr std::size_t kWindow = 1024;

struct Slot {
    std::atomic<std::size_t> filled{0};  // index + 1 of the outcome it holds
    FileCounter::Outcome outcome;
};

}  // namespace

ParallelCounter::ParallelCounter(const std::vector<std::string>& entries, const DriveMap& drives,
                                 unsigned jobs, const std::vector<bool>* probeBinary)
    : m_entries(entries),
      m_drives(drives),
      m_jobs(std::max(1u, jobs)),
      m_probeBinary(probeBinary) {}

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

FileCounter::Outcome ParallelCounter::CountAt(FileCounter& counter, std::size_t i) const {
    const bool skipBinary =
        m_probeBinary != nullptr && i < m_probeBinary->size() && (*m_probeBinary)[i];
    return CountEntry(counter, m_drives, m_entries[i], skipBinary);
}

void ParallelCounter::RunOnOneThread(const Deliver& deliver) {
    FileCounter counter;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!deliver(i, CountAt(counter, i))) {
            return;
        }
    }
}

void ParallelCounter::Run(const Deliver& deliver) {
    const std::size_t count = m_entries.size();
    const auto threads = static_cast<std::size_t>(std::min<std::size_t>(m_jobs, count));
    if (threads <= 1) {
        RunOnOneThread(deliver);
        return;
    }
    std::unique_ptr<Slot[]> slots(new Slot[kWindow]);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> delivered{0};
    std::atomic<bool> stop{false};

    const auto work = [&] {
        UseOwnDescriptorTable();
        FileCounter counter;
        for (;;) {
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) {
                return;
            }
            // Wait for room: the slot of i is free once entry i - kWindow has been delivered.
            for (std::size_t d = delivered.load(std::memory_order_acquire); i >= d + kWindow;
                 d = delivered.load(std::memory_order_acquire)) {
                if (stop.load(std::memory_order_relaxed)) {
                    return;
                }
                delivered.wait(d, std::memory_order_acquire);
            }
            if (stop.load(std::memory_order_relaxed)) {
                return;
            }
            Slot& slot = slots[i % kWindow];
            slot.outcome = CountAt(counter, i);
            slot.filled.store(i + 1, std::memory_order_release);
            slot.filled.notify_one();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back(work);
    }
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = slots[i % kWindow];
        for (std::size_t f = slot.filled.load(std::memory_order_acquire); f != i + 1;
             f = slot.filled.load(std::memory_order_acquire)) {
            slot.filled.wait(f, std::memory_order_acquire);
        }
        const bool goOn = deliver(i, slot.outcome);
        if (!goOn) {
            stop.store(true, std::memory_order_relaxed);
            delivered.store(count + kWindow, std::memory_order_release);
            delivered.notify_all();
            break;
        }
        delivered.store(i + 1, std::memory_order_release);
        delivered.notify_all();
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
}
