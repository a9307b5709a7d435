// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the command-line tool in a fresh temporary folder for each test and checks its exit status,
// standard output, standard error and the files it writes. Expected reports come either from
// GoReport, which counts the same entries inside the test process, or from literal bytes where the
// exact layout matters. The statuses expected here are 0 for a clean run, 1 when a listed file
// could not be opened but the run went on, and 2 for a bad command line, a read error, or an input
// or output file that cannot be used.
TEST_F(CliTest, WalkOrderFilterAndDuplicates) {
    MakeTree();
    // The second and third operands name files the walk of src has already listed. The third has
    // SRC in the wrong case and a .. step, so it matches src/main.cpp only after the path is
    // folded. That leaves six entries; app.rc is missing because the default filter takes no
    // resource files.
    const ToolResult r = Run({"src", "src/b.c", m_dir.path().string() + "/SRC/../src/main.cpp"});
    // Files of each level sorted without regard to case, then sub-folders in the same
    // order; hidden names and linked folders left out; a linked file counts; paths
    // already listed (in any case) come once.
    const std::vector<std::string> entries = {E("src/b.c"),       E("src/link.c"),
                                              E("src/main.cpp"),  E("src/Util.H"),
                                              E("src/Alpha/a.c"), E("src/lib/z.hpp")};
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GoReport(entries));
    // A blank line follows the heading, while the report of an empty selection has no text at all.
    // This keeps the comparison above from passing with two empty strings.
    EXPECT_NE(r.out.find("\r\n\r\n"), std::string::npos);
}

TEST_F(CliTest, FiltersPickTheirFiles) {
    MakeTree();
    struct Row {
        const char* filter;
        std::vector<std::string> names;
    };
    // The rows for source, header and resource split the tree between them, and the row for all
    // joins them again in walk order. Files of src come before those of its sub-folders, so Util.H
    // stands ahead of Alpha/a.c.
    for (const Row& row :
         {Row{"source", {"src/b.c", "src/link.c", "src/main.cpp", "src/Alpha/a.c"}},
          Row{"header", {"src/Util.H", "src/lib/z.hpp"}}, Row{"resource", {"src/app.rc"}},
          Row{"all",
              {"src/app.rc", "src/b.c", "src/link.c", "src/main.cpp", "src/Util.H", "src/Alpha/a.c",
               "src/lib/z.hpp"}}}) {
        std::vector<std::string> entries;
        for (const std::string& name : row.names) {
            entries.push_back(E(name));
        }
        const ToolResult r = Run({"--filter", row.filter, "src"});
        EXPECT_EQ(r.out, GoReport(entries)) << row.filter;
    }
}

TEST_F(CliTest, SameReportForEveryNumberOfJobs) {
    for (int i = 0; i < 300; ++i) {
        // File number i holds i blank lines and one line of code with a comment, so f0.c has 1
        // line and f299.c has 300. With no two rows alike, a result put in another file's place
        // changes the report.
        m_dir.Write("many/f" + std::to_string(i) + ".c",
                    std::string(static_cast<std::size_t>(i), '\n') + "x; // y\n");
    }
    const ToolResult one = Run({"-j", "1", "many"});
    // The single-job run is the reference for the loop, so the test stops here if it failed.
    ASSERT_EQ(one.status, 0);
    for (const char* jobs : {"2", "7", "64"}) {
        EXPECT_EQ(Run({"--jobs", jobs, "many"}).out, one.out) << jobs;
    }
}

TEST_F(CliTest, OpenFailuresAreRowsAndExitOne) {
    m_dir.Write("ok.c", "x;\n");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. The
    // tool has to turn it down by its file type for this test to end.
    ASSERT_EQ(::mkfifo((m_dir.path() / "fifo.c").c_str(), 0600), 0);
    fs::create_directory(m_dir.path() / "dir.c");
    // The last two operands are in drive form. Nothing maps x: to a folder, while c: stands for
    // the root, so c:\dev\zero is the device /dev/zero and is refused as not being a regular file.
    const ToolResult r = Run({"ok.c", "gone.c", "fifo.c", "x:\\nowhere\\a.c", "c:\\dev\\zero"});
    EXPECT_EQ(r.status, 1);
    // Failed files keep their place among the rows but add nothing to the total, which is that of
    // ok.c alone.
    EXPECT_EQ(r.out,
              "Lines\tCode\tComment\t\tFile\r\n\r\n"
              "01\t01\t00\t\t" +
                  E("ok.c") +
                  "\r\n"
                  "File Open Failed\t" +
                  E("gone.c") +
                  "\r\n"
                  "File Open Failed\t" +
                  E("fifo.c") +
                  "\r\n"
                  "File Open Failed\tx:\\nowhere\\a.c\r\n"
                  "File Open Failed\tc:\\dev\\zero\r\n"
                  "\r\n01\t01\t00\t\tTotal\r\n");
    // The messages give the native path, unlike the rows, which give the drive form.
    for (const std::string& said :
         {(m_dir.path() / "gone.c").string() + ": No such file or directory",
          (m_dir.path() / "fifo.c").string() + ": not a regular file",
          std::string("/dev/zero: not a regular file")}) {
        EXPECT_NE(r.err.find("kelmora-count: " + said + "\n"), std::string::npos) << r.err;
    }
}

// A folder named in drive form is walked as the same folder in native form is.
TEST_F(CliTest, ADriveFormFolderIsWalked) {
    MakeTree();
    const ToolResult native = Run({"src"});
    ASSERT_EQ(native.status, 0) << native.err;
    // A trailing backslash must make no difference to the walk or to the paths written.
    for (const std::string& operand : {E("src"), E("src") + "\\"}) {
        const ToolResult r = Run({operand});
        EXPECT_EQ(r.status, 0) << operand << ": " << r.err;
        EXPECT_EQ(r.out, native.out) << operand;
    }
}

TEST_F(CliTest, ReadErrorCutsTheReportAndKeepsTheOldOutputFile) {
    m_dir.Write("ok.c", "x;\n");
    m_dir.Write("old.txt", "previous report");
    // On Linux this file opens normally, but a read at offset 0 fails because nothing is mapped at
    // that address. That gives a read error after a successful open, which an ordinary file cannot
    // easily provide.
    if (::access("/proc/self/mem", R_OK) != 0) {
        GTEST_SKIP() << "no /proc/self/mem here";
    }
    // The second ok.c stands after the failing file to show that the run stops there.
    const ToolResult r = Run({"-o", "old.txt", "ok.c", "/proc/self/mem", "ok.c"});
    EXPECT_EQ(r.status, 2);
    // The report ends after the first row: no row for the failing file, none for the second ok.c
    // and no total.
    EXPECT_EQ(r.out, "Lines\tCode\tComment\t\tFile\r\n\r\n01\t01\t00\t\t" + E("ok.c") + "\r\n");
    EXPECT_NE(r.err.find("An unknown error occurred while accessing c:\\proc\\self\\mem."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Slurp(m_dir.path() / "old.txt"), "previous report");
    // No file with .old.txt. inside its name may stay behind in the folder after the failed run.
    for (const auto& entry : fs::directory_iterator(m_dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".old.txt."), std::string::npos);
    }
}

TEST_F(CliTest, OutputFileGetsTheSameBytes) {
    m_dir.Write("a.c", "a;\n");
    m_dir.Write("out/report.txt", "stale");
    // With -o the report goes to the file and to standard output alike, and the stale text is
    // replaced whole. The option may also follow the operands.
    const ToolResult r = Run({"a.c", "-o", "out/report.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Slurp(m_dir.path() / "out/report.txt"), r.out);
    // A missing folder is an error; the tool does not create it.
    const ToolResult bad = Run({"a.c", "-o", "no/such/folder/report.txt"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("cannot write 'no/such/folder/report.txt'"), std::string::npos);
}

TEST_F(CliTest, FilesFromStandardInput) {
    m_dir.Write("a.c", "a;\n");
    m_dir.Write("b.c", "b;\n");
    // The list mixes line endings and has an empty line: the carriage return is not part of the
    // name, and the empty line names no file. The order of the list is kept, so b.c comes before
    // a.c.
    const ToolResult r = Run({"--files-from", "-"}, "b.c\r\n\na.c\n");
    EXPECT_EQ(r.out, GoReport({E("b.c"), E("a.c")}));
    const ToolResult missing = Run({"--files-from", "nothing.txt"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read 'nothing.txt'"), std::string::npos);
}

// The report of nothing is empty; the script formats have their total in zeros, as JSON
// has.
TEST_F(CliTest, EmptySelectionWritesOnlyTheTotal) {
    fs::create_directory(m_dir.path() / "empty");
    for (const auto& [format, expected] : std::vector<std::pair<std::string, std::string>>{
             {"report", ""},
             {"csv",
              "kind,lines,code,comment,path,blank,both,native_path\r\ntotal,0,0,0,,0,0,\r\n"},
             {"tsv", "kind\tlines\tcode\tcomment\tblank\tboth\tpath\ntotal\t0\t0\t0\t0\t0\t\n"},
             {"json",
              "{\n  \"version\": 1,\n  \"files\": [],\n  \"total\": {\"lines\": 0, "
              "\"code\": 0, \"comment\": 0, \"blank\": 0, \"both\": 0, \"files\": 0}\n}\n"}}) {
        const ToolResult r = Run({"--format", format, "empty"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, expected) << format;
    }
    // Summaries have their own columns, a group name and a count of files in place of the paths,
    // and their total is also written when there are no groups.
    EXPECT_EQ(Run({"--format", "csv", "--by", "ext", "empty"}).out,
              "kind,lines,code,comment,name,blank,both,files\r\ntotal,0,0,0,,0,0,0\r\n");
    EXPECT_EQ(Run({"--format", "tsv", "--by", "dir", "empty"}).out,
              "kind\tlines\tcode\tcomment\tblank\tboth\tfiles\tname\ntotal\t0\t0\t0\t0\t0\t0\t\n");
}

TEST_F(CliTest, JsonAndCsvCarryTheSameRows) {
    // The comma in the name forces quotes around the CSV fields that hold it. The line is both
    // code and comment, so it counts once in each and once in the column for both.
    m_dir.Write("a,b.c", "a; /* c */\n");
    // A lone E9 byte is not valid UTF-8, which the CSV and JSON outputs treat differently.
    m_dir.Write(std::string("caf\xE9.c"), "x;\n");
    const ToolResult csv = Run({"--format", "csv", "a,b.c", "gone.c", std::string("caf\xE9.c")});
    EXPECT_EQ(csv.status, 1);
    const std::string native = m_dir.path().string() + "/";
    // The failed row leaves its counts empty instead of zero, and the E9 byte passes through
    // unchanged. The total adds the two counted files: 2 lines, 2 code, 1 comment, 1 both.
    EXPECT_EQ(csv.out,
              "kind,lines,code,comment,path,blank,both,native_path\r\n"
              "file,1,1,1,\"" +
                  E("a,b.c") + "\",0,1,\"" + native + "a,b.c\"\r\n" + "failed,,,," + E("gone.c") +
                  ",,," + native + "gone.c\r\n" + "file,1,1,0," + E(std::string("caf\xE9.c")) +
                  ",0,0," + native + "caf\xE9.c\r\n" + "total,2,2,1,,0,1,\r\n");
    EXPECT_EQ(csv.err, "kelmora-count: " + native + "gone.c: No such file or directory\n");
    const ToolResult json = Run({"--format", "json", "a,b.c", std::string("caf\xE9.c")});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("{\"path\": \"c:\\\\"), std::string::npos);  // backslashes doubled
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. The same form is used further down.
    EXPECT_EQ(json.out.rfind("{\n  \"version\": 1,\n", 0), 0u);
    EXPECT_NE(json.out.find("\"native_path\": \"" + native +
                            "a,b.c\", \"lines\": 1, \"code\": 1, "
                            "\"comment\": 1, \"blank\": 0, \"both\": 1}"),
              std::string::npos)
        << json.out;
    // JSON text has to be valid Unicode, so the bad byte becomes U+FFFD, written EF BF BD. A
    // base64 field beside each path then carries what the replacement lost.
    EXPECT_NE(json.out.find("caf\xEF\xBF\xBD.c\", \"path_base64\": \""), std::string::npos);
    EXPECT_NE(json.out.find("caf\xEF\xBF\xBD.c\", \"native_path_base64\": \""), std::string::npos);
    EXPECT_NE(json.out.find("\"total\": {\"lines\": 2, \"code\": 2, \"comment\": 1, \"blank\": 0, "
                            "\"both\": 1, \"files\": 2}"),
              std::string::npos);
}

TEST_F(CliTest, HostileFilesAreCountedWithoutTrouble) {
    // 100 MB of NUL bytes: one source line cut into 2046-character pieces, all blank.
    {
        const fs::path nul = m_dir.path() / "nul.c";
        std::ofstream(nul).close();
        // Growing the empty file fills it with zero bytes, without the test having to write them.
        fs::resize_file(nul, 100u << 20);
    }
    // The length is given because the text contains NUL bytes, where a plain C string would end.
    // The literal is split after \x7f since the E that follows is a hex digit and would be read as
    // part of the escape.
    m_dir.Write("binary.c", std::string("\x7f"
                                        "ELF\x02\x01\x01\0\0\0/*\xff\xfe\r\r\n",
                                        17));
    const ToolResult r = Run({"nul.c", "binary.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    // 100 MB is 104857600 bytes: 51250 full pieces of 2046 make 104857500, and the last 100 bytes
    // are one more, hence 51251. The comment opener behind the NULs in binary.c does not count as
    // a comment.
    EXPECT_EQ(r.out,
              "Lines\tCode\tComment\t\tFile\r\n\r\n"
              "51251\t00\t00\t\t" +
                  E("nul.c") +
                  "\r\n"
                  "01\t01\t00\t\t" +
                  E("binary.c") +
                  "\r\n"
                  "\r\n51252\t01\t00\t\tTotal\r\n");
}

TEST_F(CliTest, ProjectCountsTheRebuiltSelectionAgain) {
    m_dir.Write("a.c", "a;\n");
    m_dir.Write("b.c", "b; // b\n");
    // A project naming a.c twice and a missing file, as a hand-edited one might.
    const std::string project =
        "Lines\tCode\tComment\t\tFile\r\n\r\n"
        "01\t01\t00\t\t" +
        E("a.c") +
        "\r\n"
        "File Open Failed\t" +
        E("gone.c") +
        "\r\n"
        "01\t01\t00\t\t" +
        E("a.c") +
        "\r\n"
        "01\t01\t01\t\t" +
        E("b.c") +
        "\r\n"
        "\r\n03\t03\t01\t\tTotal\r\n";
    m_dir.Write("p.kmr", project);
    m_dir.Write("b.c", "b; // b\nc;\n");  // changed since the project was saved
    const ToolResult r = Run({"--project", "p.kmr", "-o", "again.kmr"});
    EXPECT_EQ(r.status, 1);
    // Unlike operands, the entries of a project keep their duplicates, so a.c is counted twice.
    // The counts are taken afresh: b.c now gives 2 lines, so the total is 4 lines and not the 3
    // saved in the project.
    EXPECT_EQ(r.out, GoReport({E("a.c"), E("gone.c"), E("a.c"), E("b.c")}));
    EXPECT_EQ(Slurp(m_dir.path() / "again.kmr"), r.out);

    // -o writes the project Save would write whatever --format gives standard output.
    for (const char* format : {"json", "csv", "tsv"}) {
        const ToolResult f = Run({"--project", "p.kmr", "--format", format, "-o", "as.kmr"});
        EXPECT_EQ(f.status, 1) << format;
        EXPECT_EQ(Slurp(m_dir.path() / "as.kmr"), r.out) << format;
        // Guards the check above: standard output really was in the other format.
        EXPECT_NE(f.out, r.out) << format;
    }
}

TEST_F(CliTest, ProjectRefusedOrEmpty) {
    // The heading differs from a real one only in its case, and that is enough to be refused.
    m_dir.Write("foreign.kmr", "lines\tcode\tcomment\t\tfile\r\n");
    const ToolResult refused = Run({"--project", "foreign.kmr"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("Unrecognized File Format!"), std::string::npos);

    // The empty report names no file: nothing to count, and Save writes the empty report.
    m_dir.Write("empty.kmr", "Lines\tCode\tComment\t\tFile\r\n\r\n0\t0\t0\t\tTotal\r\n");
    // The two outputs differ here: standard output stays empty, while the saved file has the
    // heading and a total of zeros.
    const ToolResult empty = Run({"--project", "empty.kmr", "-o", "saved.kmr"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(Slurp(m_dir.path() / "saved.kmr"),
              "Lines\tCode\tComment\t\tFile\r\n\r\n0\t0\t0\t\tTotal\r\n");

    EXPECT_EQ(Run({"--project", "missing.kmr"}).status, 2);
    // A project brings its own list of files and cannot be combined with operands.
    EXPECT_EQ(Run({"--project", "empty.kmr", "a.c"}).status, 2);
}

TEST_F(CliTest, PdfCarriesTheReportPages) {
    m_dir.Write("a.c", "a; // x\n");
    // A project file is the report text itself, so the in-process report can serve as one.
    m_dir.Write("p.kmr", GoReport({E("a.c")}));
    const ToolResult r = Run({"--format", "csv", "--project", "p.kmr", "--pdf", "out.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Slurp(m_dir.path() / "out.pdf").rfind("%PDF-", 0), 0u);
    EXPECT_EQ(r.out.rfind("kind,lines", 0), 0u);  // standard output keeps its own format
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
        // The skip returns from the test, so the checks below run only where pdftotext is
        // installed.
        GTEST_SKIP() << "pdftotext is not installed";
    }
    const std::string text = (m_dir.path() / "out.txt").string();
    ASSERT_EQ(
        std::system(
            ("pdftotext -layout " + (m_dir.path() / "out.pdf").string() + " " + text).c_str()),
        0);
    const std::string pages = Slurp(text);
    // The page header names the project file, not the PDF.
    EXPECT_NE(pages.find("Kelmora p.kmr Page 1"), std::string::npos) << pages;
    EXPECT_NE(pages.find("a.c"), std::string::npos);
    EXPECT_NE(pages.find("Total"), std::string::npos);
    EXPECT_EQ(Run({"a.c", "--pdf", "no/such/folder/x.pdf"}).status, 2);
}

TEST_F(CliTest, UsageErrorsExitTwo) {
    // The lines cover unknown options, values out of range, missing operands, standard input named
    // twice, and options that do not go together. A name with backslashes but no drive letter is
    // refused too. Each must leave standard output empty, so that a script never takes an error
    // for a report.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--bogus"},
                                               {"-j", "0", "x.c"},
                                               {"a\\b.c"},
                                               {"--diff", "a"},
                                               {"--sum"},
                                               {"--files-from", "-", "-"},
                                               {"--format", "svg", "--by", "dir"},
                                               {"--format=html", "--sum", "--by=ext", "a.json"},
                                               {"--format", "html", "--diff", "a", "b"}}) {
        const ToolResult r = Run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("kelmora-count: ", 0), 0u) << r.err;
    }
    const ToolResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: kelmora-count"), std::string::npos);
    EXPECT_EQ(Run({"--version"}).out.rfind("kelmora-count ", 0), 0u);
    // The version names its licence; what follows --version is not read.
    const ToolResult version = Run({"--version", "--bogus"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_NE(version.out.find("\nCopyright (c) 2026 The Kelmora developers\nLicense MIT"),
              std::string::npos)
        << version.out;
}

}  // namespace
