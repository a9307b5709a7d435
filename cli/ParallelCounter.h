// ParallelCounter: counts a list of entries on several threads and hands the outcomes back
// in list order, one at a time, as soon as each is ready. A window of slots bounds how far the
// workers run ahead, so memory stays small however long the list is. The order, and so the
// report, is the same for any number of jobs. What is done with an outcome is the caller's.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/DriveMap.h"
#include "engine/FileCounter.h"

class ParallelCounter {
  public:
    // Called for entries 0, 1, 2, ... in order; returning false stops the run.
    using Deliver = std::function<bool(std::size_t index, const FileCounter::Outcome& outcome)>;

    // `probeBinary`, when given, marks the entries whose binary files are left out
    // (FileCounter::Status::Binary).
    ParallelCounter(const std::vector<std::string>& entries, const DriveMap& drives, unsigned jobs,
                    const std::vector<bool>* probeBinary = nullptr);

    void Run(const Deliver& deliver);

    // The outcome for one entry in drive form; "-" is standard input.
    static FileCounter::Outcome CountEntry(FileCounter& counter, const DriveMap& drives,
                                           const std::string& entry, bool skipBinary = false);

  private:
    void RunOnOneThread(const Deliver& deliver);
    FileCounter::Outcome CountAt(FileCounter& counter, std::size_t i) const;

    const std::vector<std::string>& m_entries;
    const DriveMap& m_drives;
    unsigned m_jobs;
    const std::vector<bool>* m_probeBinary;
};
