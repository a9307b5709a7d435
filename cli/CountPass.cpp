// SPDX-License-Identifier: MIT
#include "CountPass.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "cli/Diagnostics.h"
#include "cli/Progress.h"
#include "engine/LanguageTable.h"
#include "platform/files/FileException.h"

namespace {

// How many files of no known language the message names.
constexpr std::size_t kNamed = 10;

// The Linux path of an entry, or nothing when its drive stands for no folder.
std::optional<std::string> NativePath(const DriveMap& drives, const std::string& entry) {
    // "-" is the operand for standard input, not a path with a drive, so it skips the drive map
    // and stands as its own native form.
    if (entry == "-") {
        return entry;
    }
    return drives.ToLinuxPath(entry);
}

}  // namespace

// An explicit job count wins; 0 means one job per hardware thread. The standard lets
// hardware_concurrency() return 0 when it cannot tell, so the result is held to at least 1.
// CountRun reads ahead in the walk when this is above 1.
unsigned CountPass::Jobs(const CountOptions& options) {
    return options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
}

// Turns the options into the counter's settings. Without --lang, `chosen` stays empty; with it,
// `chosen` has one flag per row of the language table, indexed by the table's id.
FileCounter::Syntax CountPass::Syntax(const CountOptions& options) {
    FileCounter::Syntax syntax;
    syntax.byLanguage = options.syntax == ::Syntax::Language;
    if (!options.languages.empty()) {
        const LanguageTable& table = LanguageTable::Get();
        syntax.chosen.assign(table.size(), false);
        for (const std::string& name : options.languages) {
            const int id = table.Find(name);
            // Find gives a negative id for a name the table lacks; such a name sets no flag, and
            // the check keeps it from becoming a huge index.
            if (id >= 0) {
                syntax.chosen[static_cast<std::size_t>(id)] = true;
            }
        }
    }
    return syntax;
}

// This is half of the decision: CountRun also requires that the entry was walked, so a binary file
// named as an operand, or listed in a project, is not probed.
bool CountPass::ProbeWalked(const CountOptions& options) {
    return options.filter == kFilterAll && !options.binary;
}

// Each outcome either leaves its file out, adds a row, or cuts the run. Messages about left-out
// files are gathered and said once at the end, while open and read failures are named as they
// occur.
CountPass::Result CountPass::Run(const ParallelCounter::Produce& produce, Summary& summary,
                                 ReportWriter* copy, bool wantNative) const {
    Result result;
    bool begun = false;
    // Opening the output waits for the first outcome that is not left out, because a run without
    // one must end in Empty() instead of a begun report.
    const auto begin = [&] {
        begun = true;
        summary.Begin();
        if (copy != nullptr) {
            copy->Begin(GroupBy::None);
        }
    };
    // Totals and `files` cover counted files alone: a file that fails to open has a row but adds
    // to neither.
    FileTally totals;
    std::int64_t files = 0;
    std::uint64_t bytes = 0;
    std::size_t binaries = 0;
    std::size_t notChosen = 0;
    std::vector<std::string> noLanguage;  // the first few, to name them
    std::size_t noLanguages = 0;
    const LanguageTable& languages = LanguageTable::Get();
    Progress progress(m_options.progress);
    ParallelCounter(m_drives, Jobs(m_options), Syntax(m_options))
        .Run(produce, [&](std::size_t i, const CountEntry& item,
                          const FileCounter::Outcome& outcome) {
            const std::string& entry = item.entry;
            if (outcome.status == FileCounter::Status::Binary ||
                outcome.status == FileCounter::Status::NoLanguage ||
                outcome.status == FileCounter::Status::NotChosen) {
                // Left out as the filter leaves files out: a walk that finds nothing
                // else is an empty selection.
                if (outcome.status == FileCounter::Status::Binary) {
                    ++binaries;
                } else if (outcome.status == FileCounter::Status::NotChosen) {
                    // The count goes on past kNamed while the list of names stops there, so memory
                    // stays bounded however many files are left out.
                    ++notChosen;
                } else if (++noLanguages <= kNamed) {
                    const std::optional<std::string> native = NativePath(m_drives, entry);
                    noLanguage.push_back(native ? *native : entry);
                }
                // Left-out files still move the progress on, both by index and by the bytes their
                // outcome reports.
                bytes += outcome.bytes;
                progress.Update(i + 1, bytes);
                return true;
            }
            if (!begun) {
                begin();
            }
            std::optional<std::string> native;
            // The native path is worked out just when the output wants it or a message needs it; a
            // path the entry already carries is preferred.
            if (wantNative || outcome.status == FileCounter::Status::OpenFailed) {
                native = item.native.empty() ? NativePath(m_drives, entry) : item.native;
            }
            // The row borrows: it points into `native` here and, below, into `outcome.parts`, so
            // it must be used before this callback returns.
            OutputRow row{entry, native ? &*native : nullptr, true, outcome.tally, {}};
            if (m_options.syntax == Syntax::Language && outcome.language >= 0) {
                row.language = languages.row(outcome.language).name;
                row.parts = &outcome.parts;
            }
            switch (outcome.status) {
                case FileCounter::Status::Counted:
                    totals += outcome.tally;
                    ++files;
                    break;
                case FileCounter::Status::OpenFailed:
                    row.counted = false;
                    // The opener refuses what is not a regular file (a FIFO, a
                    // device) with ENXIO.
                    row.reason = outcome.error == ENXIO ? "not a regular file"
                                                        : std::strerror(outcome.error);
#ifdef ESTALE
                    // Its folder's path no longer leads to the folder the walk read.
                    if (outcome.error == ESTALE) {
                        row.reason = "its folder was replaced";
                    }
#endif
                    Diagnostics::Say((native ? *native : entry) + ": " + std::string(row.reason));
                    // The break leads on to the writers below, so the failed file still appears in
                    // the output, marked as not counted and with its reason.
                    result.someFailed = true;
                    break;
                case FileCounter::Status::Binary:
                case FileCounter::Status::NoLanguage:
                case FileCounter::Status::NotChosen:
                    break;  // taken above
                case FileCounter::Status::ReadFailed: {
                    const CFileException e(CFileException::generic, outcome.error, entry);
                    // The totals passed on are those of the files before this one. Begin() has
                    // already run by now, even if this is the first file, so Cut() always follows
                    // it.
                    summary.Cut(entry, e.GetErrorMessage(), totals, files);
                    if (copy != nullptr) {
                        copy->Cut(entry, e.GetErrorMessage(), totals, files);
                    }
                    Diagnostics::Say(e.GetErrorMessage() + " (" + std::strerror(outcome.error) +
                                     ")");
                    result.cut = true;
                    // Returning false ends the run, and the file that failed gets no ordinary row.
                    return false;
                }
            }
            summary.Add(row);
            if (copy != nullptr) {
                copy->Row(row);
            }
            bytes += outcome.bytes;
            progress.Update(i + 1, bytes);
            return true;
        });
    if (binaries != 0) {
        Diagnostics::Say(std::to_string(binaries) + (binaries == 1 ? " file" : " files") +
                         " left out as binary (--binary counts them)");
    }
    if (noLanguages != 0) {
        std::string names;
        for (const std::string& name : noLanguage) {
            names += (names.empty() ? "" : ", ") + name;
        }
        // With 12 such files, 10 are named and the message ends in "and 2 more".
        if (noLanguages > noLanguage.size()) {
            names += " and " + std::to_string(noLanguages - noLanguage.size()) + " more";
        }
        Diagnostics::Say(std::to_string(noLanguages) + (noLanguages == 1 ? " file" : " files") +
                         " of no known language left out: " + names);
    }
    if (notChosen != 0) {
        Diagnostics::Say(std::to_string(notChosen) + (notChosen == 1 ? " file" : " files") +
                         " of other languages left out (--lang)");
    }
    // Reached with no entries at all, or when every file was left out. A cut run cannot come here,
    // as it has begun.
    if (!begun) {
        summary.Empty();
        if (copy != nullptr) {
            copy->Empty(GroupBy::None);
        }
        return result;
    }
    // Cut() has already closed a cut run with its partial totals, so a total row here would pass
    // them off as complete.
    if (!result.cut) {
        summary.Finish(totals, files);
        if (copy != nullptr) {
            copy->Total(totals, files);
        }
    }
    return result;
}
