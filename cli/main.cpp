// SPDX-License-Identifier: MIT
// kelmora-count: counts the lines, code lines and comment lines of C and C++ sources and
// prints the Results report that the desktop program's Go would write for the same files.

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/CountOptions.h"
#include "cli/Diff.h"
#include "cli/EntryCollector.h"
#include "cli/OperandLists.h"
#include "cli/OutputFile.h"
#include "cli/ParallelCounter.h"
#include "cli/Progress.h"
#include "cli/ReportWriter.h"
#include "cli/SavedCounts.h"
#include "cli/Summary.h"
#include "document/ProjectFile.h"
#include "engine/DriveMap.h"
#include "platform/files/FileException.h"
#include "printing/ReportPdf.h"
#include "resources/Version.h"

namespace {

constexpr int kCounted = 0;
constexpr int kSomeFailed = 1;
constexpr int kTrouble = 2;

const char kHelp[] =
    "Usage: kelmora-count [OPTION]... [FILE|FOLDER]...\n"
    "  or:  kelmora-count [OPTION]... --project FILE.kmr\n"
    "  or:  kelmora-count [OPTION]... --diff OLD NEW\n"
    "  or:  kelmora-count [OPTION]... --sum A.json B.json...\n"
    "Count the lines, code lines and comment lines of C and C++ sources and print the\n"
    "Results report: one row per file, then the total row.\n"
    "\n"
    "A FILE is one entry; '-' is standard input, counted as one file named '-'. A FOLDER\n"
    "is walked: at each level its matching files sorted by name (without regard to case),\n"
    "then each sub-folder in the same order; hidden names are left out and linked folders\n"
    "are not followed. With no FILE or FOLDER, the current folder is walked. Paths are\n"
    "written in drive form (/home/ann/a.cpp is c:\\home\\ann\\a.cpp); an operand such as\n"
    "c:\\src\\a.cpp stands as it is. A path already listed is not listed twice (names that\n"
    "differ in case are different files). A name holding a backslash, a CR or an LF cannot\n"
    "stand in a drive path or a report: it is left out and named on standard error.\n"
    "\n"
    "Walks:\n"
    "      --filter NAME      which files a folder walk takes: source (*.cpp *.c),\n"
    "                         header (*.hpp *.h), code (both; the default),\n"
    "                         resource (*.rc), all (*.*; binary files left out) or\n"
    "                         cxx (every common C and C++ extension)\n"
    "      --ext LIST         the filter also takes these extensions (cc,hh,inl)\n"
    "      --exclude GLOB     leave out files and folders that GLOB matches, written as\n"
    "                         in .gitignore: a name, or with a slash the path below the\n"
    "                         walked folder; a trailing slash for folders only; ** spans\n"
    "                         folders (--exclude 'logs/', --exclude 'src/**/*.gen.c')\n"
    "      --no-ignore        do not honour .gitignore, .ignore and .git/info/exclude,\n"
    "                         which walks otherwise follow as git does\n"
    "      --binary           with --filter all, count binary files too\n"
    "      --files-from FILE  read operands from FILE, one a line ('-': standard input)\n"
    "      --files0-from FILE read operands from FILE, each ended by a NUL byte, as\n"
    "                         find -print0 writes them ('-': standard input); a name\n"
    "                         from a list that cannot stand is left out and named\n"
    "\n"
    "Output:\n"
    "      --format FORMAT    report (the default, tab-separated with CR LF line ends),\n"
    "                         json, csv or tsv (LF line ends, native paths)\n"
    "      --columns all      the report shows blank and both (code and comment) too\n"
    "      --by dir|ext       totals per folder or per extension instead of files\n"
    "      --sort KEY         rows by lines, code, comment or blank (most first), or name\n"
    "      --top N            only the first N rows (the total stays the whole run's)\n"
    "  -o, --output FILE      also write the output to FILE, replacing it only once the\n"
    "                         whole output is written\n"
    "      --project FILE     count again the files that opening the project FILE (.kmr)\n"
    "                         would select, in its order; with -o, write what Save writes\n"
    "                         (the project file, whatever --format says)\n"
    "      --pdf FILE         also write the report's printed pages to the PDF file FILE\n"
    "      --diff OLD NEW     compare two counts, each a project, a JSON output or a\n"
    "                         folder counted now: per-file deltas and the total delta\n"
    "      --sum FILE...      merge JSON outputs counted apart into one output\n"
    "\n"
    "Other:\n"
    "  -j, --jobs N           count on N threads (default: all hardware threads);\n"
    "                         the output is the same for every N\n"
    "      --drive L=FOLDER   let drive letter L stand for FOLDER (c is / by default)\n"
    "      --progress         show progress on standard error when it is a terminal\n"
    "  -h, --help             show this help and exit\n"
    "  -V, --version          show the version and exit\n"
    "Short options bundle (-hV, -j4); long ones take --name=value and any unambiguous\n"
    "beginning of their name.\n"
    "\n"
    "Exit status: 0 when every file was counted, 1 when some file could not be opened\n"
    "(its row says \"File Open Failed\" and standard error says why; the report is\n"
    "complete) or a walk left a file out (a folder it cannot read, a path too long, a name\n"
    "that cannot stand in a path, a FIFO, a device or a link that leads nowhere under a\n"
    "name the filter takes; each is named on standard error), 2 for a usage error or\n"
    "a read error (the report stops before the file that failed). -o and --pdf are written\n"
    "only when the run gets that far and standard output took the whole output. With\n"
    "--diff: 0 when OLD and NEW do not differ, 1 when they do, 2 for trouble (a side that\n"
    "cannot be read, or a file on a side that could not be counted, named on standard\n"
    "error and neither added nor removed).\n";

int UsageError(const std::string& message) {
    std::cerr << "kelmora-count: " << message << "\n"
              << "Try 'kelmora-count --help' for more information.\n";
    return kTrouble;
}

int Fail(const std::string& message) {
    std::cerr << "kelmora-count: " << message << "\n";
    return kTrouble;
}

// The lists of files are read this many operands at a time.
constexpr std::size_t kListBatch = 4096;

std::string WorkingDirectory() {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) {
            return "/";
        }
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// The Linux path of an entry, or nothing when its drive stands for no folder.
std::optional<std::string> NativePath(const DriveMap& drives, const std::string& entry) {
    if (entry == "-") {
        return entry;
    }
    return drives.ToLinuxPath(entry);
}

// The settings that say how rows are written, shared by a count, a sum and a diff.
struct Output {
    OutputFile out;
    std::unique_ptr<ReportWriter> writer;
    // The report as the Results box would hold it, for the project file and the PDF pages.
    std::string reportText;
    OutputFile reportCopy{/*toStandardOutput=*/false};
    std::unique_ptr<ReportWriter> copyWriter;
};

struct RunResult {
    int status = kCounted;
    bool cut = false;
};

// The number of threads that count.
unsigned Jobs(const CountOptions& options) {
    return options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
}

// Counts the entries that `produce` hands out (as a walk finds them, or from a list) and
// writes their rows through `summary` (and `copy`, when there is one).
RunResult CountAndWrite(const ParallelCounter::Produce& produce, const DriveMap& drives,
                        const CountOptions& options, Summary& summary, ReportWriter* copy,
                        bool wantNative) {
    RunResult result;
    bool begun = false;
    const auto begin = [&] {
        begun = true;
        summary.Begin();
        if (copy != nullptr) {
            copy->Begin(GroupBy::None);
        }
    };
    FileTally totals;
    std::int64_t files = 0;
    std::uint64_t bytes = 0;
    std::size_t binaries = 0;
    Progress progress(options.progress);
    ParallelCounter(drives, Jobs(options))
        .Run(produce,
             [&](std::size_t i, const CountEntry& item, const FileCounter::Outcome& outcome) {
                 const std::string& entry = item.entry;
                 if (outcome.status == FileCounter::Status::Binary) {
                     // Left out as the filter leaves files out: a walk that finds nothing
                     // else is an empty selection.
                     ++binaries;
                     bytes += outcome.bytes;
                     progress.Update(i + 1, bytes);
                     return true;
                 }
                 if (!begun) {
                     begin();
                 }
                 std::optional<std::string> native;
                 if (wantNative || outcome.status == FileCounter::Status::OpenFailed) {
                     native = item.native.empty() ? NativePath(drives, entry) : item.native;
                 }
                 OutputRow row{entry, native ? &*native : nullptr, true, outcome.tally, {}};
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
                         std::cerr << "kelmora-count: " << (native ? *native : entry) << ": "
                                   << row.reason << "\n";
                         result.status = kSomeFailed;
                         break;
                     case FileCounter::Status::Binary:
                         break;  // taken above
                     case FileCounter::Status::ReadFailed: {
                         const CFileException e(CFileException::generic, outcome.error, entry);
                         summary.Cut(entry, e.GetErrorMessage(), totals, files);
                         if (copy != nullptr) {
                             copy->Cut(entry, e.GetErrorMessage(), totals, files);
                         }
                         std::cerr << "kelmora-count: " << e.GetErrorMessage() << " ("
                                   << std::strerror(outcome.error) << ")\n";
                         result.cut = true;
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
        std::cerr << "kelmora-count: " << binaries << (binaries == 1 ? " file" : " files")
                  << " left out as binary (--binary counts them)\n";
    }
    if (!begun) {
        summary.Empty();
        if (copy != nullptr) {
            copy->Empty(GroupBy::None);
        }
        return result;
    }
    if (!result.cut) {
        summary.Finish(totals, files);
        if (copy != nullptr) {
            copy->Total(totals, files);
        }
    }
    return result;
}

// Gives a collector the walk rules of the command line.
void SetWalkRules(EntryCollector& collector, const CountOptions& options) {
    collector.SetWalkRules({options.extensions, options.excludes, options.ignoreRules});
}

// Whether a count leaves out the binary files that walks find: with --filter all.
bool ProbeWalked(const CountOptions& options) {
    return options.filter == kFilterAll && !options.binary;
}

// One side of --diff: a folder counted now, or the counts a JSON output or a project holds.
bool LoadSide(const std::string& operand, const CountOptions& options, const DriveMap& drives,
              const std::string& cwd, SavedCounts& side) {
    const std::string absolute = EntryCollector::MakeAbsolute(operand, cwd);
    struct stat st {};
    if (::stat(absolute.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::string error;
        if (!ReadSavedCounts(operand, side, /*allowProject=*/true, error)) {
            std::cerr << "kelmora-count: " << error << "\n";
            return false;
        }
        // A folder counted now names its failures as it counts; a saved side's are named
        // here.
        for (const SavedRow& row : side.rows) {
            if (!row.counted) {
                std::cerr << "kelmora-count: " << operand << ": "
                          << (row.nativePath ? *row.nativePath : row.path) << ": "
                          << (row.reason.empty() ? "File Open Failed" : row.reason) << "\n";
            }
        }
        return true;
    }
    EntryCollector collector(drives, options.filter, cwd);
    SetWalkRules(collector, options);
    std::string error;
    if (!collector.AddOperand(operand, error)) {
        std::cerr << "kelmora-count: " << error << "\n";
        return false;
    }
    const std::optional<std::string> root = drives.ToDriveForm(absolute);
    side.root = root ? *root : std::string();
    if (!side.root.empty() && side.root.back() != '\\') {
        side.root += '\\';
    }
    SavedCountsWriter keep(side);
    Summary rows(keep, GroupBy::None, SortKey::None, std::nullopt);
    const bool probe = ProbeWalked(options);
    const RunResult run = CountAndWrite(
        [&](const ParallelCounter::Emit& emit) {
            for (const CountEntry& entry : collector.entries()) {
                if (!emit(entry, probe && entry.walked)) {
                    return;
                }
            }
        },
        drives, options, rows, nullptr, true);
    // What the walk left out is named, and stands in the comparison as a file that could
    // not be counted: neither added nor removed.
    for (const EntryCollector::LeftOut& left : collector.leftOut()) {
        std::cerr << "kelmora-count: left out '" << EntryCollector::Shown(left.path)
                  << "': " << left.reason << "\n";
        SavedRow row;
        row.path = drives.ToDriveForm(left.path).value_or(left.path);
        row.counted = false;
        row.reason = left.reason;
        side.rows.push_back(std::move(row));
    }
    return !run.cut;
}

// --diff OLD NEW: 0 when they do not differ, 1 when they do, 2 when a side cannot be had.
int RunDiff(const CountOptions& options, const DriveMap& drives, const std::string& cwd,
            OutputFile& out) {
    SavedCounts before, after;
    if (!LoadSide(options.operands[0], options, drives, cwd, before) ||
        !LoadSide(options.operands[1], options, drives, cwd, after)) {
        return kTrouble;
    }
    const DiffResult diff = CompareCounts(before, after);
    WriteDiff(diff, options, out);
    // A file that could not be counted on a side (named on standard error) leaves the
    // comparison incomplete: trouble, as diff says of a file it cannot read.
    const auto failed = [](const SavedCounts& side) {
        return std::any_of(side.rows.begin(), side.rows.end(),
                           [](const SavedRow& row) { return !row.counted; });
    };
    if (failed(before) || failed(after)) {
        return kTrouble;
    }
    return diff.rows.empty() ? kCounted : kSomeFailed;
}

int CountMain(int argc, char** argv) {
#ifdef _WIN32
    // The C run time opens the standard streams in text mode, which would write each LF as
    // CR LF (a report's CR LF as CR CR LF) and stop reading at a Ctrl-Z: the bytes go
    // through as they are, the same as on Linux.
    for (const int fd : {0, 1, 2}) {
        ::_setmode(fd, _O_BINARY);
    }
#endif
    std::ios::sync_with_stdio(false);
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        return UsageError(parsed.error);
    }
    const CountOptions& options = parsed.options;
    if (options.help || options.version) {
        // Into a full disk or a closed pipe this fails like any other output.
        if (!WriteAll(STDOUT_FILENO, options.help ? std::string_view(kHelp)
                                                  : "kelmora-count " KELMORA_VERSION "\n")) {
            return Fail(std::string("cannot write to standard output: ") + std::strerror(errno));
        }
        return kCounted;
    }
    DriveMap& drives = DriveMap::Process();
    for (const auto& [letter, folder] : options.drives) {
        drives.Map(letter, EntryCollector::MakeAbsolute(folder, "/"));
    }
    if (options.mode != Mode::Count) {
        const char* const name = options.mode == Mode::Diff ? "--diff" : "--sum";
        if (options.project || !options.filesFrom.empty() || options.pdfFile) {
            return UsageError(std::string(name) + " takes no --project, --files-from or --pdf");
        }
        if (options.mode == Mode::Diff && options.operands.size() != 2) {
            return UsageError("--diff compares two things: OLD and NEW");
        }
        if (options.mode == Mode::Diff && options.by != GroupBy::None) {
            return UsageError("--diff gives no summaries (--by)");
        }
        if (options.mode == Mode::Sum && options.operands.empty()) {
            return UsageError("--sum needs the JSON outputs to merge");
        }
    }

    std::vector<std::string> operands = options.operands;
    // The lists are read as the count goes on; the first batch is read now, so that a list
    // that cannot be read or holds a NUL byte at its start stops the run before it writes.
    OperandLists lists;
    std::vector<std::string> listed;
    bool moreListed = false;
    {
        std::vector<OperandLists::Source> sources;
        for (const bool nulSeparated : {false, true}) {
            for (const std::string& source :
                 nulSeparated ? options.files0From : options.filesFrom) {
                sources.push_back({source, nulSeparated});
            }
        }
        std::string error;
        if (!lists.Open(sources, error)) {
            return Fail(error);
        }
        moreListed = lists.Next(listed, kListBatch);
        if (!lists.error().empty()) {
            return Fail(lists.error());
        }
    }
    const bool operandsFromFiles = !options.filesFrom.empty() || !options.files0From.empty();
    const bool stdinOperand = options.mode == Mode::Count &&
                              std::find(operands.begin(), operands.end(), "-") != operands.end();
    if (stdinOperand && lists.ReadsStandardInput()) {
        return UsageError("standard input cannot be both a list of files and the file -");
    }
    if (options.project && (!operands.empty() || !listed.empty())) {
        return UsageError("--project takes no other files or folders");
    }
    if (!options.project && operands.empty() && !operandsFromFiles) {
        operands.push_back(".");  // no operand: the current folder
    }

    Output output;
    // With a project, -o writes what Save writes (the report as the Results box holds it),
    // whatever the format of standard output.
    const bool saveAsProject = options.project && options.outputFile;
    if (options.outputFile && !saveAsProject) {
        std::string error;
        if (!output.out.AlsoTo(*options.outputFile, error)) {
            return Fail(error);
        }
    }
    output.writer = ReportWriter::Make(options.format, output.out, options.allColumns);
    if (saveAsProject || options.pdfFile) {
        output.reportCopy.AlsoKeep(&output.reportText);
        output.copyWriter = ReportWriter::Make(OutputFormat::Report, output.reportCopy);
    }
    Summary summary(*output.writer, options.by, options.sort, options.top);
    const bool wantNative = output.writer->WantsNativePath();

    int status = kCounted;
    if (options.mode == Mode::Diff) {
        status = RunDiff(options, drives, WorkingDirectory(), output.out);
        if (status == kTrouble) {
            output.out.Abandon();
            return status;
        }
    } else if (options.mode == Mode::Sum) {
        SavedCounts merged;
        for (const std::string& file : operands) {
            std::string error;
            if (!ReadSavedCounts(file, merged, /*allowProject=*/false, error)) {
                return Fail(error);
            }
        }
        status = WriteSaved(merged, summary, output.copyWriter.get());
    } else {
        EntryCollector collector(drives, options.filter, WorkingDirectory());
        SetWalkRules(collector, options);
        std::vector<std::string> projectEntries;
        if (options.project) {
            // The selection that opening the project rebuilds, duplicates and all.
            ProjectEntries project = ReadProjectEntries(*options.project);
            if (project.status != ProjectEntries::Status::loaded) {
                return Fail(project.message);
            }
            projectEntries = std::move(project.entries);
        }
        // Every operand is checked before anything is counted: one on the command line that
        // cannot stand is a usage error, with nothing written; a name from a list of files
        // is left out and named, as a walk leaves out such a name.
        for (const std::string& operand : operands) {
            std::string error;
            if (operand != "-" && !collector.CheckOperand(operand, error)) {
                return UsageError(error);
            }
        }
        std::vector<std::string> listLeftOut;
        const auto keepListed = [&](std::vector<std::string>& batch) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < batch.size(); ++i) {
                std::string error;
                if (batch[i] == "-" && lists.ReadsStandardInput()) {
                    listLeftOut.push_back("left out '-': standard input is a list of files");
                    continue;
                }
                if (batch[i] != "-" && !collector.CheckOperand(batch[i], error)) {
                    listLeftOut.push_back("left out " + error);
                    continue;
                }
                if (kept != i) {
                    batch[kept] = std::move(batch[i]);
                }
                ++kept;
            }
            batch.resize(kept);
        };
        keepListed(listed);
        // The walk hands its entries on as it finds them: counting starts at once and the
        // entries are not kept.
        const bool probe = ProbeWalked(options);
        const auto produce = [&](const ParallelCounter::Emit& emit) {
            if (options.project) {
                CountEntry item;
                for (const std::string& entry : projectEntries) {
                    item.entry = entry;
                    if (!emit(item, false)) {
                        return;
                    }
                }
                return;
            }
            collector.HandTo([&emit, probe](const CountEntry& entry) {
                return emit(entry, probe && entry.walked);
            });
            if (Jobs(options) > 1) {
                collector.ReadAhead(8);
            }
            // The entries of the lists are all remembered: a list may name a file again
            // anywhere, and only what is distinct is kept.
            collector.AddOperands(operands, operandsFromFiles);  // checked above
            for (;;) {
                collector.AddOperands(listed, true);
                if (!moreListed || collector.stopped()) {
                    break;
                }
                // The list may make us wait: what is found so far is counted meanwhile.
                if (!emit(CountEntry{}, false)) {
                    break;
                }
                moreListed = lists.Next(listed, kListBatch);
                keepListed(listed);
            }
        };
        const RunResult run =
            CountAndWrite(produce, drives, options, summary, output.copyWriter.get(), wantNative);
        // Every file a walk leaves out, beyond the filter, the hidden names and the ignore
        // rules, is named here and makes the exit status 1, as a file that cannot be opened
        // does.
        for (const std::string& left : listLeftOut) {
            std::cerr << "kelmora-count: " << left << "\n";
        }
        for (const EntryCollector::LeftOut& left : collector.leftOut()) {
            std::cerr << "kelmora-count: left out '" << EntryCollector::Shown(left.path)
                      << "': " << left.reason << "\n";
        }
        if (!lists.error().empty()) {
            // A list that fails on the way leaves the report incomplete.
            std::cerr << "kelmora-count: " << lists.error() << "\n";
            output.out.Abandon();
            return kTrouble;
        }
        if (run.cut) {
            output.out.Abandon();
            if (options.outputFile) {
                std::cerr << "kelmora-count: '" << *options.outputFile
                          << "' left as it was: the report is incomplete\n";
            }
            return kTrouble;
        }
        status = collector.leftOut().empty() && listLeftOut.empty() ? run.status : kSomeFailed;
    }
    std::string error;
    if (!output.out.Commit(error)) {
        return Fail(error);
    }
    if (saveAsProject) {
        try {
            WriteProjectFile(*options.outputFile, output.reportText);
        } catch (const CFileException& e) {
            return Fail(CannotWrite(*options.outputFile, e.m_lOsError));
        }
    }
    if (options.pdfFile) {
        // The page header carries the project's name, as the document's title would.
        const std::string title = options.project
                                      ? std::filesystem::path(*options.project).filename().string()
                                      : std::string(kUntitledProjectTitle);
        CFileException e;
        if (!WriteReportPdf(*options.pdfFile, output.reportText, title, &e)) {
            return Fail(CannotWrite(*options.pdfFile, e.m_lOsError));
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // What the system refuses the run as a whole (memory, a thread it must have) ends it as
    // trouble, with the files it would write left as they were.
    try {
        return CountMain(argc, argv);
    } catch (const std::bad_alloc&) {
        return Fail(std::strerror(ENOMEM));
    } catch (const std::system_error& e) {
        return Fail(e.code().message());
    }
}
