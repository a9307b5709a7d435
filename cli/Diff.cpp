// SPDX-License-Identifier: MIT
#include "Diff.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "cli/CountTree.h"
#include "cli/HtmlReport.h"
#include "cli/ReportWriter.h"
#include "cli/RowOrder.h"
#include "cli/Summary.h"
#include "cli/SvgReport.h"
#include "cli/TextFields.h"
#include "platform/text/NoCase.h"

namespace {

// The folder that holds every counted row, with its final backslash.
std::string CommonFolder(const SavedCounts& side) {
    if (!side.root.empty()) {
        return side.root;
    }
    // An empty optional means no row seen yet, which differs from an empty common folder.
    std::optional<std::string> common;
    for (const SavedRow& row : side.rows) {
        if (!row.counted) {
            continue;
        }
        const std::string folder(Summary::FolderOf(row.path));
        if (!common) {
            common = folder;
            continue;
        }
        std::size_t n = 0;
        while (n < common->size() && n < folder.size() &&
               FoldChar((*common)[n]) == FoldChar(folder[n])) {
            ++n;
        }
        // The match may end inside a name, so it is cut back to the last separator: "c:\src\" and
        // "c:\srv\" agree on "c:\sr", which becomes "c:\".
        common->resize(n);
        const auto slash = common->find_last_of("\\/");
        common->resize(slash == std::string::npos ? 0 : slash + 1);
    }
    return common.value_or(std::string());
}

// Strips the side's folder and folds case: with strip 7, "c:\old\src\a.cpp" is matched as
// "src\a.cpp". The min keeps substr from throwing when a path is shorter than the strip.
std::string Key(const SavedRow& row, std::size_t strip) {
    return FoldCase(std::string_view(row.path).substr(std::min(strip, row.path.size())));
}

// A missing side counts as zero, so an added file of 10 lines gives 10 and a removed one -10.
std::int64_t Delta(const DiffRow& row, std::int64_t FileTally::*field) {
    const std::int64_t after = row.after ? (*row.after).*field : 0;
    const std::int64_t before = row.before ? (*row.before).*field : 0;
    return after - before;
}

// Only a positive value needs a sign put before it: to_string writes the minus itself, and zero
// stays "0".
std::string Signed(std::int64_t value) {
    std::string text = value > 0 ? "+" : "";
    return text.append(std::to_string(value));
}

const char* ChangeName(DiffRow::Change change) {
    switch (change) {
        case DiffRow::Change::Added:
            return "added";
        case DiffRow::Change::Removed:
            return "removed";
        case DiffRow::Change::Changed:
            break;
    }
    return "changed";
}

// A side without the file becomes null as a whole. An unknown blank count becomes null by itself,
// so that it cannot be read as zero.
std::string JsonCountsOf(const std::optional<FileTally>& t, bool blankKnown) {
    if (!t) {
        return "null";
    }
    return "{\"lines\": " + std::to_string(t->lines) + ", \"code\": " + std::to_string(t->code) +
           ", \"comment\": " + std::to_string(t->comment) +
           ", \"blank\": " + (blankKnown ? std::to_string(t->blank) : "null") + "}";
}

}  // namespace

// Indexes the old rows by key, lets each counted new row take one of them, and reports the old
// rows left over as removed. The result keeps pointers into both sides' rows, so these must
// neither move nor die while its beforeRow and afterRow are used.
DiffResult CompareCounts(const SavedCounts& before, const SavedCounts& after,
                         const ContentDiffers& differs) {
    DiffResult diff;
    // One side without blank counts makes every blank delta meaningless, so both must have them.
    diff.blankKnown = before.blankKnown && after.blankKnown;
    diff.before = before.total;
    diff.after = after.total;
    // Same tree at two times, or two copies of a tree: choose what a path is matched by.
    std::size_t stripBefore = 0, stripAfter = 0;
    {
        std::unordered_set<std::string> paths;
        for (const SavedRow& row : before.rows) {
            paths.insert(FoldCase(row.path));
        }
        // A single path found on both sides is enough to match by whole paths; uncounted rows take
        // part in this test too.
        const bool shared =
            std::any_of(after.rows.begin(), after.rows.end(),
                        [&](const SavedRow& r) { return paths.count(FoldCase(r.path)) != 0; });
        if (!shared) {
            stripBefore = CommonFolder(before).size();
            stripAfter = CommonFolder(after).size();
        }
    }
    // A path named twice on one side is matched occurrence by occurrence.
    std::unordered_map<std::string, std::vector<std::size_t>> old;
    // Walking backwards puts the earliest occurrence at the end of each list, where pop_back takes
    // it first. Old rows 2 and 5 with one key are stored as 5, 2, and the first new row of that
    // key gets row 2.
    for (std::size_t i = before.rows.size(); i-- > 0;) {
        if (before.rows[i].counted) {
            old[Key(before.rows[i], stripBefore)].push_back(i);
        }
    }
    // A file that could not be opened on one side has no counts to compare there: it is
    // neither added nor removed (the caller names it and exits as for trouble).
    std::unordered_set<std::string> failedBefore, failedAfter;
    for (const SavedRow& row : before.rows) {
        if (!row.counted) {
            failedBefore.insert(Key(row, stripBefore));
        }
    }
    for (const SavedRow& row : after.rows) {
        if (!row.counted) {
            failedAfter.insert(Key(row, stripAfter));
        }
    }
    // Kept by row index rather than by key, so that a surplus duplicate on the old side still
    // comes out as removed.
    std::vector<bool> matched(before.rows.size(), false);
    for (const SavedRow& row : after.rows) {
        if (!row.counted) {
            continue;
        }
        DiffRow d;
        d.path = row.path;
        d.nativePath = row.nativePath;
        d.after = row.tally;
        d.afterRow = &row;
        auto it = old.find(Key(row, stripAfter));
        if (it != old.end() && !it->second.empty()) {
            const std::size_t i = it->second.back();
            it->second.pop_back();
            // Set before the counts are compared: an unchanged file is skipped below, and without
            // this mark the last loop would report it as removed.
            matched[i] = true;
            d.before = before.rows[i].tally;
            d.beforeRow = &before.rows[i];
            const FileTally& a = *d.after;
            const FileTally& b = *d.before;
            // Blank counts take part only when both sides know them; otherwise a missing count
            // would pass for an edit.
            const bool same = a.lines == b.lines && a.code == b.code && a.comment == b.comment &&
                              (!diff.blankKnown || a.blank == b.blank);
            // An edit that keeps the counts is a change all the same.
            if (same && (!differs || !differs(before.rows[i], row))) {
                continue;
            }
            d.change = DiffRow::Change::Changed;
        } else if (failedBefore.count(Key(row, stripAfter)) != 0) {
            continue;
        } else {
            d.change = DiffRow::Change::Added;
        }
        diff.rows.push_back(std::move(d));
    }
    // What no new row took was removed, unless the new side has that key as a file it could not
    // count.
    for (std::size_t i = 0; i < before.rows.size(); ++i) {
        const SavedRow& row = before.rows[i];
        if (row.counted && !matched[i] && failedAfter.count(Key(row, stripBefore)) == 0) {
            DiffRow d;
            d.change = DiffRow::Change::Removed;
            d.path = row.path;
            d.nativePath = row.nativePath;
            d.before = row.tally;
            d.beforeRow = &row;
            diff.rows.push_back(std::move(d));
        }
    }
    return diff;
}

// Orders pointers to the rows, then writes them in the chosen format. The column helpers are
// shared by the text formats, so a column added to one of them has to be added to each header and
// total line below.
void WriteDiff(const DiffResult& result, const CountOptions& options, OutputFile& out) {
    std::vector<const DiffRow*> rows;
    for (const DiffRow& row : result.rows) {
        rows.push_back(&row);
    }
    RowOrder::Apply(
        rows, options.sort, options.top,
        [](const DiffRow* r, std::int64_t FileTally::*field) {
            // The size of the change is what ranks a row, whatever its direction: 50 lines lost
            // weigh as much as 50 gained.
            return std::llabs(Delta(*r, field));
        },
        [](const DiffRow* r) -> const std::string& { return r->path; });
    // The total comes from the sides' own totals, not from the listed rows, so unchanged files are
    // in it and a limit on the rows does not alter it. Its change mark is not written.
    DiffRow total;
    total.before = result.before;
    total.after = result.after;
    if (result.linesKnown) {
        total.added = result.added;
        total.removed = result.removed;
    }
    const bool blank = result.blankKnown;
    const bool lines = result.linesKnown;
    // Lines added and removed follow the deltas where both sides hold contents; a binary
    // file has none, written "-" as git diff --numstat writes it.
    const auto changed = [&](const DiffRow& r, char sep) {
        std::string text;
        if (lines) {
            const auto one = [&](const std::optional<std::int64_t>& n, char sign) {
                text += sep;
                if (n) {
                    // A zero carries no sign, so 12 added and none removed read "+12" and "0", not
                    // "-0".
                    if (*n != 0) {
                        text += sign;
                    }
                    text += std::to_string(*n);
                } else {
                    text += '-';
                }
            };
            one(r.added, '+');
            one(r.removed, '-');
        }
        return text;
    };
    // An unknown blank count leaves its field empty but keeps the separator, as in "+5,+3,+1,", so
    // the later columns stay under their headings.
    const auto deltas = [&](const DiffRow& r, char sep) {
        return Signed(Delta(r, &FileTally::lines)) + sep + Signed(Delta(r, &FileTally::code)) +
               sep + Signed(Delta(r, &FileTally::comment)) + sep +
               (blank ? Signed(Delta(r, &FileTally::blank)) : std::string()) + changed(r, sep);
    };
    // Both arms are views into the row's own strings; returning a string from one of them would
    // leave the view pointing at a temporary.
    const auto native = [](const DiffRow& r) -> std::string_view {
        return r.nativePath ? std::string_view(*r.nativePath) : std::string_view(r.path);
    };
    switch (options.format) {
        case OutputFormat::Report:
            out.Write(lines ? "Lines\tCode\tComment\tBlank\tAdded\tRemoved\tChange\t\tFile\r\n\r\n"
                            : "Lines\tCode\tComment\tBlank\tChange\t\tFile\r\n\r\n");
            for (const DiffRow* r : rows) {
                out.Write(deltas(*r, '\t') + "\t" + ChangeName(r->change) + "\t\t" + r->path +
                          "\r\n");
            }
            // The extra tabs step over the change column and the empty one beside it, which puts
            // "Total" under File.
            out.Write("\r\n" + deltas(total, '\t') + "\t\t\tTotal\r\n");
            break;
        case OutputFormat::Tsv:
            out.Write(lines ? "change\tlines\tcode\tcomment\tblank\tadded\tremoved\tpath\n"
                            : "change\tlines\tcode\tcomment\tblank\tpath\n");
            for (const DiffRow* r : rows) {
                out.Write(std::string(ChangeName(r->change)) + "\t" + deltas(*r, '\t') + "\t" +
                          TsvField(native(*r)) + "\n");
            }
            // The closing tab stands for the empty path field, so the total has as many fields as
            // the rows.
            out.Write("total\t" + deltas(total, '\t') + "\t\n");
            break;
        case OutputFormat::Csv:
            out.Write(lines ? "change,lines,code,comment,blank,added,removed,path,native_path\r\n"
                            : "change,lines,code,comment,blank,path,native_path\r\n");
            for (const DiffRow* r : rows) {
                // The numbers and the change name hold no commas, so just the paths go through
                // CsvField. A missing native path is an empty field.
                out.Write(std::string(ChangeName(r->change)) + "," + deltas(*r, ',') + "," +
                          CsvField(r->path) + "," +
                          (r->nativePath ? CsvField(*r->nativePath) : std::string()) + "\r\n");
            }
            out.Write("total," + deltas(total, ',') + ",,\r\n");
            break;
        case OutputFormat::Html:
        case OutputFormat::Svg: {
            // The files that changed, each tile coloured by what was added and removed.
            CountTree tree;
            tree.MarkChanges();
            for (const DiffRow* r : rows) {
                // The reference is used up before the next Add, which may grow the node vector and
                // move the nodes. A removed file has no new counts, so its old ones stand in for
                // its size.
                CountTree::Node& node =
                    tree.node(tree.Add(r->path, r->after ? *r->after : *r->before, true));
                node.change = r->change == DiffRow::Change::Added ? CountTree::Node::Change::Added
                              : r->change == DiffRow::Change::Removed
                                  ? CountTree::Node::Change::Removed
                                  : CountTree::Node::Change::Changed;
                // These are signed differences, unlike the node's tally, which holds whole counts.
                // An unknown blank delta becomes 0 here, as the field has no way to say unknown.
                node.delta = FileTally{Delta(*r, &FileTally::lines), Delta(*r, &FileTally::code),
                                       Delta(*r, &FileTally::comment),
                                       blank ? Delta(*r, &FileTally::blank) : 0};
            }
            if (options.format == OutputFormat::Html) {
                HtmlReport(out, false)
                    .DrawTree(tree, result.after, static_cast<std::int64_t>(rows.size()));
            } else {
                SvgReport(out, false)
                    .DrawTree(tree, result.after, static_cast<std::int64_t>(rows.size()));
            }
            break;
        }
        case OutputFormat::Json: {
            const auto jsonDeltas = [&](const DiffRow& r) {
                // Written with to_string and not Signed, because JSON allows no plus sign before a
                // number.
                return "\"lines\": " + std::to_string(Delta(r, &FileTally::lines)) +
                       ", \"code\": " + std::to_string(Delta(r, &FileTally::code)) +
                       ", \"comment\": " + std::to_string(Delta(r, &FileTally::comment)) +
                       ", \"blank\": " +
                       (blank ? std::to_string(Delta(r, &FileTally::blank)) : "null") +
                       (lines ? ", \"added\": " +
                                    (r.added ? std::to_string(*r.added) : std::string("null")) +
                                    ", \"removed\": " +
                                    (r.removed ? std::to_string(*r.removed) : std::string("null"))
                              : std::string()) +
                       ", \"old\": " + JsonCountsOf(r.before, blank) +
                       ", \"new\": " + JsonCountsOf(r.after, blank);
            };
            // Reads two operands without checking how many there are; DiffRun::Check has refused
            // any other number.
            out.Write("{\n  \"version\": 1,\n  \"diff\": {" +
                      JsonPathMember("old", options.operands[0]) + ", " +
                      JsonPathMember("new", options.operands[1]) + "},\n  \"files\": [");
            // Puts a comma before each item but the first. It is still true after the loop when
            // there are no rows, and the list then closes on the same line as "[]".
            bool first = true;
            for (const DiffRow* r : rows) {
                std::string item = first ? "\n    {" : ",\n    {";
                first = false;
                item += JsonPathMember("path", r->path) + ", ";
                item += r->nativePath ? JsonPathMember("native_path", *r->nativePath)
                                      : std::string("\"native_path\": null");
                item += ", \"change\": \"" + std::string(ChangeName(r->change)) + "\", " +
                        jsonDeltas(*r) + "}";
                out.Write(item);
            }
            out.Write(std::string(first ? "]" : "\n  ]") + ",\n  \"total\": {" + jsonDeltas(total) +
                      "}\n}\n");
            break;
        }
    }
}
