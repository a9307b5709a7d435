// SPDX-License-Identifier: MIT
// DiffRun: --diff OLD NEW: two counts, each a project, a JSON output, a folder counted now or
// (where git's library is built in) a revision of the repository, compared file by file.
// Where both sides hold the files' contents (folders and revisions), each file's lines added
// and removed are counted too, and an edit that keeps the counts shows as a change. The
// comparison and its formats are Diff's; a folder side is counted by CountPass over
// EntryCollector's walk, a revision side by RevisionCount.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/RunMode.h"
#include "cli/SavedCounts.h"
#include "repo/ObjectId.h"

class RevisionCount;

class DiffRun : public RunMode {
  public:
    std::string Check(const CountOptions& options) const override;
    // 0 when the sides do not differ, 1 when they do, 2 when a side cannot be had.
    int Run(RunContext& context) override;

    DiffRun();
    ~DiffRun() override;

  private:
    struct Side {
        enum class Kind { Saved, Folder, Revision } kind = Kind::Saved;
        SavedCounts counts;
        std::unique_ptr<RevisionCount> revision;
        std::vector<ObjectId> blobs;  // a revision's, beside its rows
    };
    // `folder` is the folder a revision side counts: the other side when that is a folder,
    // else the current one.
    static bool LoadSide(const std::string& operand, const std::string& folder,
                         const RunContext& context, Side& side);
    // The bytes a side's row holds; false when they cannot be read.
    static bool Content(const Side& side, const SavedRow& row, std::string& bytes);
};
