// SPDX-License-Identifier: MIT
#include "BlobTallies.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "engine/FileCounter.h"

namespace {

// Counts blobs not counted before on worker threads and keeps the results in one of two maps: by
// id alone, or by id and base name when the syntax goes by language. CountAll first drops repeats
// and known blobs, then lets the workers claim runs of indices from a shared counter, each worker
// reading through its own repository object. The caller's thread reports progress, joins the
// workers and then fills the map, so Find must not run on another thread meanwhile. After a
// failure no result of that call is kept.
constexpr std::size_t kRun = 64;

}  // namespace

BlobTallies::BlobTallies(const GitRepository& repository, unsigned jobs, FileCounter::Syntax syntax)
    : m_repository(repository), m_jobs(std::max(1u, jobs)), m_syntax(std::move(syntax)) {}

// Cuts the name to what follows its last slash: "src/a.c" and "lib/a.c" both give "a.c", so the
// same blob under both paths shares one count. A name without a slash is kept whole.
std::string BlobTallies::NameKey(std::string_view name) const {
    if (!m_syntax.byLanguage) {
        return {};
    }
    const std::size_t slash = name.find_last_of('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

const BlobTallies::Count* BlobTallies::Find(const ObjectId& blob, std::string_view name) const {
    if (m_syntax.byLanguage) {
        std::string key(reinterpret_cast<const char*>(blob.bytes.data()), blob.bytes.size());
        key += NameKey(name);
        const auto it = m_named.find(key);
        // The pointer outlives later CountAll calls: an unordered_map does not move its elements
        // as it grows, and nothing here erases one.
        return it == m_named.end() ? nullptr : &it->second;
    }
    const auto it = m_counts.find(blob);
    return it == m_counts.end() ? nullptr : &it->second;
}

bool BlobTallies::CountAll(const std::vector<ObjectId>& blobs, std::string& error,
                           const ProgressFn& progress) {
    return CountAll(blobs, {}, error, progress);
}

bool BlobTallies::CountAll(const std::vector<ObjectId>& blobs,
                           const std::vector<std::string>& names, std::string& error,
                           const ProgressFn& progress) {
    // In the order given (the caller knows which blobs are deltas of each other), once each.
    std::vector<ObjectId> todo;
    std::vector<std::string> todoNames;
    todo.reserve(blobs.size());
    std::unordered_set<ObjectId> taken;
    std::unordered_set<std::string> takenNamed;
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        const ObjectId& blob = blobs[i];
        if (m_syntax.byLanguage) {
            // A blob beyond the end of `names` gets the empty name, which is how the overload
            // without names works.
            const std::string name = NameKey(i < names.size() ? names[i] : std::string());
            std::string key(reinterpret_cast<const char*>(blob.bytes.data()), blob.bytes.size());
            key += name;
            if (m_named.count(key) == 0 && takenNamed.insert(key).second) {
                todo.push_back(blob);
                todoNames.push_back(name);
            }
        } else if (m_counts.count(blob) == 0 && taken.insert(blob).second) {
            todo.push_back(blob);
        }
    }
    if (todo.empty()) {
        return true;
    }
    std::vector<Count> counts(todo.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    std::condition_variable finished;
    std::string firstError;

    const auto work = [&] {
        std::string message;
        std::unique_ptr<GitRepository> own = m_repository.OpenAgain(message);
        FileCounter counter;
        counter.SetSyntax(m_syntax);
        std::string content;
        bool ok = own != nullptr;
        // Runs of neighbours go to one thread, so that its store's cache of delta bases
        // serves the next of them.
        std::size_t i = 0, end = 0;
        while (ok && !failed.load(std::memory_order_relaxed)) {
            if (i == end) {
                // With 100 blobs the first claim covers indices 0 to 63 and the second 64 to 99; a
                // third starts at 128, past the end, and its thread stops.
                i = next.fetch_add(kRun, std::memory_order_relaxed);
                end = std::min(i + kRun, todo.size());
                if (i >= todo.size()) {
                    break;
                }
            }
            // No two threads hold the same index, so the slots need no lock; the joins below make
            // them visible to the caller's thread.
            Count& count = counts[i];
            std::uint64_t size = 0;
            ok = own->BlobSize(todo[i], size, message);
            // The size is asked for before the content is loaded. A blob of exactly 536,870,912
            // bytes is still read; one byte more is only marked, with its tally left as
            // constructed.
            if (ok && size > kLargest) {
                count.tooLarge = true;
                count.bytes = size;
            } else if (ok && (ok = own->ReadBlob(todo[i], content, message))) {
                const std::string_view name =
                    m_syntax.byLanguage ? std::string_view(todoNames[i]) : std::string_view();
                FileCounter::Outcome outcome =
                    counter.CountBytes(content, /*skipBinary=*/true, name);
                if (outcome.status == FileCounter::Status::Binary) {
                    count.binary = true;
                    // Counted again without the skip, so that a binary blob carries a tally too;
                    // the flag is what tells it apart.
                    outcome = counter.CountBytes(content, false, name);
                }
                count.tally = outcome.tally;
                count.bytes = outcome.bytes;
                count.status = outcome.status;
                count.language = outcome.language;
                count.parts = std::move(outcome.parts);
            }
            done.fetch_add(1, std::memory_order_relaxed);
            ++i;
        }
        if (!ok) {
            std::lock_guard<std::mutex> guard(lock);
            // The first failure sets the message, and the flag stops the other workers before
            // their next blob.
            if (!failed.exchange(true)) {
                firstError = message;
            }
        }
        std::lock_guard<std::mutex> guard(lock);
        finished.notify_all();
    };
    const unsigned threads = static_cast<unsigned>(std::min<std::size_t>(m_jobs, todo.size()));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back(work);
    }
    // The caller's thread reports progress until every worker is through.
    if (progress) {
        std::unique_lock<std::mutex> guard(lock);
        // Workers notify only when they end, so the timeout is what paces the reports. The
        // callback runs with the lock held, and the loop can end without a call in which done
        // equals total.
        while (done.load() < todo.size() && !failed.load()) {
            finished.wait_for(guard, std::chrono::milliseconds(200));
            progress(done.load(), todo.size());
        }
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (failed) {
        error = firstError;
        return false;
    }
    for (std::size_t i = 0; i < todo.size(); ++i) {
        if (m_syntax.byLanguage) {
            std::string key(reinterpret_cast<const char*>(todo[i].bytes.data()),
                            todo[i].bytes.size());
            key += todoNames[i];
            m_named.emplace(std::move(key), std::move(counts[i]));
        } else {
            m_counts.emplace(todo[i], std::move(counts[i]));
        }
    }
    return true;
}
