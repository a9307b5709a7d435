#include "cli/CountOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct BadLine {
    std::vector<std::string> args;
    const char* error;
};

class BadCommandLines : public testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLines, AreRefusedWithAClearMessage) {
    EXPECT_EQ(ParseCommandLine(GetParam().args).error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Usage, BadCommandLines,
    testing::Values(
        BadLine{{"--jobs", "0"}, "invalid number of jobs '0' (expected 1 to 1024)"},
        BadLine{{"-jx"}, "invalid number of jobs 'x' (expected 1 to 1024)"},
        BadLine{{"--filter", "cpp"},
                "unknown filter 'cpp' (expected source, header, code, resource or all)"},
        BadLine{{"--format=xml"}, "unknown format 'xml' (expected report, json or csv)"},
        BadLine{{"-o"}, "option '-o' needs a value"},
        BadLine{{"--help=yes"}, "option '--help' takes no value"},
        BadLine{{"--drive", "d:/mnt"}, "invalid drive 'd:/mnt' (expected LETTER=/absolute/folder)"},
        BadLine{{"--colour"}, "unknown option '--colour'"}));

TEST(CountOptions, ReadsEveryForm) {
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
    ASSERT_EQ(r.options.drives.size(), 1u);
    EXPECT_EQ(r.options.drives[0].first, 'D');
    EXPECT_EQ(r.options.drives[0].second, "/media/usb");
}

}  // namespace
