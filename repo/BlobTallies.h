// SPDX-License-Identifier: MIT
// BlobTallies: the counts of blobs read from a repository's store, each distinct blob counted
// once, on several threads, each with a repository object of its own. A blob counts through
// the engine's FileCounter as the file of its bytes would, so a revision counts as its
// checkout. Which blobs to count, and what the counts add up to, are the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/FileTally.h"
#include "repo/GitRepository.h"

class BlobTallies {
  public:
    // A blob past this size is not read: the store hands out a blob only whole, in memory.
    // It is git's own threshold for files too big to hold.
    static constexpr std::uint64_t kLargest = std::uint64_t{512} << 20;

    struct Count {
        FileTally tally;
        std::uint64_t bytes = 0;
        bool binary = false;    // a NUL byte in the first block read
        bool tooLarge = false;  // past kLargest: not counted
    };

    BlobTallies(const GitRepository& repository, unsigned jobs);

    // Counts the blobs of `blobs` that are not counted yet (repeats are counted once).
    // `progress` is called now and then on the caller's thread with the blobs done and to do.
    // False, with a message, when the store cannot give a blob (a corrupt object or pack).
    using ProgressFn = std::function<void(std::size_t done, std::size_t total)>;
    bool CountAll(const std::vector<ObjectId>& blobs, std::string& error,
                  const ProgressFn& progress = {});

    // The count of a blob counted before, or nullptr.
    const Count* Find(const ObjectId& blob) const;
    std::size_t size() const { return m_counts.size(); }

  private:
    const GitRepository& m_repository;
    unsigned m_jobs;
    std::unordered_map<ObjectId, Count> m_counts;
};
