// SPDX-License-Identifier: MIT
#include "RevisionCount.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "cli/Diagnostics.h"
#include "cli/RevisionRules.h"
#include "engine/LanguageTable.h"
#include "platform/text/NoCase.h"
#include "platform/text/PathName.h"

namespace {

// `path` with links resolved as far as it exists, the rest as written.
std::string RealPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : real.string();
}

// Shared by WriteRows and Keep, so a written row and a saved one give the same reason for the same
// blob.
constexpr const char* kTooLarge = "a blob past 512 MiB is not read from the store";

}  // namespace

// Each step feeds the next: the repository gives the commit's id, the commit its tree, and the
// tree the root node that operands are looked up from. The first failure returns null, and the
// half-built object is released with it.
std::unique_ptr<RevisionCount> RevisionCount::Open(const std::string& revision,
                                                   const std::string& where, std::string& error) {
    std::unique_ptr<GitRepository> repository = GitRepository::Open(where, error);
    if (!repository) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<RevisionCount> count(new RevisionCount);
    count->m_revision = revision;
    if (!repository->ResolveCommit(revision, count->m_commit, error)) {
        return nullptr;
    }
    GitRepository::Commit commit;
    if (!repository->ReadCommit(count->m_commit, commit, error)) {
        return nullptr;
    }
    // The cache is built on the repository object itself, not on the local pointer. The move
    // further down hands over ownership without moving that object.
    count->m_trees = std::make_unique<TreeCache>(*repository);
    if (!count->m_trees->Read(commit.tree, count->m_root, error)) {
        return nullptr;
    }
    count->m_base = repository->IsBare() ? repository->GitFolder() : repository->WorkingFolder();
    // Operands are compared in resolved form, so a checkout reached through a link still matches;
    // m_base keeps the unresolved spelling for messages.
    count->m_realBase = RealPath(count->m_base);
    count->m_repository = std::move(repository);
    return count;
}

// Works with two forms of the operand: the resolved one finds its place in the tree, while the one
// as given, made absolute, supplies the paths that rows show. `error` has to be empty on entry,
// because the link case below reads any text in it as a failure.
bool RevisionCount::AddOperand(const std::string& operand, const EntryCollector& collector,
                               const std::vector<std::string>& excludes, const DriveMap& drives,
                               const std::string& cwd, std::string& error) {
    const std::string absolute = EntryCollector::MakeAbsolute(operand, cwd);
    const std::string real = RealPath(absolute);
    std::string below;
    if (real != m_realBase) {
        // A shared prefix is not enough: with the base /work/repo, /work/repo2 matches all ten
        // characters but goes on with '2' instead of a slash. The index is in range, since a
        // string that has the base as prefix and differs from it must be longer.
        if (real.compare(0, m_realBase.size(), m_realBase) != 0 ||
            (m_realBase != "/" && real[m_realBase.size()] != '/')) {
            error = "'" + operand + "' is outside the repository '" + m_base + "'";
            return false;
        }
        // Drops the base and the slash after it: /work/repo/src/a.c below /work/repo gives
        // src/a.c. A base of "/" already ends in that slash, so nothing more is skipped.
        below = real.substr(m_realBase.size() + (m_realBase == "/" ? 0 : 1));
    }
    const std::optional<std::string> driveForm = drives.ToDriveForm(absolute);
    if (!driveForm) {
        error = "'" + operand + "': no drive stands for this folder";
        return false;
    }
    const std::optional<TreeCache::Entry> found = m_trees->Find(m_root, TreeCache::Names(below));
    // Adds a file named by the operand itself, with `walked` false so that the binary filter never
    // drops it. If the same path was added before, the earlier entry stays as it is.
    const auto addFile = [&](const ObjectId& blob, const char* missing) {
        if (!m_seen.insert(PathKey(*driveForm)).second) {
            return;
        }
        m_entries.push_back({*driveForm, absolute, blob, false, missing});
    };
    // Not a failure of the run: the entry is kept with its reason, becomes an uncounted row and
    // turns the exit status to 1, while the other operands are still taken.
    if (!found || found->kind == GitRepository::EntryKind::Submodule) {
        addFile(ObjectId{}, "not in the revision");
        return true;
    }
    if (found->kind == GitRepository::EntryKind::Folder) {
        // WalkTree appends straight to entryDir but puts a slash after nativeDir, so the first
        // must end in its separator and the second must not. For "/" nativeDir becomes empty, and
        // joining still gives "/name".
        std::string entryDir = *driveForm;
        if (entryDir.back() != '\\') {
            entryDir += '\\';
        }
        std::string nativeDir = absolute;
        if (nativeDir.back() == '/') {
            nativeDir.pop_back();
        }
        // The walk starts with an empty tree path, so --exclude patterns are matched below this
        // operand's folder, not below the repository's root.
        const RevisionRules rules(collector, excludes, nativeDir.size());
        WalkTree(found->target, std::string(), entryDir, nativeDir, &rules);
        // WalkTree returns nothing; a failure at any depth is left in m_error.
        if (!m_error.empty()) {
            error = m_error;
            return false;
        }
        return true;
    }
    TreeCache::Index blob = found->target;
    if (found->kind == GitRepository::EntryKind::Link) {
        bool folder = false;
        const std::optional<TreeCache::Index> target =
            m_trees->ResolveLink(m_root, below, blob, folder, error);
        // No target has three meanings: text in `error` is a failure that ends the run, `folder`
        // marks a link to a folder, and otherwise the link leads nowhere. The last two become
        // uncounted rows.
        if (!target) {
            if (!error.empty()) {
                return false;
            }
            addFile(ObjectId{}, folder ? "a link to a folder" : "a link that leads nowhere");
            return true;
        }
        blob = *target;
    }
    addFile(m_trees->Blob(blob), nullptr);
    return true;
}

// Adds the files of one folder in name order, then goes down into its subfolders in name order.
// With b.c, a.c and lib in a folder, a.c and b.c come before anything in lib. Only treePath grows
// with the depth; entryDir and nativeDir stay those of the walked operand.
void RevisionCount::WalkTree(TreeCache::Index node, const std::string& treePath,
                             const std::string& entryDir, const std::string& nativeDir,
                             const RevisionRules* rules) {
    struct Taken {
        std::string name;
        TreeCache::Index target;
        GitRepository::EntryKind kind;
    };
    std::vector<Taken> files;
    std::vector<Taken> folders;
    const std::vector<TreeCache::Entry> entries = m_trees->NodeAt(node).entries;
    for (const TreeCache::Entry& entry : entries) {
        const std::string& name = m_trees->Name(entry.name);
        const std::string path = treePath.empty() ? name : treePath + "/" + name;
        const TreeRules::Decision decision = rules->Decide(name, path, entry.kind);
        switch (decision.take) {
            // A skipped entry leaves no trace, whereas one left out is recorded, named at the end
            // and turns the exit status to 1.
            case TreeRules::Take::Skip:
                break;
            case TreeRules::Take::LeftOut:
                m_leftOut.push_back({nativeDir + "/" + path, decision.reason});
                break;
            case TreeRules::Take::File:
                files.push_back({name, entry.target, entry.kind});
                break;
            case TreeRules::Take::Folder:
                folders.push_back({name, entry.target, entry.kind});
                break;
        }
    }
    // Git stores a tree in byte order, which is not the order wanted here, so both lists are
    // sorted anew.
    const auto less = [](const Taken& a, const Taken& b) { return NameLess(a.name, b.name); };
    std::sort(files.begin(), files.end(), less);
    std::sort(folders.begin(), folders.end(), less);
    const std::string below = treePath.empty() ? std::string() : treePath + "/";
    for (const Taken& file : files) {
        TreeCache::Index blob = file.target;
        const std::string path = below + file.name;
        if (file.kind == GitRepository::EntryKind::Link) {
            // A link counts as the file it leads to; a linked folder is not followed.
            bool folder = false;
            const std::optional<TreeCache::Index> target =
                m_trees->ResolveLink(m_root, path, blob, folder, m_error);
            if (!m_error.empty()) {
                return;
            }
            if (!target) {
                // A link to a folder is passed over silently here, though the same link given as
                // an operand gets an uncounted row.
                if (!folder) {
                    m_leftOut.push_back({nativeDir + "/" + path, "a link that leads nowhere"});
                }
                continue;
            }
            blob = *target;
        }
        std::string entry = entryDir + path;
        std::replace(entry.begin() + static_cast<std::ptrdiff_t>(entryDir.size()), entry.end(), '/',
                     '\\');
        // Overlapping operands, such as a folder and one of its subfolders, reach the same file
        // twice; the first one in keeps its place.
        if (!m_seen.insert(PathKey(entry)).second) {
            continue;
        }
        m_entries.push_back(
            {std::move(entry), nativeDir + "/" + path, m_trees->Blob(blob), true, nullptr});
    }
    for (const Taken& folder : folders) {
        WalkTree(folder.target, below + folder.name, entryDir, nativeDir, rules);
        if (!m_error.empty()) {
            return;
        }
    }
}

// Runs once all operands are added and before WriteRows, Keep or counts(), which all read
// m_counts. `blobs` and `names` run in parallel; missing entries are passed over because they have
// no blob to read.
bool RevisionCount::CountAll(unsigned jobs, const FileCounter::Syntax& syntax,
                             const BlobTallies::ProgressFn& progress, std::string& error) {
    m_counts = std::make_unique<BlobTallies>(*m_repository, jobs, syntax);
    std::vector<ObjectId> blobs;
    std::vector<std::string> names;
    blobs.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        if (entry.missing == nullptr) {
            blobs.push_back(entry.blob);
            names.push_back(entry.native);
        }
    }
    return m_counts->CountAll(blobs, names, error, progress);
}

// Binary files, files of other languages and files of no known language get no row and leave the
// status at 0; they are only summed up in messages after the loop.
int RevisionCount::WriteRows(bool skipBinaryWalked, Summary& summary, ReportWriter* copy) const {
    int status = 0;
    bool begun = false;
    FileTally totals;
    std::int64_t files = 0;
    std::size_t binaries = 0;
    std::size_t notChosen = 0;
    std::vector<std::string> noLanguage;
    const LanguageTable& languages = LanguageTable::Get();
    for (const Entry& e : m_entries) {
        // The row borrows its strings from the entry, which outlives the calls it is handed to.
        OutputRow row{e.entry, &e.native, true, {}, {}};
        if (e.missing != nullptr) {
            row.counted = false;
            row.reason = e.missing;
        } else {
            // Looked up by blob and name together, because under the language syntax one blob can
            // count differently under two names. CountAll must have run over these same entries.
            const BlobTallies::Count* count = m_counts->Find(e.blob, e.native);
            if (count->tooLarge) {
                row.counted = false;
                row.reason = kTooLarge;
            } else if (count->binary && skipBinaryWalked && e.walked) {
                // Applies to walked files only; a binary file named as an operand goes on to the
                // tests below.
                ++binaries;
                continue;
            } else if (count->status == FileCounter::Status::NotChosen) {
                ++notChosen;
                continue;
            } else if (count->status == FileCounter::Status::NoLanguage) {
                noLanguage.push_back(e.native);
                continue;
            } else {
                row.tally = count->tally;
                if (count->language >= 0) {
                    row.language = languages.row(count->language).name;
                    row.parts = &count->parts;
                }
            }
        }
        // Begin waits for the first real row, so a run whose entries are all filtered away ends in
        // Empty instead.
        if (!begun) {
            begun = true;
            summary.Begin();
            if (copy != nullptr) {
                copy->Begin(GroupBy::None);
            }
        }
        // Uncounted rows are written too, but add nothing to the totals or the number of files.
        if (row.counted) {
            totals += row.tally;
            ++files;
        } else {
            Diagnostics::Say(e.native + ": " + std::string(row.reason));
            status = 1;
        }
        summary.Add(row);
        if (copy != nullptr) {
            copy->Row(row);
        }
    }
    if (binaries != 0) {
        Diagnostics::Say(std::to_string(binaries) + (binaries == 1 ? " file" : " files") +
                         " left out as binary (--binary counts them)");
    }
    // Named as a count of the files names them: the first few, then how many more.
    if (!noLanguage.empty()) {
        constexpr std::size_t kNamed = 10;
        std::string names;
        for (std::size_t i = 0; i < noLanguage.size() && i < kNamed; ++i) {
            names += (names.empty() ? "" : ", ") + noLanguage[i];
        }
        // With 13 such files, ten are named and " and 3 more" follows.
        if (noLanguage.size() > kNamed) {
            names += " and " + std::to_string(noLanguage.size() - kNamed) + " more";
        }
        Diagnostics::Say(std::to_string(noLanguage.size()) +
                         (noLanguage.size() == 1 ? " file" : " files") +
                         " of no known language left out: " + names);
    }
    if (notChosen != 0) {
        Diagnostics::Say(std::to_string(notChosen) + (notChosen == 1 ? " file" : " files") +
                         " of other languages left out (--lang)");
    }
    if (!begun) {
        summary.Empty();
        if (copy != nullptr) {
            copy->Empty(GroupBy::None);
        }
    } else {
        summary.Finish(totals, files);
        if (copy != nullptr) {
            copy->Total(totals, files);
        }
    }
    for (const EntryCollector::LeftOut& left : m_leftOut) {
        Diagnostics::Say("left out '" + EntryCollector::Shown(left.path) + "': " + left.reason);
        status = 1;
    }
    return status;
}

// Chooses rows as WriteRows does, but says nothing and returns no status. Each row appended to
// side.rows has its blob appended to `blobs`, so both must start at equal length for an index to
// fit both.
void RevisionCount::Keep(bool skipBinaryWalked, SavedCounts& side,
                         std::vector<ObjectId>& blobs) const {
    for (const Entry& e : m_entries) {
        SavedRow row;
        row.path = e.entry;
        row.nativePath = e.native;
        if (e.missing != nullptr) {
            row.counted = false;
            row.reason = e.missing;
        } else {
            const BlobTallies::Count* count = m_counts->Find(e.blob, e.native);
            if (count->tooLarge) {
                row.counted = false;
                row.reason = kTooLarge;
            } else if ((count->binary && skipBinaryWalked && e.walked) ||
                       count->status != FileCounter::Status::Counted) {
                continue;
            } else {
                row.tally = count->tally;
                side.total += count->tally;
                ++side.files;
            }
        }
        side.rows.push_back(std::move(row));
        blobs.push_back(e.blob);
    }
    for (const EntryCollector::LeftOut& left : m_leftOut) {
        SavedRow row;
        row.path = left.path;
        row.counted = false;
        row.reason = left.reason;
        side.rows.push_back(std::move(row));
        // Nothing was read for this path, but an empty id still goes in to keep the two lists in
        // step.
        blobs.push_back(ObjectId{});
    }
}
