// SPDX-License-Identifier: MIT
// ParallelCounter: counts entries on several threads as they come, from a list or from a walk
// that is still going on, and hands the outcomes back in order, one at a time, as soon as
// each is ready. A window of slots bounds how far the walk and the workers run ahead, so
// memory stays small however many entries there are. The order, and so the report, is the
// same for any number of jobs. Where the entries come from and what is done with an outcome
// are the caller's.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CountEntry.h"
#include "engine/DriveMap.h"
#include "engine/FileCounter.h"

class ParallelCounter {
  public:
    // Called for entries 0, 1, 2, ... in order; returning false stops the run.
    using Deliver = std::function<bool(std::size_t index, const CountEntry& entry,
                                       const FileCounter::Outcome& outcome)>;
    // Takes the next entry (a copy is kept); `skipBinary` leaves it out if it is a binary
    // file (FileCounter::Status::Binary). False when the run has stopped and no more are
    // wanted. A walked entry is opened in its folder only while that path still reaches the
    // folder the walk read; otherwise it fails with ESTALE. An entry without a name is no
    // entry: it hands on at once what was emitted before it, for a producer that is about
    // to wait (on a list still being written).
    using Emit = std::function<bool(const CountEntry& entry, bool skipBinary)>;
    // Hands out every entry, in order, through `emit`. With more than one job it runs on a
    // thread of its own.
    using Produce = std::function<void(const Emit& emit)>;

    // `syntax` is how each worker's FileCounter counts.
    ParallelCounter(const DriveMap& drives, unsigned jobs, FileCounter::Syntax syntax = {});

    void Run(const Produce& produce, const Deliver& deliver);
    // Entries in drive form only; "-" is standard input.
    void Run(const std::vector<std::string>& entries, const Deliver& deliver);

  private:
    struct Worker;
    void RunOnOneThread(const Produce& produce, const Deliver& deliver);
    FileCounter::Outcome CountAt(Worker& worker, const CountEntry& entry, bool skipBinary) const;

    const DriveMap& m_drives;
    unsigned m_jobs;
    FileCounter::Syntax m_syntax;
};
