// SPDX-License-Identifier: MIT
// kelmora-count's outputs for scripts and people beyond the Results report: the blank and
// both columns, TSV, standard input as a file, summaries, --sum and --diff.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "CliFixture.h"

namespace {

// Two files with every kind of line: code, comment, both and blank.
void MakeSources(const TempDir& dir) {
    // One file gives each of the four counts: four lines, two with code, two with comment, one
    // blank and one both. A line with code and comment is in both columns, so lines = code +
    // comment + blank - both, here 2 + 2 + 1 - 1 = 4. The expected totals in the tests below rest
    // on these exact contents.
    dir.Write("src/a.c", "int a; // both\n\n/* comment */\ncode;\n");
    dir.Write("src/lib/b.h", "\n\n// c\n");
    // The upper-case extension matters: the summary by extension expects this file in the same
    // group as a.c.
    dir.Write("src/lib/c.C", "x;\n");
}

// The total row can be checked from the three files: 4 + 3 + 1 = 8 lines, and 3 code + 3 comment +
// 3 blank - 1 both = 8 as well. Counts are padded to two digits and rows end in CR LF.
TEST_F(CliTest, AllColumnsShowBlankAndBoth) {
    MakeSources(m_dir);
    const ToolResult r = Run({"--columns", "all", "src"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Lines\tCode\tComment\tBlank\tBoth\t\tFile\r\n\r\n"
              "04\t02\t02\t01\t01\t\t" +
                  E("src/a.c") +
                  "\r\n"
                  "03\t00\t01\t02\t00\t\t" +
                  E("src/lib/b.h") +
                  "\r\n"
                  "01\t01\t00\t00\t00\t\t" +
                  E("src/lib/c.C") +
                  "\r\n"
                  "\r\n08\t03\t03\t03\t01\t\tTotal\r\n");
    // The default report stays the one Go writes.
    EXPECT_EQ(Run({"--columns=default", "src"}).out,
              GoReport({E("src/a.c"), E("src/lib/b.h"), E("src/lib/c.C")}));
}

// A tab inside a file name has to be written as backslash and t, or the row would gain a field and
// scripts splitting on tabs would read the wrong columns.
TEST_F(CliTest, TsvHasNativePathsAndLineFeeds) {
    m_dir.Write("t\tab.c", "x;\n");
    m_dir.Write("back\\slash.c", "y;\n");
    // Expected paths are built from the real folder here, not with E() as in the report tests,
    // because TSV names files by their native path. The operands are relative, yet the rows come
    // out absolute.
    const std::string root = m_dir.path().string() + "/";
    const ToolResult r = Run({"--format", "tsv", "t\tab.c", "gone.c"});
    EXPECT_EQ(r.status, 1);
    // The failed row leaves its five counts empty instead of writing zeros, so a script can tell
    // an unread file from an empty one. It adds nothing to the total, which stays at the one line
    // of the good file, while the exit status becomes 1.
    EXPECT_EQ(r.out,
              "kind\tlines\tcode\tcomment\tblank\tboth\tpath\n"
              "file\t1\t1\t0\t0\t0\t" +
                  root + "t\\tab.c\n" + "failed\t\t\t\t\t\t" + root + "gone.c\n" +
                  "total\t1\t1\t0\t0\t0\t\n");
    EXPECT_EQ(r.err, "kelmora-count: " + root + "gone.c: No such file or directory\n");
}

TEST_F(CliTest, DashIsStandardInputCountedAsOneFile) {
    m_dir.Write("a.c", "a;\n");
    // The piped text has three lines: one with code and comment, one blank, one comment. That
    // gives 03, 01, 02, and with a.c the total is 1 + 3 = 4 lines, 1 + 1 = 2 code and 0 + 2 = 2
    // comment.
    const ToolResult r = Run({"a.c", "-"}, "x; // y\n\n/* z */\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Lines\tCode\tComment\t\tFile\r\n\r\n"
              "01\t01\t00\t\t" +
                  E("a.c") +
                  "\r\n"
                  "03\t01\t02\t\t-\r\n"
                  "\r\n04\t02\t02\t\tTotal\r\n");
    // In a summary standard input is a group of its own.
    EXPECT_EQ(
        Run({"--by", "dir", "-", "a.c"}, "q;\n").out,
        "Lines\tCode\tComment\tFiles\t\tFolder\r\n\r\n01\t01\t00\t01\t\t-\r\n01\t01\t00\t01\t\t" +
            m_prefix + "\r\n\r\n02\t02\t00\t02\t\tTotal\r\n");
    const ToolResult json = Run({"--format=json", "-"}, "q;\n");
    // Standard input has no place on disk, so both path fields carry the dash. The search stops
    // after the line count and leaves the rest of the object unchecked.
    EXPECT_NE(json.out.find("{\"path\": \"-\", \"native_path\": \"-\", \"lines\": 1"),
              std::string::npos)
        << json.out;
}

TEST_F(CliTest, NoOperandCountsTheCurrentFolder) {
    MakeSources(m_dir);
    EXPECT_EQ(Run({}).out, GoReport({E("src/a.c"), E("src/lib/b.h"), E("src/lib/c.C")}));
    // An empty list of files is still an empty selection, not the current folder.
    EXPECT_EQ(Run({"--files-from", "-"}, "").out, "");
}

// The operand "src" is not part of args; the test appends it after the options.
struct SummaryCase {
    std::vector<std::string> args;
    // May hold the mark <src> where the drive form of the folder belongs. The parameters are made
    // before a fixture and its temporary folder exist, so the real path can only be filled in
    // while the test runs.
    std::string expected;
};

// CliTest is a plain fixture, so the parameter has to come in through WithParamInterface as a
// second base.
class CliSummaries : public CliTest, public testing::WithParamInterface<SummaryCase> {};

TEST_P(CliSummaries, GroupSortAndCut) {
    MakeSources(m_dir);
    // Five lines of pure code lift the totals of MakeSources from 8 to 13 lines and from 3 to 8
    // code, and make the files four. They also give the .h group more lines than .c, so sorting
    // has something to reorder.
    m_dir.Write("src/lib/d.h", "1;\n2;\n3;\n4;\n5;\n");
    std::vector<std::string> args = GetParam().args;
    args.push_back("src");
    const ToolResult r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected = GetParam().expected;
    // Replaces one mark per round and searches again from the start, so it ends only because the
    // inserted path does not itself contain <src>. The 5 is the length of the mark and must change
    // with it.
    for (std::size_t at; (at = expected.find("<src>")) != std::string::npos;) {
        expected.replace(at, 5, E("src"));
    }
    EXPECT_EQ(r.out, expected);
}

// In the first case lib holds b.h, c.C and d.h: 3 + 1 + 5 = 9 lines, of which 0 + 1 + 5 = 6 are
// code. In the second, .h has 3 + 5 = 8 lines and .c has 4 + 1 = 5, so sorting by lines puts the
// larger group first. The third shows one row of four, yet its total still covers all 13 lines.
INSTANTIATE_TEST_SUITE_P(Options, CliSummaries,
                         testing::Values(SummaryCase{{"--by", "dir"},
                                                     "Lines\tCode\tComment\tFiles\t\tFolder\r\n\r\n"
                                                     "04\t02\t02\t01\t\t<src>\\\r\n"
                                                     "09\t06\t01\t03\t\t<src>\\lib\\\r\n"
                                                     "\r\n13\t08\t03\t04\t\tTotal\r\n"},
                                         SummaryCase{
                                             {"--by", "ext", "--sort", "lines", "--format", "csv"},
                                             "kind,lines,code,comment,name,blank,both,files\r\n"
                                             "ext,8,5,1,.h,2,0,2\r\n"
                                             "ext,5,3,2,.c,1,1,2\r\n"
                                             "total,13,8,3,,3,1,4\r\n"},
                                         SummaryCase{{"--sort=name", "--top=1"},
                                                     "Lines\tCode\tComment\t\tFile\r\n\r\n"
                                                     "04\t02\t02\t\t<src>\\a.c\r\n"
                                                     "\r\n13\t08\t03\t\tTotal\r\n"}));

// By code the files rank d.h with 5, a.c with 2, c.C with 1 and b.h with 0, so a cut at two must
// drop b.h. Order is judged by where the names stand in the JSON text.
TEST_F(CliTest, SortedTopRowsKeepTheWholeTotal) {
    MakeSources(m_dir);
    m_dir.Write("src/lib/d.h", "1;\n2;\n3;\n4;\n5;\n");
    const ToolResult r = Run({"--sort", "code", "--top", "2", "--format", "json", "src"});
    const std::size_t d = r.out.find("d.h"), a = r.out.find("a.c");
    ASSERT_NE(d, std::string::npos) << r.out;
    ASSERT_NE(a, std::string::npos);
    EXPECT_LT(d, a);
    EXPECT_EQ(r.out.find("b.h"), std::string::npos);
    EXPECT_NE(r.out.find("\"total\": {\"lines\": 13, \"code\": 8"), std::string::npos);
}

TEST_F(CliTest, SumMergesShardsAsOneRunWouldWriteThem) {
    MakeSources(m_dir);
    m_dir.Write("shard1.txt", "src/lib/b.h\nsrc/a.c\n");
    m_dir.Write("shard2.txt", "gone.c\nsrc/lib/c.C\n");
    m_dir.Write("shard3.txt", "src/a.c\n");
    ASSERT_EQ(Run({"--format", "json", "--files-from", "shard1.txt", "-o", "1.json"}).status, 0);
    // The missing gone.c makes this run end with 1, but its output is still written, and the
    // failure is carried in it.
    ASSERT_EQ(Run({"--format", "json", "--files-from", "shard2.txt", "-o", "2.json"}).status, 1);
    ASSERT_EQ(Run({"--format", "json", "--files-from", "shard3.txt", "-o", "3.json"}).status, 0);
    for (const char* format : {"report", "json", "csv", "tsv"}) {
        SCOPED_TRACE(format);
        // The lists are given in the same order as the shard outputs below, since rows follow the
        // order of their inputs and the two texts are compared whole.
        const ToolResult whole =
            Run({"--format", format, "--files-from", "shard1.txt", "--files-from", "shard2.txt"});
        const ToolResult sum = Run({"--format", format, "--sum", "1.json", "2.json"});
        // Merging opens none of the sources again, yet the failure saved in 2.json still decides
        // the exit status.
        EXPECT_EQ(sum.status, 1) << sum.err;
        EXPECT_EQ(sum.out, whole.out);
    }
    // A path named in two shards is kept twice, as a run over a list naming it twice would.
    EXPECT_EQ(Run({"--sum", "3.json", "1.json"}).out,
              "Lines\tCode\tComment\t\tFile\r\n\r\n"
              "04\t02\t02\t\t" +
                  E("src/a.c") + "\r\n03\t00\t01\t\t" + E("src/lib/b.h") + "\r\n04\t02\t02\t\t" +
                  E("src/a.c") + "\r\n\r\n11\t04\t05\t\tTotal\r\n");
    // Well-formed JSON that is not an output of the tool. One such input refuses the whole merge:
    // status 2 and nothing on standard output, although 1.json before it is good.
    m_dir.Write("bad.json", "{\"files\": []}");
    const ToolResult bad = Run({"--sum", "1.json", "bad.json"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("'bad.json': not a version 1 output of kelmora-count"),
              std::string::npos)
        << bad.err;
}

TEST_F(CliTest, DiffOfTwoProjects) {
    // Two states of one project: a file changed, one removed, one added.
    m_dir.Write("p/keep.c", "same;\n");
    m_dir.Write("p/grow.c", "a;\n");
    m_dir.Write("p/old.c", "// gone soon\n");
    // Both saved states must be taken before grow.c is rewritten below, as they stand for the same
    // earlier moment in two formats.
    ASSERT_EQ(Run({"p", "-o", "before.kmr"}).status, 0);
    ASSERT_EQ(Run({"--format", "json", "p", "-o", "before.json"}).status, 0);
    // From one line to three: one more code line that also holds a comment, and one blank. The
    // deltas are therefore +2 lines, +1 code, +1 comment and +1 blank. With new.c added and old.c
    // removed, the total is 2 + 1 - 1 = +2 lines.
    m_dir.Write("p/grow.c", "a;\nb; // c\n\n");
    std::filesystem::remove(m_dir.path() / "p/old.c");
    m_dir.Write("p/new.c", "n;\n");
    ASSERT_EQ(Run({"p", "-o", "after.kmr"}).status, 0);

    const ToolResult r = Run({"--diff", "before.kmr", "after.kmr"});
    // Status 1 means that differences were found, not that something failed; keep.c is the same on
    // both sides and gets no row.
    EXPECT_EQ(r.status, 1) << r.err;
    // A project holds no blank counts, so its blank deltas stay empty.
    EXPECT_EQ(r.out,
              "Lines\tCode\tComment\tBlank\tChange\t\tFile\r\n\r\n"
              "+2\t+1\t+1\t\tchanged\t\t" +
                  E("p/grow.c") + "\r\n+1\t+1\t0\t\tadded\t\t" + E("p/new.c") +
                  "\r\n-1\t0\t-1\t\tremoved\t\t" + E("p/old.c") +
                  "\r\n\r\n+2\t+2\t0\t\t\t\tTotal\r\n");
    // A JSON output against the folder counted now: blank deltas too.
    const ToolResult json = Run({"--diff", "--format", "csv", "before.json", "p"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out,
              "change,lines,code,comment,blank,path,native_path\r\n"
              "changed,+2,+1,+1,+1," +
                  E("p/grow.c") + "," + m_dir.path().string() + "/p/grow.c\r\nadded,+1,+1,0,0," +
                  E("p/new.c") + "," + m_dir.path().string() + "/p/new.c\r\nremoved,-1,0,-1,0," +
                  E("p/old.c") + "," + m_dir.path().string() +
                  "/p/old.c\r\ntotal,+2,+2,0,+1,,\r\n");
    // No difference: exit 0 and only the total.
    const ToolResult same = Run({"--diff", "after.kmr", "p"});
    // Blank counts known on one side only do not make a difference: the column stays empty and the
    // status is 0.
    EXPECT_EQ(same.status, 0) << same.out;
    EXPECT_EQ(same.out,
              "Lines\tCode\tComment\tBlank\tChange\t\tFile\r\n\r\n\r\n0\t0\t0\t\t\t\tTotal\r\n");
    // An input that cannot be read ends with 2, which scripts can tell from the 1 for differences.
    EXPECT_EQ(Run({"--diff", "before.kmr", "nothing.kmr"}).status, 2);
}

// A file that could not be counted on a side is named, is neither added nor removed, and
// the comparison ends as trouble (2), as diff ends when it cannot read a file.
TEST_F(CliTest, DiffNamesTheFilesASideCouldNotCount) {
    m_dir.Write("p/keep.c", "same;\n");
    m_dir.Write("p/fifo.c", "x;\n");
    const std::string dir = m_dir.path().string();
    // late.c does not exist yet, so before.json records it as failed. Once it is written,
    // after.json has counts for it, but with nothing known about the earlier side it must not be
    // reported as added.
    ASSERT_EQ(Run({"--format", "json", "p", "late.c", "-o", "before.json"}).status, 1);
    m_dir.Write("late.c", "y;\n");
    ASSERT_EQ(Run({"--format", "json", "p", "late.c", "-o", "after.json"}).status, 0);
    const ToolResult saved = Run({"--diff", "before.json", "after.json"});
    EXPECT_EQ(saved.status, 2);
    EXPECT_EQ(saved.out.find("added"), std::string::npos) << saved.out;
    EXPECT_NE(saved.err.find("kelmora-count: before.json: " + dir + "/late.c: No such file"),
              std::string::npos)
        << saved.err;

    // The regular file has to go first, because mkfifo fails on a name that exists. The saved side
    // then has counts for fifo.c while the walk of p finds something it will not count.
    std::filesystem::remove(m_dir.path() / "p/fifo.c");
    ASSERT_EQ(::mkfifo((m_dir.path() / "p/fifo.c").c_str(), 0644), 0);
    const ToolResult walked = Run({"--diff", "after.json", "p"});
    EXPECT_EQ(walked.status, 2);
    EXPECT_EQ(walked.out.find("fifo.c"), std::string::npos) << walked.out;  // not removed
    EXPECT_NE(walked.err.find("left out '" + dir + "/p/fifo.c': not a regular file"),
              std::string::npos)
        << walked.err;
}

// Files are paired by their path below each operand, so v1/src/a.c meets v2/src/a.c, and the row
// names the file on the second side. b.c is equal in both copies and gets no row.
TEST_F(CliTest, DiffMatchesTwoCopiesOfATreeBelowTheirFolders) {
    m_dir.Write("v1/src/a.c", "a;\n");
    m_dir.Write("v1/b.c", "b;\n");
    m_dir.Write("v2/src/a.c", "a;\na2;\n");
    m_dir.Write("v2/b.c", "b;\n");
    const ToolResult r = Run({"--diff", "--format", "tsv", "v1", "v2"});
    EXPECT_EQ(r.status, 1);
    // Two folders hold their files' contents: the lines added and removed follow the deltas.
#ifdef KELMORA_HAVE_GIT
    EXPECT_EQ(r.out,
              "change\tlines\tcode\tcomment\tblank\tadded\tremoved\tpath\n"
              "changed\t+1\t+1\t0\t0\t+1\t0\t" +
                  m_dir.path().string() + "/v2/src/a.c\ntotal\t+1\t+1\t0\t0\t+1\t0\t\n");
#else
    // Without KELMORA_HAVE_GIT the added and removed columns are missing from the heading and the
    // rows alike, not left empty; the deltas are the same in both builds.
    EXPECT_EQ(r.out,
              "change\tlines\tcode\tcomment\tblank\tpath\n"
              "changed\t+1\t+1\t0\t0\t" +
                  m_dir.path().string() + "/v2/src/a.c\ntotal\t+1\t+1\t0\t0\t\n");
#endif
}

}  // namespace
