// SPDX-License-Identifier: MIT
#include "cli/CountOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Passes argument lists to ParseCommandLine and checks the result it returns, without running the
// tool. An empty error means the line was accepted, and the options are then compared field by
// field. Refused lines form a table of parameters, one test for each row, while accepted lines
// have tests of their own below.
struct BadLine {
    std::vector<std::string> args;
    // The whole message, compared for equality, so any change of wording has to be made here too.
    const char* error;
};

class BadCommandLines : public testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLines, AreRefusedWithAClearMessage) {
    EXPECT_EQ(ParseCommandLine(GetParam().args).error, GetParam().error);
}

// Rows stand in pairs at the edges of a rule. For --top, 1099511627776 is 2 to the power 40 and
// the largest value taken, so the row with one more is refused. A short option may carry its
// value, so -jx complains about the value x, while -hx is two options and complains about the
// second. A shortened name must fit one option: --f fits four and is refused with all of them
// listed.
INSTANTIATE_TEST_SUITE_P(
    Usage, BadCommandLines,
    testing::Values(
        BadLine{{"--jobs", "0"}, "invalid number of jobs '0' (expected 1 to 1024)"},
        BadLine{{"-jx"}, "invalid number of jobs 'x' (expected 1 to 1024)"},
        BadLine{{"--filter", "cpp"},
                "unknown filter 'cpp' (expected source, header, code, resource, all or cxx)"},
        BadLine{{"--format=xml"},
                "unknown format 'xml' (expected report, json, csv, tsv, html or svg)"},
        BadLine{{"--f", "json"},
                "option '--f' is ambiguous (--filter, --format, --files-from, --files0-from)"},
        BadLine{{"-hx"}, "unknown option '-x'"}, BadLine{{"-hj"}, "option '-j' needs a value"},
        BadLine{{"--jobs"}, "option '--jobs' needs a value"},
        BadLine{{"--bin=1"}, "option '--bin' takes no value"},
        BadLine{{"--ext", ",."}, "invalid extension list ',.' (expected names such as cc,hh,inl)"},
        BadLine{{"--ext", "c*"}, "invalid extension list 'c*' (expected names such as cc,hh,inl)"},
        BadLine{{"--top", "0"}, "invalid number for --top '0' (expected 1 to 1099511627776)"},
        BadLine{{"--top", "1099511627777"},
                "invalid number for --top '1099511627777' (expected 1 to 1099511627776)"},
        BadLine{{"--ext", "h.in"},
                "invalid extension 'h.in' (an extension is what follows a name's last dot: "
                "--ext in takes names such as x.h.in)"},
        BadLine{{"--ext", "cc,*.h.in"},
                "invalid extension 'h.in' (an extension is what follows a name's last dot: "
                "--ext in takes names such as x.h.in)"},
        BadLine{{"--ext", "h."},
                "invalid extension 'h.' (an extension is what follows a name's "
                "last dot)"},
        BadLine{{"--ext", "*.c?"},
                "invalid extension list '*.c?' (expected names such as cc,hh,inl)"},
        BadLine{{"--exclude", "./"},
                "--exclude './' names the walked folder itself (write what to leave out below "
                "it, such as 'build/' or '/src/x.c')"},
        BadLine{{"--exclude", "././."},
                "--exclude '././.' names the walked folder itself (write what to leave out "
                "below it, such as 'build/' or '/src/x.c')"},
        // --help and --version act only once the argument holding them is read whole.
        BadLine{{"--bogus", "--version"}, "unknown option '--bogus'"},
        BadLine{{"-Vx"}, "unknown option '-x'"}, BadLine{{"a.c", "-hx"}, "unknown option '-x'"},
        BadLine{{"--progress", "-Vx"}, "unknown option '-x'"},
        BadLine{{"--sort", "size"},
                "unknown sort key 'size' (expected lines, code, comment, blank or name)"},
        BadLine{{"--by", "file"}, "unknown summary 'file' (expected dir, ext or lang)"},
        BadLine{{"--columns", "some"}, "unknown columns 'some' (expected default or all)"},
        BadLine{{"--exclude="}, "option '--exclude' needs a pattern"},
        BadLine{{"-o"}, "option '-o' needs a value"},
        BadLine{{"--help=yes"}, "option '--help' takes no value"},
        BadLine{{"--drive", "d:/mnt"}, "invalid drive 'd:/mnt' (expected LETTER=/absolute/folder)"},
        BadLine{{"--sum", "a.json", "--diff", "A", "B"}, "--diff and --sum do not combine"},
        BadLine{{"--diff", "--sum", "a.json"}, "--diff and --sum do not combine"},
        BadLine{{"--history", "--rev", "HEAD"}, "--rev and --history do not combine"},
        BadLine{{"--rev", "HEAD", "--diff", "a", "b"}, "--diff and --rev do not combine"},
        BadLine{{"--rev"}, "option '--rev' needs a value"},
        BadLine{{"--rev="}, "option '--rev' needs a revision"},
        BadLine{{"--history", "--every", "0"},
                "invalid number for --every '0' (expected 1 or more)"},
        BadLine{{"--colour"}, "unknown option '--colour'"}));

// What follows --help or --version is not read: it cannot make the line a usage error.
TEST(CountOptions, HelpAndVersionEndTheLine) {
    struct Row {
        std::vector<std::string> args;
        bool help;
        bool version;
    };
    // Each row has a flag for help or version, and most have something after it that would be an
    // error elsewhere, such as -j 0 or --top=0. Both flags are compared in every row, so -h alone
    // must not set version, while -hV and -Vh set the two together. Order matters: --version
    // --bogus is accepted here, but --bogus --version is refused in the table above.
    for (const Row& row : {
             Row{{"--version", "--bogus"}, false, true},
             Row{{"-V", "-j", "0"}, false, true},
             Row{{"--vers", "--diff", "--sum"}, false, true},
             Row{{"--help", "--top=0"}, true, false},
             Row{{"-j4", "-hV", "--colour"}, true, true},
             Row{{"x.c", "-h", "--exclude="}, true, false},
             Row{{"--progress", "-j4", "-Vh", "-x"}, true, true},
         }) {
        const ParseResult r = ParseCommandLine(row.args);
        EXPECT_EQ(r.error, "") << row.args[0];
        EXPECT_EQ(r.options.help, row.help) << row.args[0];
        EXPECT_EQ(r.options.version, row.version) << row.args[0];
    }
}

TEST(CountOptions, ExcludeAndExtTakeWhatTheUserMeans) {
    const ParseResult r =
        ParseCommandLine({"--ext", "*.cc,.hh,inl", "--exclude", "./src/x.c", "--exclude", ".//a/b",
                          "--exclude", "/abs/y.c", "--exclude", "name.c"});
    ASSERT_EQ(r.error, "");
    // A leading star and dot, or a dot alone, is dropped, so *.cc and .hh become cc and hh.
    EXPECT_EQ(r.options.extensions, (std::vector<std::string>{"cc", "hh", "inl"}));
    // A leading ./ ties the pattern to the walked folder and becomes a single slash, also when
    // written .// as in the second one. A pattern that starts with a slash or a plain name is kept
    // as it is.
    EXPECT_EQ(r.options.excludes,
              (std::vector<std::string>{"/src/x.c", "/a/b", "/abs/y.c", "name.c"}));
}

TEST(CountOptions, ReadsEveryForm) {
    // The same dash means different things by position: after --files-from it is the value, at the
    // end it is an operand. The double dash ends the options, so -odd.c is a file name and not -o
    // with the value dd.c.
    const ParseResult r = ParseCommandLine({"a.c", "-j3", "--filter=all", "--format", "json",
                                            "-oout.txt", "--files-from", "-", "--progress",
                                            "--drive", "D=/media/usb", "--", "-odd.c", "-"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.operands, (std::vector<std::string>{"a.c", "-odd.c", "-"}));
    EXPECT_EQ(r.options.jobs, 3u);
    EXPECT_EQ(r.options.filter, 4);
    EXPECT_EQ(r.options.format, OutputFormat::Json);
    EXPECT_EQ(r.options.outputFile, "out.txt");
    EXPECT_EQ(r.options.filesFrom, std::vector<std::string>{"-"});
    EXPECT_TRUE(r.options.progress);
    // The checks below index the first drive, so the test must stop if there is none.
    ASSERT_EQ(r.options.drives.size(), 1u);
    EXPECT_EQ(r.options.drives[0].first, 'D');
    EXPECT_EQ(r.options.drives[0].second, "/media/usb");
}

TEST(CountOptions, BundlesShortOptionsAndTakesPrefixes) {
    // One dash holds three options here, and the 2 belongs to the last, -j. Shortened names work
    // once they fit a single option: --for can only be --format, and --exc no longer fits --ext.
    // The options after -hV are still expected in the result.
    const ParseResult r =
        ParseCommandLine({"-hVj2", "--for=tsv", "--no-i", "--ext", ".cc,hh,,inl", "--ext=tcc",
                          "--exclude", "build", "--exc=*.gen.c", "--bin", "--col", "all",
                          "--by=ext", "--sort", "code", "--top", "5", "-ofile", "src"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.help);
    EXPECT_TRUE(r.options.version);
    EXPECT_EQ(r.options.jobs, 2u);
    EXPECT_EQ(r.options.format, OutputFormat::Tsv);
    EXPECT_FALSE(r.options.ignoreRules);
    // Repeated --ext options add up instead of replacing each other, and the empty name between
    // two commas is skipped. A list with no name at all, such as the one in the table of refused
    // lines, is an error.
    EXPECT_EQ(r.options.extensions, (std::vector<std::string>{"cc", "hh", "inl", "tcc"}));
    EXPECT_EQ(r.options.excludes, (std::vector<std::string>{"build", "*.gen.c"}));
    EXPECT_TRUE(r.options.binary);
    EXPECT_TRUE(r.options.allColumns);
    EXPECT_EQ(r.options.by, GroupBy::Ext);
    EXPECT_EQ(r.options.sort, SortKey::Code);
    EXPECT_EQ(r.options.top, 5u);
    EXPECT_EQ(r.options.outputFile, "file");
    EXPECT_EQ(r.options.operands, std::vector<std::string>{"src"});
    EXPECT_EQ(r.options.mode, Mode::Count);
    // An exact name wins over the longer names it begins.
    EXPECT_EQ(ParseCommandLine({"--diff", "a", "b"}).options.mode, Mode::Diff);
    // No option is named --su, so it is taken as the start of --sum.
    EXPECT_EQ(ParseCommandLine({"--su", "a.json"}).options.mode, Mode::Sum);
    EXPECT_EQ(ParseCommandLine({"--filter", "cxx"}).options.filter, kFilterCxx);
    // A second parse starts afresh.
    EXPECT_EQ(ParseCommandLine({"x.c"}).options.operands, std::vector<std::string>{"x.c"});
}

}  // namespace
