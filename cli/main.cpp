// SPDX-License-Identifier: MIT
// kelmora-count: counts the lines, code lines and comment lines of C and C++ sources and
// prints the Results report that the desktop program's Go would write for the same files.

#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/CountOptions.h"
#include "cli/Diagnostics.h"
#include "cli/EntryCollector.h"
#include "cli/OperandSources.h"
#include "cli/OutputFile.h"
#include "cli/RunMode.h"
#include "cli/RunOutput.h"
#include "engine/DriveMap.h"
#include "engine/LanguageTable.h"
#include "resources/Version.h"

namespace {

// Runs one command from its arguments to its exit status. CountMain answers the help, version and
// language list requests at once; otherwise it maps drives, lets the chosen RunMode check the
// options, gathers operands, sets up the output and passes all of it to the mode in a RunContext.
// Errors on the way are reported by UsageError or Fail, which both yield kTrouble, and main turns
// memory and system exceptions into the same status. This text is written as it stands, so a
// change to an option, a default or an exit status has to be made here as well.
const char kHelp[] =
    "Usage: kelmora-count [OPTION]... [FILE|FOLDER]...\n"
    "  or:  kelmora-count [OPTION]... --project FILE.kmr\n"
    "  or:  kelmora-count [OPTION]... --diff OLD NEW\n"
    "  or:  kelmora-count [OPTION]... --sum A.json B.json...\n"
    "  or:  kelmora-count [OPTION]... --rev REV [FILE|FOLDER]...\n"
    "  or:  kelmora-count [OPTION]... --history [RANGE] [FOLDER]\n"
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
    "      --ext LIST         the filter also takes these extensions (cc,hh,inl; *.cc\n"
    "                         and .cc say cc; an extension follows a name's last dot)\n"
    "      --exclude GLOB     leave out files and folders that GLOB matches, written as\n"
    "                         in .gitignore: a name, or with a slash the path below the\n"
    "                         walked folder; a trailing slash for folders only; ** spans\n"
    "                         folders (--exclude 'logs/', --exclude 'src/**/*.gen.c');\n"
    "                         ./src/x.c and an absolute path inside the walked folder\n"
    "                         stand for that path below it\n"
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
    "                         json (LF line ends, drive-form paths and native_path),\n"
    "                         csv (CR LF line ends, drive-form paths, native_path last),\n"
    "                         tsv (LF line ends, native paths), html (a page with a\n"
    "                         treemap by folder and sortable tables) or svg (the\n"
    "                         treemap alone; with --history, a chart over time;\n"
    "                         with --diff, the files coloured by their change);\n"
    "                         html and svg take no --by\n"
    "      --columns all      the report shows blank and both (code and comment) too\n"
    "      --by dir|ext|lang  totals per folder, per extension or (with --syntax\n"
    "                         language) per language instead of files\n"
    "      --sort KEY         rows by lines, code, comment or blank (most first), or name\n"
    "      --top N            only the first N rows (the total stays the whole run's)\n"
    "  -o, --output FILE      also write the output to FILE, replacing it only once the\n"
    "                         whole output is written\n"
    "      --project FILE     count again the files that opening the project FILE (.kmr)\n"
    "                         would select, in its order; with -o, write what Save writes\n"
    "                         (the project file, whatever --format says)\n"
    "      --pdf FILE         also write the report's printed pages to the PDF file FILE\n"
    "      --diff OLD NEW     compare two counts, each a project, a JSON output, a\n"
    "                         folder counted now or a git revision (a side that names\n"
    "                         no file or folder): per-file deltas and the total delta;\n"
    "                         where both sides are folders or revisions, also the lines\n"
    "                         added and removed as git diff --numstat counts them, and\n"
    "                         an edit that keeps the counts shows as changed\n"
    "      --sum FILE...      merge JSON outputs counted apart into one output\n"
    "\n"
    "Syntax:\n"
    "      --syntax NAME      kelmora (the default: the three tokens //, /* and */ as\n"
    "                         the desktop program reads them) or language (each file\n"
    "                         by its language's rules: comments and their nesting,\n"
    "                         strings, raw strings, here-documents; a doc string counts\n"
    "                         as comment), the language found from the file's name, or\n"
    "                         its #! line; JSON, CSV and TSV rows then carry it\n"
    "      --lang LIST        with --syntax language, count only these languages\n"
    "                         (C,C++,Python; files of others are left out)\n"
    "      --list-languages   list the languages with their extensions, file names and\n"
    "                         interpreters, and exit\n"
    "\n"
    "Repositories (git; not in the Windows build):\n"
    "      --rev REV          count the files as they are in the revision REV of the\n"
    "                         repository that holds them, straight from its store (no\n"
    "                         checkout); paths are those of a checkout in the working\n"
    "                         folder (in a bare repository, below the repository)\n"
    "      --history[=RANGE]  one row per commit, oldest first: id, committer date (UTC),\n"
    "                         files, lines, code, comment, blank, both; RANGE is REV (its\n"
    "                         history, HEAD's by default) or A..B, or the first operand\n"
    "                         when that names no file or folder\n"
    "      --all-parents      every commit of the range, not only the first-parent line\n"
    "      --every N          with --history, every Nth commit back from the newest\n"
    "      --since DATE       with --history, the commits from DATE on (2024-01-31,\n"
    "                         2024-01-31T12:00:00Z)\n"
    "\n"
    "Other:\n"
    "  -j, --jobs N           count on N threads (default: all hardware threads);\n"
    "                         the output is the same for every N\n"
    "      --drive L=FOLDER   let drive letter L stand for FOLDER (c is / by default)\n"
    "      --progress         show progress on standard error when it is a terminal\n"
    "  -h, --help             show this help and exit (what follows it is not read)\n"
    "  -V, --version          show the version and licence and exit (likewise)\n"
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

// The pieces are joined when compiled, so KELMORA_VERSION has to be a string literal, not a
// variable.
const char kVersion[] =
    "kelmora-count " KELMORA_VERSION
    "\n"
    "Copyright (c) 2026 The Kelmora developers\n"
    "License MIT <https://opensource.org/license/mit>: you are free to change and\n"
    "redistribute it. There is NO WARRANTY, to the extent permitted by law.\n";

// --list-languages: a line a language, its name, then tab-separated its extensions, file
// names and interpreters.
std::string LanguageList() {
    // One header line and then one line per row of the table, in the table's own order. An empty
    // list leaves its column empty but keeps the tabs, so each line has four columns.
    const LanguageTable& table = LanguageTable::Get();
    std::string text = "Language\tExtensions\tFile names\tInterpreters\n";
    // Splits a list at its spaces and puts the prefix before each word: "cc hh" with "." becomes
    // ".cc .hh". File names and interpreters are passed with an empty prefix and come out as they
    // are.
    const auto field = [](std::string_view words, std::string_view prefix) {
        std::string out;
        std::size_t i = 0;
        while (i < words.size()) {
            // For the last word find returns npos, and the minimum brings that back to the end of
            // the list.
            const std::size_t end = std::min(words.find(' ', i), words.size());
            // Two spaces in a row give an empty word, which is skipped, so that no lone prefix is
            // written.
            if (end > i) {
                if (!out.empty()) {
                    out.push_back(' ');
                }
                out.append(prefix);
                out.append(words.substr(i, end - i));
            }
            // Steps over the space; after the last word this goes past the end and stops the loop.
            i = end + 1;
        }
        return out;
    };
    for (std::size_t id = 0; id < table.size(); ++id) {
        const Language& row = table.row(static_cast<int>(id));
        text += std::string(row.name) + "\t" + field(row.extensions, ".") + "\t" +
                field(row.fileNames, "") + "\t" + field(row.interpreters, "") + "\n";
    }
    return text;
}

// For mistakes in the command line itself. It returns the status so that a caller can report and
// leave in one statement.
int UsageError(const std::string& message) {
    Diagnostics::Usage(message);
    return kTrouble;
}

// For trouble met while running, such as output that cannot be written. The status is the same as
// for a usage error; only the way the message is reported differs.
int Fail(const std::string& message) {
    Diagnostics::Say(message);
    return kTrouble;
}

// The length of the path is not known beforehand, so the buffer doubles, from 4096 to 8192 and on,
// for as long as getcwd says it is too small. On any other failure, such as a working folder that
// has been removed, the root stands in and the run goes on.
std::string WorkingDirectory() {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        // ERANGE is the one error that a larger buffer cures; repeating the call for another would
        // loop without end.
        if (errno != ERANGE) {
            return "/";
        }
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// The four steps of a run: the options are checked, the operands gathered and the output
// set up before anything is counted, so that a usage error writes nothing; then one mode
// runs, and its output is committed.
int CountMain(int argc, char** argv) {
#ifdef _WIN32
    // The C run time opens the standard streams in text mode, which would write each LF as
    // CR LF (a report's CR LF as CR CR LF) and stop reading at a Ctrl-Z: the bytes go
    // through as they are, the same as on Linux.
    for (const int fd : {0, 1, 2}) {
        ::_setmode(fd, _O_BINARY);
    }
#endif
    // Has to come before the first use of the standard streams, as a later call has no dependable
    // effect. From here on the C++ streams keep buffers apart from those of C stdio, so output
    // through both would not keep its order.
    std::ios::sync_with_stdio(false);
    // The program's own name is left out. Parsing reports a mistake through the error text, and an
    // empty one means that the options can be used.
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        return UsageError(parsed.error);
    }
    // Refers into parsed, which therefore has to live until the run has ended.
    const CountOptions& options = parsed.options;
    // Handled before drives, mode and operands, so a request for help does not depend on any of
    // them being right. When both are set, help is written and the version is not.
    if (options.help || options.version) {
        // Into a full disk or a closed pipe this fails like any other output.
        if (!WriteAll(STDOUT_FILENO,
                      options.help ? std::string_view(kHelp) : std::string_view(kVersion))) {
            // errno is read straight after the failed write, before another call can change it.
            return Fail(std::string("cannot write to standard output: ") + std::strerror(errno));
        }
        return kCounted;
    }
    // Comes after help and version, so either of those wins when it is asked for along with the
    // list. The temporary string lives until the whole condition is evaluated, which covers the
    // write.
    if (options.listLanguages) {
        if (!WriteAll(STDOUT_FILENO, LanguageList())) {
            return Fail(std::string("cannot write to standard output: ") + std::strerror(errno));
        }
        return kCounted;
    }
    // This is a reference to the shared map, not a copy, so what is mapped here holds for later
    // users of the map. It is done before the operands are gathered and before the context hands
    // the map to the mode.
    DriveMap& drives = DriveMap::Process();
    for (const auto& [letter, folder] : options.drives) {
        // The base given is "/", not the working folder, so the meaning of a relative drive folder
        // does not hang on where the program was started.
        drives.Map(letter, EntryCollector::MakeAbsolute(folder, "/"));
    }
    // The mode object is owned here and used twice: Check now, while nothing has been gathered or
    // opened, and Run at the end. Check returns its complaint as text, and an empty text lets the
    // run go on.
    const std::unique_ptr<RunMode> mode = RunMode::For(options.mode);
    if (const std::string error = mode->Check(options); !error.empty()) {
        return UsageError(error);
    }

    // Stays alive until the end of the run, because the context below borrows from it.
    OperandSources::Gathered gathered = OperandSources::Gather(options);
    if (!gathered.error.empty()) {
        // A failure here can be of two kinds, a command line that makes no sense or a source that
        // cannot be read, and usageError selects how it is reported.
        return gathered.usageError ? UsageError(gathered.error) : Fail(gathered.error);
    }

    // Once SetUp has succeeded, the normal ways out of this function go through either Abandon or
    // Finish. A new early return after this point has to choose one of them too.
    RunOutput output;
    if (std::string error; !output.SetUp(options, error)) {
        return Fail(error);
    }

    // The operands are moved out of gathered, so they are to be read from the context from here
    // on. The output is handed over for the mode to write to, but it is ended here.
    RunContext context{options, drives, WorkingDirectory(), std::move(gathered.operands), output};
    // A borrowed pointer: gathered keeps the ownership, so the context must not outlive it or free
    // the lists.
    context.lists = gathered.lists.get();
    context.moreListed = gathered.moreListed;
    const int status = mode->Run(context);
    // Only kTrouble drops the output. Other statuses go on to Finish, including the one that says
    // some file could not be opened or that two sides of a comparison differ, since the output is
    // complete in those cases.
    if (status == kTrouble) {
        output.Abandon();
        return status;
    }
    // Finishing can fail after a good count. The result is then trouble whatever status the mode
    // returned, so a caller does not take an output that was not fully written for a finished one.
    if (std::string error; !output.Finish(options, error)) {
        return Fail(error);
    }
    return status;
}

}  // namespace

// Two kinds of exception are caught: a failed allocation, reported in the system's own words for
// ENOMEM, and system_error, which is what std::thread throws when a thread cannot be started. By
// the time a handler runs, the locals of CountMain have been destroyed, so neither Abandon nor
// Finish is called from here. An exception of another type is not caught and ends the program.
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
