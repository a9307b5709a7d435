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

#include "engine/FileCounter.h"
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
        // Under the language syntax: Counted, NoLanguage or NotChosen, the language and the
        // tally of each part.
        FileCounter::Status status = FileCounter::Status::Counted;
        int language = -1;
        std::vector<LanguageClassifier::Part> parts;
    };

    // Under the language syntax a blob counts by the language of the name it stands under,
    // so it is counted once for each name.
    BlobTallies(const GitRepository& repository, unsigned jobs, FileCounter::Syntax syntax = {});

    // Counts the blobs of `blobs` that are not counted yet (repeats are counted once).
    // `progress` is called now and then on the caller's thread with the blobs done and to do.
    // False, with a message, when the store cannot give a blob (a corrupt object or pack).
    using ProgressFn = std::function<void(std::size_t done, std::size_t total)>;
    bool CountAll(const std::vector<ObjectId>& blobs, std::string& error,
                  const ProgressFn& progress = {});
    // The same with the name each blob stands under, beside it.
    bool CountAll(const std::vector<ObjectId>& blobs, const std::vector<std::string>& names,
                  std::string& error, const ProgressFn& progress = {});

    // The count of a blob counted before (under `name`, for the language syntax), or nullptr.
    const Count* Find(const ObjectId& blob, std::string_view name = {}) const;
    std::size_t size() const { return m_counts.size(); }

  private:
    const GitRepository& m_repository;
    unsigned m_jobs;
    // The name part of a key: the base name under the language syntax, else nothing.
    std::string NameKey(std::string_view name) const;

    FileCounter::Syntax m_syntax;
    std::unordered_map<ObjectId, Count> m_counts;
    std::unordered_map<std::string, Count> m_named;  // the id's bytes, then the name
};
