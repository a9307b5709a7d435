// SPDX-License-Identifier: MIT
#include "OperandSources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

bool OperandSources::Read(const std::string& source, bool nulSeparated,
                          std::vector<std::string>& operands, std::string& error) {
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

OperandSources::Gathered OperandSources::Gather(const CountOptions& options) {
    Gathered result;
    std::vector<std::string>& operands = result.operands;
    operands = options.operands;
    for (const bool nulSeparated : {false, true}) {
        for (const std::string& source : nulSeparated ? options.files0From : options.filesFrom) {
            if (!Read(source, nulSeparated, operands, result.error)) {
                return result;
            }
        }
    }
    const bool operandsFromFiles = !options.filesFrom.empty() || !options.files0From.empty();
    const bool stdinOperand = options.mode == Mode::Count &&
                              std::find(operands.begin(), operands.end(), "-") != operands.end();
    const auto readsStandardInput = [](const std::vector<std::string>& sources) {
        return std::find(sources.begin(), sources.end(), "-") != sources.end();
    };
    if (stdinOperand &&
        (readsStandardInput(options.filesFrom) || readsStandardInput(options.files0From))) {
        result.error = "standard input cannot be both a list of files and the file -";
        result.usageError = true;
        return result;
    }
    if (options.project && !operands.empty()) {
        result.error = "--project takes no other files or folders";
        result.usageError = true;
        return result;
    }
    if (!options.project && operands.empty() && !operandsFromFiles) {
        operands.push_back(".");  // no operand: the current folder
    }
    return result;
}
