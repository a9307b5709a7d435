// SPDX-License-Identifier: MIT
// RevisionCount: --rev REV. The entries that the operands name in a revision's tree, in the
// order and under the rules a walk of its checkout would take them, with the paths that
// checkout would have in the repository's working folder (or below the repository itself,
// when it is bare); their blobs counted once each, on all cores; and the rows written as a
// count of those files on disk writes them. Nothing is checked out. Reading the store is
// the repository layer's; the formats are the writers'.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "cli/CountOptions.h"
#include "cli/EntryCollector.h"
#include "cli/SavedCounts.h"
#include "cli/Summary.h"
#include "engine/DriveMap.h"
#include "repo/BlobTallies.h"
#include "repo/GitRepository.h"
#include "repo/TreeCache.h"

class RevisionRules;

class RevisionCount {
  public:
    struct Entry {
        std::string entry;   // drive form
        std::string native;  // this system's path
        ObjectId blob;
        bool walked = true;
        const char* missing = nullptr;  // why an operand names no file of the tree
    };

    // The repository that holds `where` and the commit `revision` names there.
    static std::unique_ptr<RevisionCount> Open(const std::string& revision,
                                               const std::string& where, std::string& error);

    // Adds the entries that `operand` names (a folder of the tree is walked under the
    // collector's rules). False, with a message, when it lies outside the repository or the
    // store cannot be read.
    // `excludes` are the collector's --exclude patterns.
    bool AddOperand(const std::string& operand, const EntryCollector& collector,
                    const std::vector<std::string>& excludes, const DriveMap& drives,
                    const std::string& cwd, std::string& error);

    // Counts every entry's blob, each distinct one once; `progress` hears how far it is.
    // Under the language syntax each file counts by the language its name gives.
    bool CountAll(unsigned jobs, const FileCounter::Syntax& syntax,
                  const BlobTallies::ProgressFn& progress, std::string& error);

    // Writes the rows through `summary` (and `copy`) as a count of the files would; the exit
    // status of a count (0, or 1 when a file could not be counted or was left out).
    int WriteRows(bool skipBinaryWalked, Summary& summary, ReportWriter* copy) const;
    // The rows as saved counts, for --diff; blobs are kept beside them.
    void Keep(bool skipBinaryWalked, SavedCounts& side, std::vector<ObjectId>& blobs) const;

    const std::vector<Entry>& entries() const { return m_entries; }
    const std::vector<EntryCollector::LeftOut>& leftOut() const { return m_leftOut; }
    GitRepository& repository() { return *m_repository; }
    const ObjectId& commit() const { return m_commit; }
    const BlobTallies& counts() const { return *m_counts; }
    // The folder that paths of the tree stand below: the working folder, or the repository
    // itself when it is bare.
    const std::string& base() const { return m_base; }

  private:
    RevisionCount() = default;
    void WalkTree(TreeCache::Index node, const std::string& treePath, const std::string& entryDir,
                  const std::string& nativeDir, const RevisionRules* rules);

    std::unique_ptr<GitRepository> m_repository;
    std::unique_ptr<TreeCache> m_trees;
    std::unique_ptr<BlobTallies> m_counts;
    std::string m_revision;
    ObjectId m_commit;
    TreeCache::Index m_root = 0;
    std::string m_base;      // as the system names it
    std::string m_realBase;  // with links resolved
    std::vector<Entry> m_entries;
    std::vector<EntryCollector::LeftOut> m_leftOut;
    std::unordered_set<std::string> m_seen;  // PathKey of every entry
    std::string m_error;
};
