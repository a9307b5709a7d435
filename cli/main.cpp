// kelmora-count: counts the lines, code lines and comment lines of C and C++ sources and
// prints the Results report that the desktop program's Go would write for the same files.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/CountOptions.h"
#include "cli/EntryCollector.h"
#include "cli/OutputFile.h"
#include "cli/ParallelCounter.h"
#include "cli/Progress.h"
#include "cli/ReportWriter.h"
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
    "Count the lines, code lines and comment lines of C and C++ sources and print the\n"
    "Results report: one row per file, then the total row.\n"
    "\n"
    "A FILE is one entry. A FOLDER is walked: at each level its matching files sorted by\n"
    "name (without regard to case), then each sub-folder in the same order; hidden names\n"
    "are left out and linked folders are not followed. Paths are written in drive form\n"
    "(/home/ann/a.cpp is c:\\home\\ann\\a.cpp); an operand such as c:\\src\\a.cpp stands as\n"
    "it is. A path already listed is not listed twice (names that differ in case are\n"
    "different files). A name holding a backslash, a CR or an LF cannot stand in a drive\n"
    "path or a report: it is left out and named on standard error.\n"
    "\n"
    "Options:\n"
    "      --filter NAME      which files a folder walk takes: source (*.cpp *.c),\n"
    "                         header (*.hpp *.h), code (both; the default),\n"
    "                         resource (*.rc) or all (*.*)\n"
    "      --files-from FILE  read operands from FILE, one a line ('-': standard input)\n"
    "      --files0-from FILE read operands from FILE, each ended by a NUL byte, as\n"
    "                         find -print0 writes them ('-': standard input)\n"
    "  -j, --jobs N           count on N threads (default: all hardware threads);\n"
    "                         the output is the same for every N\n"
    "      --format FORMAT    report (the default, tab-separated with CR LF line ends),\n"
    "                         json or csv\n"
    "  -o, --output FILE      also write the output to FILE, replacing it only once the\n"
    "                         whole output is written\n"
    "      --project FILE     count again the files that opening the project FILE (.kmr)\n"
    "                         would select, in its order; with -o, write what Save writes\n"
    "      --pdf FILE         also write the report's printed pages to the PDF file FILE\n"
    "      --drive L=FOLDER   let drive letter L stand for FOLDER (c is / by default)\n"
    "      --progress         show progress on standard error when it is a terminal\n"
    "  -h, --help             show this help and exit\n"
    "  -V, --version          show the version and exit\n"
    "\n"
    "Exit status: 0 when every file was counted, 1 when some file could not be opened\n"
    "(its row says \"File Open Failed\"; the report is complete) or a walk left a file out\n"
    "(a folder it cannot read, a path too long, a name that cannot stand in a path; each\n"
    "is named on standard error), 2 for a usage error or a read error (the report stops\n"
    "before the file that failed). -o and --pdf are written only when the run gets that\n"
    "far and standard output took the whole output.\n";

int UsageError(const std::string& message) {
    std::cerr << "kelmora-count: " << message << "\n"
              << "Try 'kelmora-count --help' for more information.\n";
    return kTrouble;
}

int Fail(const std::string& message) {
    std::cerr << "kelmora-count: " << message << "\n";
    return kTrouble;
}

// Reads the operands in `source` ("-": standard input): one a line (a CR before the LF is
// dropped), or with `nulSeparated` each ended by a NUL byte, as find -print0 writes them.
// Empty operands are skipped. A NUL byte in a list of lines is an error: it cannot be told
// apart from a name holding one.
bool ReadOperands(const std::string& source, bool nulSeparated, std::vector<std::string>& operands,
                  std::string& error) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (source != "-") {
        file.open(source, std::ios::binary);
        if (!file) {
            error = "cannot read '" + source + "': " + std::strerror(errno);
            return false;
        }
        in = &file;
    }
    std::string line;
    while (std::getline(*in, line, nulSeparated ? '\0' : '\n')) {
        if (!nulSeparated) {
            if (line.find('\0') != std::string::npos) {
                error = "'" + source +
                        "' holds a NUL byte; for names ended by NUL bytes use --files0-from";
                return false;
            }
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
        }
        if (!line.empty()) {
            operands.push_back(line);
        }
    }
    if (in->bad()) {
        error = "cannot read '" + source + "'";
        return false;
    }
    return true;
}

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

}  // namespace

int main(int argc, char** argv) {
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

    std::vector<std::string> operands = options.operands;
    for (const bool nulSeparated : {false, true}) {
        for (const std::string& source : nulSeparated ? options.files0From : options.filesFrom) {
            std::string error;
            if (!ReadOperands(source, nulSeparated, operands, error)) {
                return Fail(error);
            }
        }
    }
    const bool operandsFromFiles = !options.filesFrom.empty() || !options.files0From.empty();
    if (options.project && !operands.empty()) {
        return UsageError("--project takes no other files or folders");
    }
    if (!options.project && operands.empty() && !operandsFromFiles) {
        return UsageError("no files or folders to count");
    }

    EntryCollector collector(drives, options.filter, WorkingDirectory());
    std::vector<std::string> projectEntries;
    if (options.project) {
        // The selection that opening the project rebuilds, duplicates and all.
        ProjectEntries project = ReadProjectEntries(*options.project);
        if (project.status != ProjectEntries::Status::loaded) {
            return Fail(project.message);
        }
        projectEntries = std::move(project.entries);
    }
    for (const std::string& operand : operands) {
        std::string error;
        if (!collector.AddOperand(operand, error)) {
            return UsageError(error);
        }
    }
    // Every file a walk leaves out, beyond the filter and the hidden names, is named here
    // and makes the exit status 1, as a file that cannot be opened does.
    for (const EntryCollector::LeftOut& left : collector.leftOut()) {
        std::cerr << "kelmora-count: left out '" << EntryCollector::Shown(left.path)
                  << "': " << left.reason << "\n";
    }
    const std::vector<std::string>& entries =
        options.project ? projectEntries : collector.entries();

    OutputFile out;
    // With a project, -o writes the report as Save writes the Results box.
    const bool saveAsProject =
        options.project && options.outputFile && options.format == OutputFormat::Report;
    if (options.outputFile && !saveAsProject) {
        std::string error;
        if (!out.AlsoTo(*options.outputFile, error)) {
            return Fail(error);
        }
    }
    std::unique_ptr<ReportWriter> writer = ReportWriter::Make(options.format, out);
    // The report as the Results box would hold it, for the project file and the PDF pages.
    std::string reportText;
    OutputFile reportCopy(/*toStandardOutput=*/false);
    if (saveAsProject || options.pdfFile) {
        reportCopy.AlsoKeep(&reportText);
        writer = ReportWriter::Tee(std::move(writer),
                                   ReportWriter::Make(OutputFormat::Report, reportCopy));
    }
    int status = collector.leftOut().empty() ? kCounted : kSomeFailed;
    if (entries.empty()) {
        writer->Empty();
    } else {
        writer->Begin();
        FileTally totals;
        std::uint64_t bytes = 0;
        bool cut = false;
        Progress progress(options.progress, entries.size());
        const unsigned jobs =
            options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
        ParallelCounter(entries, drives, jobs)
            .Run([&](std::size_t i, const FileCounter::Outcome& outcome) {
                switch (outcome.status) {
                    case FileCounter::Status::Counted:
                        totals += outcome.tally;
                        writer->FileRow(entries[i], outcome.tally);
                        break;
                    case FileCounter::Status::OpenFailed:
                        writer->FailedRow(entries[i], outcome.error);
                        status = kSomeFailed;
                        break;
                    case FileCounter::Status::ReadFailed: {
                        const CFileException e(CFileException::generic, outcome.error, entries[i]);
                        writer->Cut(entries[i], e.GetErrorMessage());
                        std::cerr << "kelmora-count: " << e.GetErrorMessage() << " ("
                                  << std::strerror(outcome.error) << ")\n";
                        cut = true;
                        return false;
                    }
                }
                bytes += outcome.bytes;
                progress.Update(i + 1, bytes);
                return true;
            });
        if (cut) {
            out.Abandon();
            if (options.outputFile) {
                std::cerr << "kelmora-count: '" << *options.outputFile
                          << "' left as it was: the report is incomplete\n";
            }
            return kTrouble;
        }
        writer->Total(totals);
    }
    std::string error;
    if (!out.Commit(error)) {
        return Fail(error);
    }
    if (saveAsProject) {
        try {
            WriteProjectFile(*options.outputFile, reportText);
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
        if (!WriteReportPdf(*options.pdfFile, reportText, title, &e)) {
            return Fail(CannotWrite(*options.pdfFile, e.m_lOsError));
        }
    }
    return status;
}
