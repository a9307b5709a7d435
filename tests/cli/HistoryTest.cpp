// SPDX-License-Identifier: MIT
// --history: one row per commit, oldest first, each row what --rev of that commit counts;
// the first-parent line or every commit; thinned by --every and --since; ranges as git
// names them; a shallow clone counted as far as it goes; a storm of merges; bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"
#include "cli/Json.h"
#include "tests/support/GitFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Builds git repositories with fixed dates, runs the tool on them with --history and compares its
// rows with git's own answers and with counts worked out by hand. SetUp makes a fresh repository
// for each fixture test, History runs the tool there and hands the CSV to ParseCsv, and Ids keeps
// the commit ids so that order can be compared. The expected rows rest on the exact order, dates
// and contents of the commits in SetUp, so a change there shifts numbers in several tests. The
// storm test stands apart and makes its own repository.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Splits at newlines only, so a carriage return stays on its line. Empty lines are dropped, and
// for CSV output the size is the number of rows plus one for the header.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

struct Row {
    std::string commit, date;
    std::int64_t files, lines, code, comment, blank, both;
};

// Index 0 is the header, so reading starts at 1; output that is empty or holds the header alone
// gives no rows, which the empty ranges in RangesAndThinning count on.
std::vector<Row> ParseCsv(const std::string& csv) {
    std::vector<Row> rows;
    const std::vector<std::string> lines = Lines(csv);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Row row{};
        std::string field;
        std::istringstream in(lines[i]);
        std::getline(in, row.commit, ',');
        std::getline(in, row.date, ',');
        // The pointers stand in the order of the CSV columns; a column moved in the tool's output
        // must move here too, or the counts land in the wrong members without an error.
        std::int64_t* const numbers[] = {&row.files,   &row.lines, &row.code,
                                         &row.comment, &row.blank, &row.both};
        for (std::int64_t* n : numbers) {
            // stoll stops at the first character that is not part of the number, so a carriage
            // return after the last column does no harm; a field with no number at all throws.
            std::getline(in, field, ',');
            *n = std::stoll(field);
        }
        rows.push_back(row);
    }
    return rows;
}

// A history with edits, a side branch merged back, a rename and a deletion, a day apart.
class HistoryTest : public testing::Test {
  protected:
    // Leaves eight commits, dated 1 to 8 January at 10:00 UTC: two on main, two on side, one more
    // on main, the merge, the move and the notes. The first-parent line passes over the two on
    // side and holds six: index 0 is 1 January, 1 is the 2nd, 2 is the 5th, and 3, 4 and 5 are the
    // 6th, 7th and 8th.
    void SetUp() override {
        if (!HaveGit()) {
            GTEST_SKIP() << "git is not installed";
        }
        work = dir.path() / "work";
        std::filesystem::create_directories(work);
        ASSERT_EQ(RunGit(work, "init -q"), 0);
        Commit("src/a.c", "a;\n// two\n", "2024-01-01T10:00:00Z");
        Commit("src/b.h", "/* b */\nb;\n\n", "2024-01-02T10:00:00Z");
        ASSERT_EQ(RunGit(work, "checkout -q -b side"), 0);
        Commit("src/a.c", "a;\n// two\nthree;\n", "2024-01-03T10:00:00Z");
        Commit("side.c", "side;\n", "2024-01-04T10:00:00Z");
        // Needs the repository's first branch to be called main.
        ASSERT_EQ(RunGit(work, "checkout -q main"), 0);
        Commit("src/b.h", "/* b */\nb;\n\nmore;\n", "2024-01-05T10:00:00Z");
        // main has moved on since side branched off, so this commit has two parents. side touched
        // a.c and side.c and main touched b.h, so the merge meets no conflict.
        ASSERT_EQ(RunGit(work, "merge -q --no-ff side -m merged", nullptr, "2024-01-06T10:00:00Z"),
                  0);
        // git mv does not create the target folder.
        std::filesystem::create_directories(work / "lib");
        ASSERT_EQ(RunGit(work, "mv src/a.c lib/a.c"), 0);
        ASSERT_EQ(RunGit(work, "rm -q src/b.h"), 0);
        ASSERT_EQ(RunGit(work, "commit -q -m moved", nullptr, "2024-01-07T10:00:00Z"), 0);
        // By default this commit counts the same as the one before it; only a run with --ext txt
        // takes the file in.
        Write(work / "notes.txt", "not counted\n");
        ASSERT_EQ(RunGit(work, "add notes.txt"), 0);
        ASSERT_EQ(RunGit(work, "commit -q -m notes", nullptr, "2024-01-08T10:00:00Z"), 0);
    }
    // Stages everything in the work tree, not just this file, and uses the file name as the
    // message, in single quotes, so the name must not hold one. A failed ASSERT leaves only this
    // helper, and SetUp goes on to its next step.
    void Commit(const std::string& file, const std::string& bytes, const std::string& date) {
        Write(work / file, bytes);
        ASSERT_EQ(RunGit(work, "add -A"), 0);
        ASSERT_EQ(RunGit(work, "commit -q -m '" + file + "'", nullptr, date), 0);
    }
    // Runs in the work folder with CSV output and returns the rows even when the status is not the
    // expected one: a function that returns a value cannot use ASSERT, so the mismatch is recorded
    // and the caller carries on.
    std::vector<Row> History(const std::vector<std::string>& more, int status = 0) {
        std::vector<std::string> args = {"--format", "csv"};
        args.insert(args.end(), more.begin(), more.end());
        const ToolResult r = RunTool(args, work);
        EXPECT_EQ(r.status, status) << r.err;
        return ParseCsv(r.out);
    }
    std::vector<std::string> Ids(const std::vector<Row>& rows) {
        std::vector<std::string> ids;
        for (const Row& row : rows) {
            ids.push_back(row.commit);
        }
        return ids;
    }
    TempDir dir;
    // A level below the temporary folder, so that a clone, an output file or the import stream can
    // lie beside the repository, and the folder above it can serve as a place outside any
    // repository.
    std::filesystem::path work;
};

TEST_F(HistoryTest, EachRowIsWhatTheRevisionCounts) {
    const std::vector<Row> rows = History({"--history"});
    EXPECT_EQ(Ids(rows), Lines(GitOutput(work, "rev-list --first-parent --reverse HEAD")));
    // Six of the eight commits: the two on side are reached only through the merge's second
    // parent.
    ASSERT_EQ(rows.size(), 6u);
    for (const Row& row : rows) {
        // A second run counts the same commit by --rev, so each row is held against another way
        // into the tool and not only against fixed numbers.
        const ToolResult r = RunTool({"--rev", row.commit, "--format", "json"}, work);
        std::string error;
        const std::optional<JsonValue> doc = ParseJson(r.out, error);
        ASSERT_TRUE(doc) << error;
        const JsonValue* total = doc->Find("total");
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->Find("files")->integer, row.files) << row.commit;
        EXPECT_EQ(total->Find("lines")->integer, row.lines) << row.commit;
        EXPECT_EQ(total->Find("code")->integer, row.code) << row.commit;
        EXPECT_EQ(total->Find("comment")->integer, row.comment) << row.commit;
        EXPECT_EQ(total->Find("blank")->integer, row.blank) << row.commit;
        EXPECT_EQ(total->Find("both")->integer, row.both) << row.commit;
        // %cd is the committer date. format-local prints it in the time zone git runs in and the Z
        // is plain text in the format, so the comparison needs git to run in UTC.
        EXPECT_EQ(row.date,
                  GitOutput(work, "show -s --format=%cd --date=format-local:'%Y-%m-%dT%H:%M:%SZ' " +
                                      row.commit));
    }
    // By hand: the last commit holds lib/a.c (3 lines: 2 code, 1 comment) and side.c.
    EXPECT_EQ(rows.back().files, 2);
    EXPECT_EQ(rows.back().lines, 4);
    EXPECT_EQ(rows.back().comment, 1);
}

// Checks the order first and the set of ids afterwards. Any order with parents before children
// passes, since git's own listing may place unrelated commits differently.
TEST_F(HistoryTest, AllParentsListsEveryCommitAfterItsParents) {
    const std::vector<Row> rows = History({"--history", "--all-parents"});
    std::vector<std::string> ids = Ids(rows);
    std::vector<std::string> expected = Lines(GitOutput(work, "rev-list HEAD"));
    ASSERT_EQ(ids.size(), expected.size());
    std::set<std::string> seen;
    std::map<std::string, std::vector<std::string>> parents;
    // Each line is a commit id followed by its parents' ids: none for the root, two for the merge.
    for (const std::string& line : Lines(GitOutput(work, "rev-list --parents HEAD"))) {
        std::istringstream in(line);
        std::string id, parent;
        in >> id;
        while (in >> parent) {
            parents[id].push_back(parent);
        }
    }
    for (const std::string& id : ids) {
        // The root has no entry in the map, so the lookup adds an empty list and the loop does
        // nothing.
        for (const std::string& parent : parents[id]) {
            EXPECT_EQ(seen.count(parent), 1u) << id << " before its parent " << parent;
        }
        seen.insert(id);
    }
    // Must come after the order check, which sorting would spoil. Sorted lists, unlike sets, would
    // also show a commit listed twice.
    std::sort(ids.begin(), ids.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
}

TEST_F(HistoryTest, RangesAndThinning) {
    const std::vector<std::string> line =
        Lines(GitOutput(work, "rev-list --first-parent --reverse HEAD"));
    // The newest n ids, still oldest first; n must not exceed the six in line.
    const auto last = [&](std::size_t n) {
        return std::vector<std::string>(line.end() - static_cast<std::ptrdiff_t>(n), line.end());
    };
    // --every counts back from the newest row, so the last commit is kept: of indexes 0 to 5, 2
    // keeps 5, 3 and 1, 4 keeps 5 and 1, and 100 keeps 5 alone. --since includes its own second:
    // the merge at 10:00:00Z stays for that time and falls out one second later, and
    // 12:00:01+02:00 is that same later moment. With both, --since cuts first to indexes 2 to 5,
    // then every second one from the end leaves 5 and 3.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> ids;
    } rows[] = {
        {{"--history=HEAD~2"}, std::vector<std::string>(line.begin(), line.end() - 2)},
        {{"--history", "HEAD~3..HEAD"}, last(3)},
        {{"--history=HEAD~3..HEAD"}, last(3)},
        {{"--history", "HEAD~3.."}, last(3)},
        {{"--history", "--every", "2"}, {line[1], line[3], line[5]}},
        {{"--history", "--every", "4"}, {line[1], line[5]}},
        {{"--history", "--every", "100"}, {line[5]}},
        {{"--history", "--since", "2024-01-05"}, last(4)},
        {{"--history", "--since", "2024-01-06T10:00:00Z"}, last(3)},
        {{"--history", "--since", "2024-01-06T10:00:01Z"}, last(2)},
        {{"--history", "--since", "2024-01-06 12:00:01+02:00"}, last(2)},
        {{"--history", "--since", "2024-01-05", "--every", "2"}, {line[3], line[5]}},
        {{"--history", "--since", "2030-01-01"}, {}},
        {{"--history", "HEAD..HEAD"}, {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Ids(History(row.args)), row.ids) << row.args[row.args.size() - 1];
    }
}

TEST_F(HistoryTest, AFolderOfTheRepositoryAndTheWalksRules) {
    const std::vector<Row> whole = History({"--history"});
    const std::vector<Row> src = History({"--history", "src"});
    // A commit without the folder still gets its row, with zero counts, so both histories have the
    // same length.
    ASSERT_EQ(src.size(), whole.size());
    EXPECT_EQ(src.back().files, 0);  // src/ is gone by then
    EXPECT_EQ(src[1].files, 2);
    // At index 1 the tree holds src/a.c and src/b.h, and only the second is a header.
    const std::vector<Row> headers = History({"--history", "--filter", "header"});
    EXPECT_EQ(headers[1].files, 1);
    // The last tree holds lib/a.c and side.c; without lib/ one file is left.
    const std::vector<Row> excluded = History({"--history", "--exclude", "lib/"});
    EXPECT_EQ(excluded.back().files, 1);
    // A pattern with a slash depends on where a tree stands, not only on what it holds.
    const std::vector<Row> placed = History({"--history", "--exclude", "src/*.h"});
    // src/b.h is left out and src/a.c stays. In the last tree nothing lies in src, so the pattern
    // takes nothing away from the two files there.
    EXPECT_EQ(placed[1].files, 1);
    EXPECT_EQ(placed.back().files, 2);
    // --ext adds to the usual file types: lib/a.c, side.c and now notes.txt.
    const std::vector<Row> withText = History({"--history", "--ext", "txt"});
    EXPECT_EQ(withText.back().files, 3);
}

TEST_F(HistoryTest, FormatsWriteOneRowPerCommit) {
    const ToolResult report = RunTool({"--history"}, work);
    ASSERT_EQ(report.status, 0) << report.err;
    // Without --format the columns are split by tabs and lines end in a carriage return and a
    // newline, while --format tsv below must hold no carriage return.
    const std::string header = "commit\tdate\tfiles\tlines\tcode\tcomment\tblank\tboth\r\n";
    EXPECT_EQ(report.out.substr(0, header.size()), header);
    // 41 characters are a 40-digit commit id and the tab after it; the first row must be the root
    // commit.
    EXPECT_EQ(report.out.substr(header.size(), 41),
              GitOutput(work, "rev-list --max-parents=0 HEAD") + "\t");
    const ToolResult tsv = RunTool({"--history", "--format", "tsv"}, work);
    // The header and six rows, each ended by a newline.
    EXPECT_EQ(std::count(tsv.out.begin(), tsv.out.end(), '\n'), 7);
    EXPECT_EQ(tsv.out.find('\r'), std::string::npos);
    // The path is relative to the work folder, so the file lands beside the repository. With -o
    // the same text still goes to standard output, which the last check compares byte for byte.
    const ToolResult json = RunTool({"--history", "--format", "json", "-o", "../h.json"}, work);
    std::string error;
    const std::optional<JsonValue> doc = ParseJson(json.out, error);
    ASSERT_TRUE(doc) << error;
    ASSERT_EQ(doc->Find("commits")->items.size(), 6u);
    EXPECT_EQ(doc->Find("commits")->items[0].Find("date")->string, "2024-01-01T10:00:00Z");
    EXPECT_EQ(Slurp(dir.path() / "h.json"), json.out);
}

TEST_F(HistoryTest, AShallowCloneIsCountedAsFarAsItGoes) {
    ASSERT_EQ(RunGit(dir.path(), "clone -q --depth 2 file://" + work.string() + " shallow"), 0);
    const ToolResult r = RunTool({"--history", "--format", "csv"}, dir.path() / "shallow");
    // Cut-off history gives status 1, yet the rows that could be counted are still written.
    EXPECT_EQ(r.status, 1);
    const std::vector<Row> rows = ParseCsv(r.out);
    ASSERT_EQ(rows.size(), 2u);
    // rows[0] is the oldest commit the clone has, the one whose parent was not fetched.
    EXPECT_NE(r.err.find("the history stops at " + rows[0].commit), std::string::npos) << r.err;
    EXPECT_EQ(rows.back().commit, GitOutput(work, "rev-parse HEAD"));
}

// Each refusal gives status 2, a message on the error stream and nothing on standard output, so no
// half-made table can be taken for a result.
TEST_F(HistoryTest, BadInput) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } rows[] = {
        {{"--history=nosuch"}, "unknown revision 'nosuch'"},
        {{"--history", "nosuch..HEAD"}, "unknown revision 'nosuch'"},
        {{"--history", "HEAD...HEAD~1"}, "a range is written A..B"},
        {{"--history", "--since", "yesterday"}, "invalid date for --since"},
        {{"--history", "--since", "2024-13-01"}, "invalid date for --since"},
        {{"--history", "--every", "0"}, "invalid number for --every"},
        {{"--history", "--by", "dir"}, "no --by, --sort or --top"},
        {{"--history", "src", "lib"}, "--history counts one folder"},
        {{"--history", "--rev", "HEAD"}, "--rev and --history do not combine"},
    };
    for (const auto& row : rows) {
        const ToolResult r = RunTool(row.args, work);
        EXPECT_EQ(r.status, 2) << row.args.back();
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The repository lies in a folder below this one, and git looks for a repository only in the
    // current folder and upwards.
    const ToolResult outside = RunTool({"--history"}, dir.path());
    EXPECT_EQ(outside.status, 2);
    EXPECT_NE(outside.err.find("no git repository"), std::string::npos) << outside.err;
}

// 10,000 commits, every other one a merge of a side line, made by fast-import.
TEST(HistoryStorm, TenThousandCommitsOfMerges) {
    if (!HaveGit()) {
        GTEST_SKIP() << "git is not installed";
    }
    TempDir dir;
    const auto work = dir.path() / "storm";
    std::filesystem::create_directories(work);
    ASSERT_EQ(RunGit(work, "init -q"), 0);
    std::ostringstream stream;
    int mark = 0;
    // Appends one commit to the stream and returns its mark, by which later commits name it as a
    // parent. n gives both the time, in seconds after a fixed start, and the file's text, so each
    // commit differs from the others.
    const auto commit = [&](const std::string& branch, const std::string& file, int n,
                            const std::vector<int>& from) {
        std::string body = std::to_string(n);
        body.insert(0, 1, 'x');
        body += ";\n";
        stream << "commit refs/heads/" << branch << "\nmark :" << ++mark
               << "\ncommitter Ann <ann@example.org> " << 1700000000 + n << " +0000\ndata 1\nc\n";
        for (std::size_t i = 0; i < from.size(); ++i) {
            // The first parent must be written as from, since fast-import starts the new tree from
            // it; the others follow as merge lines.
            stream << (i == 0 ? "from :" : "merge :") << from[i] << "\n";
        }
        // The data count must be the exact number of bytes: for n = 0 the body is "x0;" and a
        // newline, so 4.
        stream << "M 100644 inline " << file << "\ndata " << body.size() << "\n" << body << "\n";
        return mark;
    };
    int main = commit("main", "m.c", 0, {});
    int side = main;
    // Each of the 4,999 turns adds one side commit and one merge. With the root that makes 9,999
    // commits, 5,000 of them on main's first-parent line.
    for (int i = 1; i < 5000; ++i) {
        std::string file = std::to_string(i % 50);
        file.insert(0, 1, 's');
        file += ".c";
        side = commit("side", file, 2 * i, {side});
        main = commit("main", "m.c", 2 * i + 1, {main, side});
    }
    // The unnamed stream closes at the end of this statement, so the whole file is written before
    // git reads it.
    std::ofstream(dir.path() / "stream") << stream.str();
    ASSERT_EQ(RunGit(work, "fast-import --quiet < ../stream"), 0);
    // fast-import writes objects and branches but no work tree; the checkout puts HEAD on main,
    // where a history without a revision starts.
    ASSERT_EQ(RunGit(work, "checkout -q main"), 0);
    const ToolResult first = RunTool({"--history", "--format", "csv"}, work);
    EXPECT_EQ(first.status, 0) << first.err;
    // 5,000 rows and the header; with --all-parents below, 9,999 rows and the header.
    EXPECT_EQ(Lines(first.out).size(), 5001u);
    const ToolResult all = RunTool({"--history", "--all-parents", "--format", "csv"}, work);
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(Lines(all.out).size(), 10000u);
    // fast-import's merges keep the first parent's tree: the newest commit holds m.c alone,
    // the side line's newest its 50 files and the m.c it started from.
    const std::vector<Row> rows = ParseCsv(all.out);
    EXPECT_EQ(rows.back().files, 1);
    EXPECT_EQ(std::max_element(rows.begin(), rows.end(),
                               [](const Row& a, const Row& b) { return a.files < b.files; })
                  ->files,
              51);
}

}  // namespace
