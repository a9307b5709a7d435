// SPDX-License-Identifier: MIT
#include "ParallelCounter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/CountRing.h"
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

    // Opens the regular file at `path` (from the working folder); as OpenRegularFile.
    int Open(const std::string& path, std::int64_t& size) {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash + 1 == path.size()) {
            return OpenRegularFile(path.c_str(), &size);
        }
        const std::string_view folder(path.data(), slash == 0 ? 1 : slash);
        if (m_fd < 0 || folder != m_folder) {
            if (m_fd >= 0) {
                ::close(m_fd);
            }
            m_folder.assign(folder);
            m_fd = ::open(m_folder.c_str(), kFolderFlags);
            if (m_fd < 0) {
                return OpenRegularFile(path.c_str(), &size);
            }
        }
        return OpenRegularFileAt(m_fd, path.c_str() + slash + 1, &size);
    }

    // Opens the regular file `name` in the folder a walk read, as long as its path still
    // reaches that folder: where it reaches another (a folder swapped for a link since the
    // walk read it), -1 with ESTALE. The last few folders stay open: the entries a worker
    // takes from the ring come from a few folders in turn.
    int OpenIn(const std::shared_ptr<const WalkFolder>& folder, const std::string& name,
               std::int64_t& size) {
        for (const Held& held : m_held) {
            if (held.folder == folder) {
                return OpenRegularFileAt(held.fd, name.c_str(), &size);
            }
        }
        const int fd = ::open(folder->path.c_str(), kFolderFlags);
        if (fd < 0) {
            return -1;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != folder->device ||
            static_cast<std::uint64_t>(st.st_ino) != folder->inode) {
            ::close(fd);
            errno = ESTALE;
            return -1;
        }
        Held& slot = m_held[m_nextHeld];
        m_nextHeld = (m_nextHeld + 1) % m_held.size();
        if (slot.fd >= 0) {
            ::close(slot.fd);
        }
        slot.fd = fd;
        slot.folder = folder;
        return OpenRegularFileAt(fd, name.c_str(), &size);
    }

  private:
    // A folder that can be searched but not read still gives its files.
#ifdef O_PATH
    static constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    static constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    void Close() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        for (Held& held : m_held) {
            if (held.fd >= 0) {
                ::close(held.fd);
            }
            held = Held{};
        }
    }
    // A folder of the walk, checked to be the one it read, and kept open.
    struct Held {
        std::shared_ptr<const WalkFolder> folder;
        int fd = -1;
    };
    std::string m_folder;  // the folder m_fd is, for files opened by path
    int m_fd = -1;
    std::array<Held, 8> m_held;
    std::size_t m_nextHeld = 0;
};
#endif

}  // namespace

ParallelCounter::ParallelCounter(const DriveMap& drives, unsigned jobs, FileCounter::Syntax syntax)
    : m_drives(drives), m_jobs(std::max(1u, jobs)), m_syntax(std::move(syntax)) {}

// What one thread counts with.
struct ParallelCounter::Worker {
    explicit Worker(const FileCounter::Syntax& syntax) { counter.SetSyntax(syntax); }
    FileCounter counter;
#ifndef _WIN32
    FolderCache folders;
#endif
};

FileCounter::Outcome ParallelCounter::CountAt(Worker& worker, const CountEntry& entry,
                                              bool skipBinary) const {
    if (entry.entry == "-") {
        return worker.counter.CountOpen(STDIN_FILENO, skipBinary);
    }
    std::optional<std::string> path;
    if (entry.open.empty()) {
        path = m_drives.ToLinuxPath(entry.entry);
    } else if (!entry.folder) {
        path = entry.open;
    }
    FileCounter::Outcome outcome;
    if (!path && !entry.folder) {
        outcome.error = ENOENT;
        return outcome;
    }
#ifndef _WIN32
    std::int64_t size = 0;
    // Counted on the walk's own thread, its file is opened in the folder the walk holds.
    const int fd = entry.heldFd >= 0 ? OpenRegularFileAt(entry.heldFd, entry.open.c_str(), &size)
                   : entry.folder    ? worker.folders.OpenIn(entry.folder, entry.open, size)
                                     : worker.folders.Open(*path, size);
    if (fd < 0) {
        outcome.error = errno;
        return outcome;
    }
    // The language syntax reads the language from the name the report shows.
    outcome = worker.counter.CountOpen(fd, skipBinary, size, entry.entry);
    ::close(fd);
    return outcome;
#else
    return worker.counter.Count(path->c_str(), skipBinary);
#endif
}

void ParallelCounter::Run(const std::vector<std::string>& entries, const Deliver& deliver) {
    Run(
        [&entries](const Emit& emit) {
            CountEntry item;
            for (const std::string& entry : entries) {
                item.entry = entry;
                if (!emit(item, false)) {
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
    produce([&](const CountEntry& entry, bool skipBinary) {
        if (goOn && !entry.entry.empty()) {
            goOn = deliver(i, entry, CountAt(worker, entry, skipBinary));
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
    CountRing ring;
    const std::size_t jobs = m_jobs;

    // A thread the system will not start (a limit on threads or on memory) is done without:
    // with no walker, everything runs on this thread; with fewer workers, fewer count; with
    // none, this thread counts each entry as it delivers it.
    std::exception_ptr walkFailed;
    std::thread walker;
    try {
        walker = std::thread([&] {
            try {
                produce([&](const CountEntry& entry, bool skipBinary) {
                    if (entry.entry.empty()) {
                        ring.Tell();
                        return !ring.stopped();
                    }
                    return ring.Put(entry, skipBinary);
                });
            } catch (...) {
                // Given to the caller once every thread has ended.
                walkFailed = std::current_exception();
            }
            ring.End();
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
        std::size_t i = 0;
        while (CountRing::Slot* slot = ring.Take(i)) {
            try {
                if (!worker) {
                    throw std::bad_alloc();
                }
                slot->outcome = CountAt(*worker, slot->entry, slot->skipBinary);
            } catch (const std::bad_alloc&) {
                slot->outcome = FileCounter::Outcome{};
                slot->outcome.status = FileCounter::Status::ReadFailed;
                slot->outcome.error = ENOMEM;
            }
            ring.Filled(i);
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
        CountRing::Slot* entry = ring.Entry(i);
        if (entry == nullptr) {
            break;
        }
        if (own) {
            entry->outcome = CountAt(*own, entry->entry, entry->skipBinary);
            ring.Filled(i);
        }
        const CountRing::Slot& slot = ring.Outcome(i);
        if (!deliver(i, slot.entry, slot.outcome)) {
            ring.Stop();
            break;
        }
        ring.Delivered(i);
    }
    walker.join();
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (walkFailed) {
        std::rethrow_exception(walkFailed);
    }
}
