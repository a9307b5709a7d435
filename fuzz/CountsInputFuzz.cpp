// SPDX-License-Identifier: MIT
// What kelmora-count reads from files it is given beside the sources: the JSON outputs and
// project reports of --sum and --diff, and ignore files. Any bytes must be read without a
// crash or a hang; what is read back must hold together: a JSON output that reads is written
// and read again to the same rows, and the ignore rules decide every path of the input.
//
// The input: ignore patterns, a NUL byte, then a text read as JSON and as a report, whose
// lines are also the paths put to the rules.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/IgnoreRules.h"
#include "cli/OutputFile.h"
#include "cli/SavedCounts.h"
#include "cli/Summary.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto nul = input.find('\0');
    const std::string_view patterns = input.substr(0, nul);
    const std::string_view text = nul == std::string_view::npos ? "" : input.substr(nul + 1);

    IgnoreRules rules;
    rules.Enter("/r");
    rules.AddPatterns(patterns);
    for (std::string_view rest = text; !rest.empty();) {
        const auto lf = rest.find('\n');
        const std::string path = "/r/" + std::string(rest.substr(0, lf));
        rules.Ignored(path, false);
        rules.Ignored(path, true);
        rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    }

    std::string error;
    SavedCounts report;
    ParseSavedReport(text, report, error);

    SavedCounts first;
    if (ParseSavedJson(text, first, error)) {
        // Written out as JSON and read back, the rows and the totals are the same.
        std::string written;
        {
            OutputFile out(/*toStandardOutput=*/false);
            out.AlsoKeep(&written);
            const auto writer = ReportWriter::Make(OutputFormat::Json, out);
            Summary summary(*writer, GroupBy::None, SortKey::None, std::nullopt);
            WriteSaved(first, summary, nullptr);
        }
        SavedCounts second;
        Check(ParseSavedJson(written, second, error));
        Check(second.rows.size() == first.rows.size());
        for (std::size_t i = 0; i < first.rows.size(); ++i) {
            Check(second.rows[i].path == first.rows[i].path);
            Check(second.rows[i].counted == first.rows[i].counted);
            Check(second.rows[i].tally.lines == first.rows[i].tally.lines);
            Check(second.rows[i].tally.blank == first.rows[i].tally.blank);
        }
        Check(second.total.lines == first.total.lines);
    }
    return 0;
}
