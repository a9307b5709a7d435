#include "CountOptions.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace {

bool ParseJobs(std::string_view text, unsigned& jobs) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 1024) {
        return false;
    }
    jobs = value;
    return true;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    CountOptions& o = result.options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            o.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The option's name and, for "--name=value", "-jN" and "-oFILE", its attached value.
        std::string name = arg;
        std::optional<std::string> attached;
        if (arg.rfind("--", 0) == 0) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                attached = arg.substr(eq + 1);
            }
        } else if (arg.size() > 2) {
            name = arg.substr(0, 2);
            attached = arg.substr(2);
        }
        const auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
                return true;
            }
            if (i + 1 >= args.size()) {
                result.error = "option '" + name + "' needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        const auto flag = [&](bool& out) {
            if (attached) {
                result.error = "option '" + name + "' takes no value";
                return false;
            }
            out = true;
            return true;
        };
        std::string v;
        if (name == "-h" || name == "--help") {
            if (!flag(o.help))
                return result;
        } else if (name == "-V" || name == "--version") {
            if (!flag(o.version))
                return result;
        } else if (name == "--progress") {
            if (!flag(o.progress))
                return result;
        } else if (name == "-j" || name == "--jobs") {
            if (!value(v))
                return result;
            if (!ParseJobs(v, o.jobs)) {
                result.error = "invalid number of jobs '" + v + "' (expected 1 to 1024)";
                return result;
            }
        } else if (name == "--filter") {
            if (!value(v))
                return result;
            const auto it = std::find(std::begin(kFilterNames), std::end(kFilterNames), v);
            if (it == std::end(kFilterNames)) {
                result.error =
                    "unknown filter '" + v + "' (expected source, header, code, resource or all)";
                return result;
            }
            o.filter = static_cast<int>(it - std::begin(kFilterNames));
        } else if (name == "--format") {
            if (!value(v))
                return result;
            if (v == "report") {
                o.format = OutputFormat::Report;
            } else if (v == "json") {
                o.format = OutputFormat::Json;
            } else if (v == "csv") {
                o.format = OutputFormat::Csv;
            } else {
                result.error = "unknown format '" + v + "' (expected report, json or csv)";
                return result;
            }
        } else if (name == "--files-from") {
            if (!value(v))
                return result;
            o.filesFrom.push_back(v);
        } else if (name == "--files0-from") {
            if (!value(v))
                return result;
            o.files0From.push_back(v);
        } else if (name == "-o" || name == "--output") {
            if (!value(v))
                return result;
            if (v.empty()) {
                result.error = "option '" + name + "' needs a file name";
                return result;
            }
            o.outputFile = v;
        } else if (name == "--project") {
            if (!value(v))
                return result;
            o.project = v;
        } else if (name == "--pdf") {
            if (!value(v))
                return result;
            if (v.empty()) {
                result.error = "option '--pdf' needs a file name";
                return result;
            }
            o.pdfFile = v;
        } else if (name == "--drive") {
            if (!value(v))
                return result;
            const char letter = v.empty() ? '\0' : v[0];
            const bool isLetter =
                (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
            if (!isLetter || v.size() < 3 || v[1] != '=' || v[2] != '/') {
                result.error = "invalid drive '" + v + "' (expected LETTER=/absolute/folder)";
                return result;
            }
            o.drives.emplace_back(letter, v.substr(2));
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    return result;
}
