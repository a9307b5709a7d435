// SPDX-License-Identifier: MIT
// CountOptions: what the command line of kelmora-count asks for, and the parser that reads
// it (getopt_long: bundled short options, --name=value, unambiguous prefixes of long names).
// Parsing only: nothing is opened, walked or counted here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "resources/FilterTable.h"

enum class OutputFormat { Report, Json, Csv, Tsv, Html, Svg };
// Whether a format draws the run as a picture (a page or an SVG) rather than rows.
inline bool IsPicture(OutputFormat format) {
    return format == OutputFormat::Html || format == OutputFormat::Svg;
}
enum class GroupBy { None, Dir, Ext, Lang };
enum class SortKey { None, Lines, Code, Comment, Blank, Name };
enum class Mode { Count, Diff, Sum, Revision, History };
// How lines are told apart: the three-token rule of the desktop programs, or the rules of
// each file's language.
enum class Syntax { Kelmora, Language };

struct CountOptions {
    Mode mode = Mode::Count;
    std::vector<std::string> operands;
    std::vector<std::string> filesFrom;   // files of operands, one a line; "-" is standard input
    std::vector<std::string> files0From;  // files of operands, each ended by a NUL byte
    int filter = 2;                       // index into kFilterNames: "code"
    std::vector<std::string> extensions;  // --ext: more extensions the filter takes, no dot
    std::vector<std::string> excludes;    // --exclude: globs of names a walk leaves out
    bool ignoreRules = true;              // honour .gitignore, .ignore and .git/info/exclude
    bool binary = false;                  // --binary: --filter all takes binary files too
    unsigned jobs = 0;                    // 0: all hardware threads
    OutputFormat format = OutputFormat::Report;
    bool allColumns = false;  // --columns all: the report shows blank and both too
    GroupBy by = GroupBy::None;
    SortKey sort = SortKey::None;
    std::optional<std::size_t> top;
    std::optional<std::string> outputFile;
    std::optional<std::string> project;
    std::optional<std::string> pdfFile;
    std::vector<std::pair<char, std::string>> drives;  // extra drive letters
    Syntax syntax = Syntax::Kelmora;
    std::vector<std::string> languages;  // --lang: the languages counted (table names)
    bool listLanguages = false;          // --list-languages
    bool progress = false;
    std::optional<std::string> revision;      // --rev: count this revision's tree
    std::optional<std::string> historyRange;  // --history=RANGE
    bool allParents = false;           // --all-parents: every commit, not the first-parent line
    std::uint64_t every = 1;           // --every N
    std::optional<std::string> since;  // --since DATE
    bool help = false;
    bool version = false;
};

struct ParseResult {
    CountOptions options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

// The filter names of --filter: the filter table's five in its order, then "cxx".
inline constexpr const char* kFilterNames[] = {kFilterTable[0].name, kFilterTable[1].name,
                                               kFilterTable[2].name, kFilterTable[3].name,
                                               kFilterTable[4].name, "cxx"};
static_assert(std::size(kFilterNames) == kFilterTable.size() + 1);
inline constexpr int kFilterAll = 4;
static_assert(std::string_view(kFilterTable[kFilterAll].name) == "all");
inline constexpr int kFilterCxx = 5;
