// CountOptions: what the command line of kelmora-count asks for, and the parser that reads
// it. Parsing only: nothing is opened, walked or counted here.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class OutputFormat { Report, Json, Csv };

struct CountOptions {
    std::vector<std::string> operands;
    std::vector<std::string> filesFrom;   // files of operands, one a line; "-" is standard input
    std::vector<std::string> files0From;  // files of operands, each ended by a NUL byte
    int filter = 2;                       // index into the filter table: "code"
    unsigned jobs = 0;                    // 0: all hardware threads
    OutputFormat format = OutputFormat::Report;
    std::optional<std::string> outputFile;
    std::optional<std::string> project;
    std::optional<std::string> pdfFile;
    std::vector<std::pair<char, std::string>> drives;  // extra drive letters
    bool progress = false;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    CountOptions options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

// The filter names of --filter, in filter-table order.
inline constexpr const char* kFilterNames[] = {"source", "header", "code", "resource", "all"};
