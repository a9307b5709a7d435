// SPDX-License-Identifier: MIT
#include "CountOptions.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <string_view>

#include "engine/LanguageTable.h"

namespace {

// Values start at 256, above every character code, so they can share one switch with the short
// option letters and with the ':' and '?' that getopt_long returns for errors.
enum LongOnly {
    kFilter = 256,
    kFormat,
    kFilesFrom,
    kFiles0From,
    kProject,
    kPdf,
    kDrive,
    kProgress,
    kNoIgnore,
    kExclude,
    kExt,
    kBinary,
    kColumns,
    kBy,
    kSort,
    kTop,
    kDiff,
    kSum,
    kRev,
    kHistory,
    kAllParents,
    kEvery,
    kSince,
    kSyntax,
    kLang,
    kListLanguages,
};

// Every row has a null flag, so getopt_long returns the last field. None of those values is 0,
// which the error case of ParseCommandLine relies on when it tests optopt. The row of nulls ends
// the table for getopt_long and for Candidates alike.
const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"jobs", required_argument, nullptr, 'j'},
    {"output", required_argument, nullptr, 'o'},
    {"filter", required_argument, nullptr, kFilter},
    {"format", required_argument, nullptr, kFormat},
    {"files-from", required_argument, nullptr, kFilesFrom},
    {"files0-from", required_argument, nullptr, kFiles0From},
    {"project", required_argument, nullptr, kProject},
    {"pdf", required_argument, nullptr, kPdf},
    {"drive", required_argument, nullptr, kDrive},
    {"progress", no_argument, nullptr, kProgress},
    {"no-ignore", no_argument, nullptr, kNoIgnore},
    {"exclude", required_argument, nullptr, kExclude},
    {"ext", required_argument, nullptr, kExt},
    {"binary", no_argument, nullptr, kBinary},
    {"columns", required_argument, nullptr, kColumns},
    {"by", required_argument, nullptr, kBy},
    {"sort", required_argument, nullptr, kSort},
    {"top", required_argument, nullptr, kTop},
    {"diff", no_argument, nullptr, kDiff},
    {"sum", no_argument, nullptr, kSum},
    {"rev", required_argument, nullptr, kRev},
    {"history", optional_argument, nullptr, kHistory},
    {"all-parents", no_argument, nullptr, kAllParents},
    {"every", required_argument, nullptr, kEvery},
    {"since", required_argument, nullptr, kSince},
    {"syntax", required_argument, nullptr, kSyntax},
    {"lang", required_argument, nullptr, kLang},
    {"list-languages", no_argument, nullptr, kListLanguages},
    {nullptr, 0, nullptr, 0},
};

// Whether the argument `arg` is an option that ends with the option `c` just read: the long
// option itself, or a bundle of short ones with `c` last.
bool ArgumentEndsWith(std::string_view arg, int c) {
    // The second test matters when operands were skipped. In "file -hj3", reading h moves optind
    // from 1 to 2 although j is still unread, and the argument before optind is then "file", which
    // ends with no option. A lone "-" is an operand, hence the size test.
    return arg.rfind("--", 0) == 0 ||
           (arg.size() > 1 && arg[0] == '-' && arg.back() == static_cast<char>(c));
}

// 2 to the 40th, 1099511627776; the --top message prints it in digits.
constexpr unsigned long long kTopLimit = 1ull << 40;

// Takes plain decimal digits only, and the whole text must be used up: "12x" stops at x and fails,
// as do an empty text, a sign, a leading space and a value too large for the type. `out` is
// written on success only.
bool ParseNumber(std::string_view text, unsigned long long low, unsigned long long high,
                 unsigned long long& out) {
    unsigned long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// The long options whose names begin with `prefix`.
std::vector<std::string> Candidates(std::string_view prefix) {
    // Called once getopt_long has refused a name, to tell an ambiguous one from an unknown one.
    // The names keep the table's order: "f" gives --filter, --format, --files-from and
    // --files0-from. An empty prefix matches the whole table.
    std::vector<std::string> names;
    for (const option* o = kLongOptions; o->name != nullptr; ++o) {
        if (std::string_view(o->name).substr(0, prefix.size()) == prefix) {
            names.push_back(std::string("--") + o->name);
        }
    }
    return names;
}

// Joins the names for a message, with " or " before the last: {"dir", "ext", "lang"} gives "dir,
// ext or lang". The array's size is deduced, so a name added to a list appears in its message too.
template <std::size_t N>
std::string Expected(const char* const (&names)[N]) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        text += i == 0 ? "" : i + 1 == N ? " or " : ", ";
        text += names[i];
    }
    return text;
}

// The languages of a --lang list ("C,C++,Python", names in any case), added to `languages`
// as the table spells them.
bool ReadLanguages(const std::string& list, std::vector<std::string>& languages,
                   std::string& error) {
    std::size_t i = 0;
    // The test is <=, not <, so that an empty list or a trailing comma still yields one empty name
    // to look up, rather than passing unnoticed.
    while (i <= list.size()) {
        // The last name has no comma after it; the minimum turns npos into the end of the list.
        // For "C,Python" the ends are 1 and 8, and i then becomes 9, which stops the loop.
        const std::size_t comma = std::min(list.find(',', i), list.size());
        const std::string name = list.substr(i, comma - i);
        const int id = LanguageTable::Get().Find(name);
        if (id < 0) {
            error = "unknown language '" + name + "' (--list-languages names them)";
            // Names ahead of the unknown one have been added by now; the caller gives up on the
            // whole command line.
            return false;
        }
        // Repeated names are kept, and a further --lang adds to the same list.
        languages.emplace_back(LanguageTable::Get().row(id).name);
        i = comma + 1;
    }
    return true;
}

// The index of `value` among `names`; false, with a message naming the `what` and the names
// it takes, when it is none of them.
template <std::size_t N>
bool Choose(const std::string& value, const char* const (&names)[N], const char* what, int& index,
            std::string& error) {
    // The comparison is exact, so "JSON" is not "json". `index` changes only when a name is found,
    // and callers turn it into an enum value, so the order of each name list must follow its enum.
    const auto it = std::find(std::begin(names), std::end(names), value);
    if (it == std::end(names)) {
        error =
            std::string("unknown ") + what + " '" + value + "' (expected " + Expected(names) + ")";
        return false;
    }
    index = static_cast<int>(it - std::begin(names));
    return true;
}

// The extensions of a --ext list, added to `extensions`: "cc", ".cc" and "*.cc" each name
// the extension cc. False, with a message that says how to write it, when an item is no
// extension.
bool ReadExtensions(const std::string& list, std::vector<std::string>& extensions,
                    std::string& error) {
    // Items gather here first, so a list that fails leaves `extensions` as it was.
    std::vector<std::string> items;
    std::string_view rest = list;
    for (;;) {
        const auto comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        if (item.rfind("*.", 0) == 0) {
            // Only the star goes here; the next test takes the dot, so "*.cc" becomes ".cc" and
            // then "cc".
            item.remove_prefix(1);
        }
        if (!item.empty() && item[0] == '.') {
            item.remove_prefix(1);
        }
        // A slash or a wildcard means a path or a pattern rather than an extension. Dropping the
        // items read so far sends the list to the general message below, which quotes it whole.
        if (item.find_first_of("/\\*?[") != std::string_view::npos) {
            items.clear();
            break;
        }
        // A dot left inside can never match what follows a name's last dot. For "tar.gz" the
        // message suggests --ext gz, which takes x.tar.gz; for "cc." nothing follows the dot, so
        // no suggestion is made.
        if (item.find('.') != std::string_view::npos) {
            const std::string last(item.substr(item.rfind('.') + 1));
            error = "invalid extension '" + std::string(item) +
                    "' (an extension is what follows a name's last dot";
            error += last.empty()
                         ? ")"
                         : ": --ext " + last + " takes names such as x." + std::string(item) + ")";
            return false;
        }
        // Empty items are passed over: "cc,,hh" gives two extensions, while a list of commas alone
        // gives none and is refused below.
        if (!item.empty()) {
            items.emplace_back(item);
        }
        // This must come before the removal below: npos + 1 wraps to 0, so nothing would be
        // removed and the last item would be read forever.
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    if (items.empty()) {
        error = "invalid extension list '" + list + "' (expected names such as cc,hh,inl)";
        return false;
    }
    extensions.insert(extensions.end(), items.begin(), items.end());
    return true;
}

// The positions in these lists become option values. Formats and syntaxes are cast as they stand,
// groups and sort keys after adding one, so reordering a list without its enum changes what a name
// selects.
const char* const kFormats[] = {"report", "json", "csv", "tsv", "html", "svg"};
const char* const kColumnSets[] = {"default", "all"};
const char* const kGroups[] = {"dir", "ext", "lang"};
const char* const kSyntaxes[] = {"kelmora", "language"};
const char* const kKeys[] = {"lines", "code", "comment", "blank", "name"};

}  // namespace

// Reads the arguments, without the program's name, through getopt_long. The first problem ends the
// scan with `error` filled in, and options read before it stay set. getopt keeps its state in
// process-wide variables, so two calls must not overlap.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    CountOptions& o = result.options;
    // getopt_long wants writable char pointers and reorders them, so it works on copies. `copies`
    // must not change size once the pointers below are taken.
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    std::string program = "kelmora-count";
    argv.push_back(program.data());
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    // The array ends with a null pointer, as main's argv does, and argc leaves it out: three
    // arguments make five elements and an argc of 4.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size() - 1);

    optind = 0;  // a fresh scan, also when called again
    // Keeps getopt_long from printing messages of its own; the text goes into `error` instead.
    opterr = 0;
    // The option as it was written, for messages: "--jobs" of "--jo=3", "-j" of "-hj".
    const auto written = [&](int c) -> std::string {
        // Once an argument has been read whole, optind stands just past it. A long option is
        // quoted as typed up to any '=', so an abbreviation stays abbreviated; `c` serves for
        // short options only.
        const std::string_view arg = argv[optind - 1];
        if (arg.rfind("--", 0) == 0) {
            return std::string(arg.substr(0, arg.find('=')));
        }
        return std::string("-") + static_cast<char>(c);
    };
    int c;
    int before = 1;  // where the first call begins: optind 0 asks for a fresh scan
    // The leading ':' in the option string makes a missing value come back as ':' instead of '?',
    // so the two get different messages. Operands among the options are stepped over and moved
    // behind them.
    while ((c = getopt_long(argc, argv.data(), ":hVj:o:", kLongOptions, nullptr)) != -1) {
        // --help and --version act where they stand, as in the GNU tools: once the argument
        // that holds one has been read whole, what follows it is not looked at.
        if ((c == 'h' || c == 'V') && optind != before && ArgumentEndsWith(argv[optind - 1], c)) {
            (c == 'h' ? o.help : o.version) = true;
            // Errors in later arguments, the operands and the checks after the loop are all left
            // out.
            return result;
        }
        // optind stays put while letters of a bundle remain, so comparing it with this value tells
        // whether an argument was finished.
        before = optind;
        // An empty `v` stands both for no value and for an empty one; where that matters, as for
        // --history, optarg itself is tested.
        const std::string v = optarg != nullptr ? optarg : "";
        unsigned long long number = 0;
        int index = -1;
        switch (c) {
            // Reached when more of the bundle follows, as in "-hj": the flag is set and the scan
            // goes on, so j without a value is still an error.
            case 'h':
                o.help = true;
                break;
            case 'V':
                o.version = true;
                break;
            case kProgress:
                o.progress = true;
                break;
            case kNoIgnore:
                o.ignoreRules = false;
                break;
            case kBinary:
                o.binary = true;
                break;
            case kDiff:
            case kSum:
            case kRev:
            case kHistory: {
                const Mode mode = c == kDiff  ? Mode::Diff
                                  : c == kSum ? Mode::Sum
                                  : c == kRev ? Mode::Revision
                                              : Mode::History;
                // Repeating the same mode is allowed, and a later --rev replaces the revision; two
                // different modes are refused.
                if (o.mode != Mode::Count && o.mode != mode) {
                    // Named in the order of --help.
                    const auto name = [](Mode m) {
                        return m == Mode::Diff       ? "--diff"
                               : m == Mode::Sum      ? "--sum"
                               : m == Mode::Revision ? "--rev"
                                                     : "--history";
                    };
                    // Sorting by enum value gives one message for a pair, whichever of the two was
                    // written first.
                    const bool inOrder = static_cast<int>(o.mode) < static_cast<int>(mode);
                    result.error = std::string(name(inOrder ? o.mode : mode)) + " and " +
                                   name(inOrder ? mode : o.mode) + " do not combine";
                    return result;
                }
                o.mode = mode;
                if (c == kRev) {
                    if (v.empty()) {
                        result.error = "option '--rev' needs a revision";
                        return result;
                    }
                    o.revision = v;
                } else if (c == kHistory && optarg != nullptr) {
                    // An optional value must be attached with '='. In "--history X" the X is an
                    // operand, and a bare --history leaves an earlier range in place.
                    o.historyRange = v;
                }
                break;
            }
            case kAllParents:
                o.allParents = true;
                break;
            case kEvery:
                if (!ParseNumber(v, 1, 1ull << 40, number)) {
                    result.error = "invalid number for --every '" + v + "' (expected 1 or more)";
                    return result;
                }
                o.every = number;
                break;
            case kSince:
                o.since = v;
                break;
            case 'j':
                if (!ParseNumber(v, 1, 1024, number)) {
                    result.error = "invalid number of jobs '" + v + "' (expected 1 to 1024)";
                    return result;
                }
                // The range check above, 1 to 1024, makes this narrowing lossless.
                o.jobs = static_cast<unsigned>(number);
                break;
            case kTop:
                if (!ParseNumber(v, 1, kTopLimit, number)) {
                    result.error = "invalid number for --top '" + v + "' (expected 1 to " +
                                   std::to_string(kTopLimit) + ")";
                    return result;
                }
                o.top = static_cast<std::size_t>(number);
                break;
            case kFilter:
                if (!Choose(v, kFilterNames, "filter", index, result.error)) {
                    return result;
                }
                o.filter = index;
                break;
            case kFormat:
                if (!Choose(v, kFormats, "format", index, result.error)) {
                    return result;
                }
                o.format = static_cast<OutputFormat>(index);
                break;
            case kColumns:
                if (!Choose(v, kColumnSets, "columns", index, result.error)) {
                    return result;
                }
                o.allColumns = index == 1;
                break;
            case kBy:
                if (!Choose(v, kGroups, "summary", index, result.error)) {
                    return result;
                }
                // One is added because value 0 is not among the names: dir is 1, ext 2 and lang 3.
                // --sort does the same, from lines as 1 to name as 5.
                o.by = static_cast<GroupBy>(index + 1);
                break;
            case kSyntax:
                if (!Choose(v, kSyntaxes, "syntax", index, result.error)) {
                    return result;
                }
                o.syntax = static_cast<Syntax>(index);
                break;
            case kLang:
                if (!ReadLanguages(v, o.languages, result.error)) {
                    return result;
                }
                break;
            case kListLanguages:
                o.listLanguages = true;
                break;
            case kSort:
                if (!Choose(v, kKeys, "sort key", index, result.error)) {
                    return result;
                }
                o.sort = static_cast<SortKey>(index + 1);
                break;
            case kExt:
                if (!ReadExtensions(v, o.extensions, result.error)) {
                    return result;
                }
                break;
            case kExclude: {
                std::string pattern = v;
                // "./src/x.c" is the path below the walked folder, which a leading slash
                // anchors as in an ignore file: "/src/x.c".
                if (pattern.rfind("./", 0) == 0) {
                    while (pattern.rfind("./", 0) == 0) {
                        // Searching from index 1 skips the dot and every slash after it, so
                        // ".//src" becomes "src"; the loop handles "././src". For "./" the search
                        // finds nothing and the whole pattern is erased, which the next test
                        // catches.
                        pattern.erase(0, pattern.find_first_not_of('/', 1));
                    }
                    if (pattern.empty() || pattern == ".") {
                        result.error = "--exclude '" + v +
                                       "' names the walked folder itself (write what to leave "
                                       "out below it, such as 'build/' or '/src/x.c')";
                        return result;
                    }
                    // "./src/x.c" has become "src/x.c" and is stored as "/src/x.c".
                    pattern.insert(0, "/");
                }
                // Only a value that was empty from the start gets here empty, since the branch
                // above always leaves a slash.
                if (pattern.empty()) {
                    result.error = "option '--exclude' needs a pattern";
                    return result;
                }
                o.excludes.push_back(std::move(pattern));
                break;
            }
            case kFilesFrom:
                o.filesFrom.push_back(v);
                break;
            case kFiles0From:
                o.files0From.push_back(v);
                break;
            case 'o':
            case kPdf:
                // Both options share this case, and when one is repeated the last name counts.
                if (v.empty()) {
                    result.error = std::string("option '") + (c == 'o' ? "-o" : "--pdf") +
                                   "' needs a file name";
                    return result;
                }
                (c == 'o' ? o.outputFile : o.pdfFile) = v;
                break;
            case kProject:
                o.project = v;
                break;
            case kDrive: {
                const char letter = v.empty() ? '\0' : v[0];
                const bool isLetter =
                    (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
                // The length is tested before positions 1 and 2 are read. An empty value has
                // already failed, as its letter is '\0'.
                if (!isLetter || v.size() < 3 || v[1] != '=' || v[2] != '/') {
                    result.error = "invalid drive '" + v + "' (expected LETTER=/absolute/folder)";
                    return result;
                }
                // "c=/home/x" is stored as 'c' with "/home/x". The letter keeps its case, and
                // repeated drives are all kept in order.
                o.drives.emplace_back(letter, v.substr(2));
                break;
            }
            case ':':
                result.error = "option '" + written(optopt) + "' needs a value";
                return result;
            default: {
                const std::string_view arg = argv[optind - 1];
                if (arg.rfind("--", 0) != 0) {
                    result.error =
                        "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
                    return result;
                }
                // For a long option, getopt_long sets optopt to the option's value when it was
                // given an unwanted "=value", and to 0 when the name is unknown or ambiguous.
                if (optopt != 0) {
                    result.error = "option '" + written(optopt) + "' takes no value";
                    return result;
                }
                // For "--fo=x" the '=' is at 4, so two characters are taken: "fo". Without '=' the
                // count is huge and substr cuts it at the end.
                const std::string name(arg.substr(2, arg.find('=') - 2));
                const std::vector<std::string> names = Candidates(name);
                // A prefix of exactly one long name is accepted by getopt_long itself, so what
                // remains is several candidates or none.
                if (names.size() > 1) {
                    result.error = "option '--" + name + "' is ambiguous (";
                    for (std::size_t i = 0; i < names.size(); ++i) {
                        result.error += (i ? ", " : "") + names[i];
                    }
                    result.error += ")";
                } else {
                    result.error = "unknown option '--" + name + "'";
                }
                return result;
            }
        }
    }
    // By now the operands stand together from optind on, in the order they were written, including
    // those after "--".
    for (int i = optind; i < argc; ++i) {
        o.operands.emplace_back(argv[static_cast<std::size_t>(i)]);
    }
    // Checks between options wait until the scan is over, so the order on the command line does
    // not matter: --lang may come before --syntax.
    if (o.syntax == Syntax::Language && o.mode == Mode::History) {
        // A history's totals are summed tree by tree, by the default rule.
        result.error = "--syntax language does not combine with --history";
        return result;
    }
    // When both options are present, the message names --by lang.
    if (o.syntax != Syntax::Language && (o.by == GroupBy::Lang || !o.languages.empty())) {
        result.error = std::string(o.by == GroupBy::Lang ? "--by lang" : "--lang") +
                       " needs --syntax language";
    }
    return result;
}
