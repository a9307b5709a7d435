// SPDX-License-Identifier: MIT
#include "OperandSources.h"

#include <algorithm>

OperandSources::Gathered OperandSources::Gather(const CountOptions& options) {
    Gathered result;
    std::vector<std::string>& operands = result.operands;
    operands = options.operands;
    std::vector<OperandLists::Source> sources;
    for (const bool nulSeparated : {false, true}) {
        for (const std::string& source : nulSeparated ? options.files0From : options.filesFrom) {
            sources.push_back({source, nulSeparated});
        }
    }
    result.lists = std::make_unique<OperandLists>();
    OperandLists& lists = *result.lists;
    if (!lists.Open(sources, result.error)) {
        return result;
    }
    const bool stdinOperand = options.mode == Mode::Count &&
                              std::find(operands.begin(), operands.end(), "-") != operands.end();
    if (stdinOperand && lists.ReadsStandardInput()) {
        result.error = "standard input cannot be both a list of files and the file -";
        result.usageError = true;
        return result;
    }
    // The first batch is read now, so that a list that cannot be read or holds a NUL byte
    // at its start stops the run before it writes anything.
    std::vector<std::string> batch;
    result.moreListed = lists.Next(batch, kBatch);
    if (!lists.error().empty()) {
        result.error = lists.error();
        return result;
    }
    operands.insert(operands.end(), std::make_move_iterator(batch.begin()),
                    std::make_move_iterator(batch.end()));
    if (options.project && !operands.empty()) {
        result.error = "--project takes no other files or folders";
        result.usageError = true;
        return result;
    }
    if (!options.project && operands.empty() && sources.empty()) {
        operands.push_back(".");  // no operand: the current folder
    }
    return result;
}
