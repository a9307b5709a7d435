// SPDX-License-Identifier: MIT
// What walks leave out and take beyond the filter: the ignore rules held against git itself
// (git check-ignore on a table of cases, and git's own list of the files it does not
// ignore), .ignore files, --exclude, --ext, the cxx filter and the binary files that
// --filter all leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "cli/IgnoreRules.h"
#include "platform/text/NoCase.h"

namespace {

bool HaveGit() {
    static const bool have = std::system("git --version >/dev/null 2>&1") == 0;
    return have;
}

// Runs git in `dir` without the user's or the system's configuration; gives its status.
int Git(const TempDir& dir, const std::string& args, std::string* out = nullptr) {
    const std::string outFile = dir.File(".git-out");
    const std::string command = "cd '" + dir.path().string() + "' && HOME='" + dir.path().string() +
                                "' GIT_CONFIG_NOSYSTEM=1 XDG_CONFIG_HOME=/nonexistent git " + args +
                                " >'" + outFile + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    if (out != nullptr) {
        *out = Slurp(outFile);
    }
    std::filesystem::remove(outFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the rules leave `relative` out of a walk of the repository at `root`: the path
// itself, or a folder on the way to it.
bool OursIgnore(const std::string& root, const std::string& relative, bool isFolder) {
    IgnoreRules rules;
    rules.Start(root);
    rules.Enter(root);
    std::string path = root;
    std::string_view rest = relative;
    for (;;) {
        const auto slash = rest.find('/');
        path.append("/").append(rest.substr(0, slash));
        if (slash == std::string_view::npos) {
            return rules.Ignored(path, isFolder);
        }
        if (rules.Ignored(path, true)) {
            return true;
        }
        rules.Enter(path);
        rest.remove_prefix(slash + 1);
    }
}

struct IgnoreCase {
    const char* patterns;  // the root .gitignore
    const char* path;      // a folder when it ends with '/'
};

class IgnoreAgainstGit : public testing::TestWithParam<IgnoreCase> {};

TEST_P(IgnoreAgainstGit, DecidesAsGitCheckIgnore) {
    if (!HaveGit()) {
        GTEST_SKIP() << "git is not installed";
    }
    TempDir dir;
    ASSERT_EQ(Git(dir, "init -q"), 0);
    dir.Write(".gitignore", GetParam().patterns);
    std::string path = GetParam().path;
    const bool isFolder = path.back() == '/';
    if (isFolder) {
        path.pop_back();
        dir.MakeDir(path);
    } else {
        dir.Write(path, "x;\n");
    }
    const bool git = Git(dir, "check-ignore -q --no-index '" + path + "'") == 0;
    EXPECT_EQ(OursIgnore(dir.path().string(), path, isFolder), git)
        << "patterns:\n"
        << GetParam().patterns << "\npath: " << GetParam().path << "\ngit says "
        << (git ? "ignored" : "not ignored");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IgnoreAgainstGit,
    testing::Values(
        IgnoreCase{"*.o\n", "a.o"}, IgnoreCase{"*.o\n", "deep/er/a.o"}, IgnoreCase{"*.o\n", "a.c"},
        IgnoreCase{"build/\n", "build/"}, IgnoreCase{"build/\n", "build/x.c"},
        IgnoreCase{"build/\n", "src/build/y.c"}, IgnoreCase{"build/\n", "build"},
        IgnoreCase{"/build\n", "src/build/y.c"}, IgnoreCase{"/top.c\n", "top.c"},
        IgnoreCase{"/top.c\n", "sub/top.c"}, IgnoreCase{"src/gen.c\n", "src/gen.c"},
        IgnoreCase{"src/gen.c\n", "x/src/gen.c"}, IgnoreCase{"*.log\n!keep.log\n", "keep.log"},
        IgnoreCase{"*.log\n!keep.log\n", "other.log"}, IgnoreCase{"!keep.log\n*.log\n", "keep.log"},
        IgnoreCase{"out/\n!out/keep.c\n", "out/keep.c"},
        IgnoreCase{"out/*\n!out/keep.c\n", "out/keep.c"},
        IgnoreCase{"out/*\n!out/keep.c\n", "out/drop.c"}, IgnoreCase{"**/gen\n", "a/b/gen/x.c"},
        IgnoreCase{"**/gen\n", "gen"}, IgnoreCase{"doc/**/gen\n", "doc/gen/x.c"},
        IgnoreCase{"doc/**/gen\n", "doc/a/b/gen/x.c"}, IgnoreCase{"doc/**\n", "doc/a/x.c"},
        IgnoreCase{"doc/**\n", "doc/"}, IgnoreCase{"a**b.c\n", "axxb.c"},
        IgnoreCase{"a**b.c\n", "a/b.c"}, IgnoreCase{"a/*.c\n", "a/b/c.c"},
        IgnoreCase{"a/*/c.c\n", "a/b/c.c"}, IgnoreCase{"f?o.c\n", "foo.c"},
        IgnoreCase{"f?o.c\n", "fo.c"}, IgnoreCase{"[abc].c\n", "b.c"},
        IgnoreCase{"[!abc].c\n", "b.c"}, IgnoreCase{"[a-c]x.c\n", "cx.c"},
        IgnoreCase{"[[:digit:]].c\n", "7.c"}, IgnoreCase{"\\#hash.c\n", "#hash.c"},
        IgnoreCase{"# comment.c\n", "# comment.c"}, IgnoreCase{"\\!bang.c\n", "!bang.c"},
        IgnoreCase{"trail.c   \n", "trail.c"}, IgnoreCase{"sp\\ \n", "sp "},
        IgnoreCase{"crlf.c\r\n", "crlf.c"}, IgnoreCase{"*.C\n", "upper.c"},
        IgnoreCase{"dir/\n", "dir.c"}, IgnoreCase{"\n\n   \n", "a.c"}, IgnoreCase{"a/b/\n", "a/b/"},
        IgnoreCase{"*\n!*.c\n", "x.c"}, IgnoreCase{"*\n!*/\n!*.c\n", "s/x.c"}));

TEST(IgnoreRules, WildMatchEdges) {
    struct Row {
        const char* pattern;
        const char* text;
        bool matches;
    };
    for (const Row& row :
         {Row{"**", "a/b/c", true}, Row{"a/**", "a", false}, Row{"a/**", "a/b/c", true},
          Row{"**/b", "b", true}, Row{"a/**/b", "a/b", true}, Row{"a/**/b", "a/x/y/b", true},
          Row{"a/**/b", "a/x/y/c", false}, Row{"*.c", "x/y.c", false}, Row{"a*", "a/b", false},
          Row{"[a-]x", "-x", true}, Row{"[]]x", "]x", true}, Row{"[abc", "[abc", true},
          Row{"\\*x", "*x", true}, Row{"\\*x", "ax", false},
          // A pattern that a backtracking matcher takes exponential time over.
          Row{"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b",
              "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
          Row{"**/**/**/**/**/**/**/**/**/**/x", "a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/y", false}}) {
        EXPECT_EQ(IgnoreRules::WildMatch(row.pattern, row.text), row.matches)
            << row.pattern << " on " << row.text;
    }
}

TEST(IgnoreRules, NestedFilesAndInfoExcludeAsGitAppliesThem) {
    if (!HaveGit()) {
        GTEST_SKIP() << "git is not installed";
    }
    TempDir dir;
    ASSERT_EQ(Git(dir, "init -q"), 0);
    dir.Write(".gitignore", "*.log\n/only-top.c\nsecret*\n");
    dir.Write("sub/.gitignore", "!debug.log\n/local.c\ngen/\n");
    dir.Write("sub/deeper/.gitignore", "*.c\n!keep.c\n");
    dir.Write(".git/info/exclude", "private.c\nsecret-ok.c\n!secret-ok.c\n");
    const char* const paths[] = {
        "a.log",          "sub/a.log",         "sub/debug.log", "only-top.c",  "sub/only-top.c",
        "local.c",        "sub/local.c",       "sub/x/local.c", "sub/gen/g.c", "gen/g.c",
        "sub/deeper/d.c", "sub/deeper/keep.c", "deeper/d.c",    "private.c",   "sub/private.c",
        "secret-ok.c",    "plain.c",           "sub/plain.c"};
    for (const char* path : paths) {
        dir.Write(path, "x;\n");
    }
    for (const char* path : paths) {
        const bool git = Git(dir, std::string("check-ignore -q --no-index '") + path + "'") == 0;
        EXPECT_EQ(OursIgnore(dir.path().string(), path, false), git) << path;
    }
    // The walk takes exactly the files git does not ignore (the hidden ones aside).
    std::string listed;
    ASSERT_EQ(Git(dir, "ls-files --others --exclude-standard", &listed), 0);
    std::set<std::string> expected;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
        if (line[0] != '.' && line.find("/.") == std::string::npos) {
            expected.insert(dir.path().string() + "/" + line);
        }
    }
    const ToolResult r = RunTool({"--filter", "all", "--format", "tsv", "."}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::string> walked;
    std::istringstream rows(r.out);
    for (std::string row; std::getline(rows, row);) {
        if (row.rfind("file\t", 0) == 0) {
            walked.insert(row.substr(row.rfind('\t') + 1));
        }
    }
    EXPECT_EQ(walked, expected);
}

TEST_F(CliTest, IgnoreFilesLeaveOutQuietlyUnlessTurnedOff) {
    // Outside any repository: .ignore applies, nested ones included; .gitignore does not,
    // as git reads it only inside a repository.
    m_dir.Write("t/.gitignore", "gen/\n*.gen.c\n");
    m_dir.Write("t/sub/x.gen.c", "x;\n");
    m_dir.Write("t/.ignore", "*.tmp.c\n");
    m_dir.Write("t/sub/.ignore", "!keep.tmp.c\n");
    m_dir.Write("t/a.c", "a;\n");
    m_dir.Write("t/x.tmp.c", "x;\n");
    m_dir.Write("t/gen/g.c", "g;\n");
    m_dir.Write("t/sub/keep.tmp.c", "k;\n");
    m_dir.Write("t/sub/drop.tmp.c", "d;\n");
    const ToolResult r = Run({"t"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              GoReport({E("t/a.c"), E("t/gen/g.c"), E("t/sub/keep.tmp.c"), E("t/sub/x.gen.c")}));
    // Inside one (a .git folder, or a .git file as a worktree has), .gitignore applies too,
    // and so does a parent folder's up to the repository's top when a sub-folder is walked.
    for (const bool gitFile : {false, true}) {
        if (gitFile) {
            m_dir.Write("t/.git", "gitdir: /nowhere\n");
        } else {
            std::filesystem::create_directory(m_dir.path() / "t/.git");
        }
        EXPECT_EQ(Run({"t"}).out, GoReport({E("t/a.c"), E("t/sub/keep.tmp.c")})) << gitFile;
        EXPECT_EQ(Run({"t/sub"}).out, GoReport({E("t/sub/keep.tmp.c")})) << gitFile;
        std::filesystem::remove_all(m_dir.path() / "t/.git");
    }
    EXPECT_EQ(Run({"--no-ignore", "t"}).out,
              GoReport({E("t/a.c"), E("t/x.tmp.c"), E("t/gen/g.c"), E("t/sub/drop.tmp.c"),
                        E("t/sub/keep.tmp.c"), E("t/sub/x.gen.c")}));
    // A file named on the command line is taken whatever the rules say.
    EXPECT_EQ(Run({"t/x.tmp.c"}).out, GoReport({E("t/x.tmp.c")}));
}

// --exclude takes ignore-file patterns: a trailing slash for folders only, ** across
// folders, and a slash anchors to the walked folder.
TEST_F(CliTest, ExcludeLeavesOutNamesAndPaths) {
    MakeTree();
    m_dir.Write("src/Alpha/x/y/d.c", "d;\n");
    struct Row {
        std::vector<std::string> args;
        std::vector<std::string> names;
    };
    const std::vector<std::string> top = {"src/b.c", "src/link.c", "src/main.cpp", "src/Util.H"};
    const auto with = [&top](std::vector<std::string> more) {
        std::vector<std::string> names = top;
        names.insert(names.end(), more.begin(), more.end());
        return names;
    };
    const std::vector<std::string> all =
        with({"src/Alpha/a.c", "src/Alpha/x/y/d.c", "src/lib/z.hpp"});
    for (const Row& row : {
             Row{{"--exclude", "lib"}, with({"src/Alpha/a.c", "src/Alpha/x/y/d.c"})},
             Row{{"--exclude", "lib/"}, with({"src/Alpha/a.c", "src/Alpha/x/y/d.c"})},
             Row{{"--exclude", "b.c/"}, all},  // a file, not a folder
             Row{{"--exclude", "*.c", "--exclude=Alpha"},
                 {"src/main.cpp", "src/Util.H", "src/lib/z.hpp"}},
             Row{{"--exclude", "lib/*.hpp"}, with({"src/Alpha/a.c", "src/Alpha/x/y/d.c"})},
             Row{{"--exclude", "*.hpp/x"}, all},
             Row{{"--exclude", "Alpha/*.c"}, with({"src/Alpha/x/y/d.c", "src/lib/z.hpp"})},
             Row{{"--exclude", "Alpha/**/*.c"}, with({"src/lib/z.hpp"})},
             Row{{"--exclude", "**/y"}, with({"src/Alpha/a.c", "src/lib/z.hpp"})},
             // "./" and an absolute path inside the walked folder name the path below it.
             Row{{"--exclude", "./Alpha/a.c"}, with({"src/Alpha/x/y/d.c", "src/lib/z.hpp"})},
             Row{{"--exclude", ".//b.c"},
                 {"src/link.c", "src/main.cpp", "src/Util.H", "src/Alpha/a.c", "src/Alpha/x/y/d.c",
                  "src/lib/z.hpp"}},
             Row{{"--exclude", "./x"}, all},  // anchored: not src/Alpha/x
             Row{{"--exclude", (m_dir.path() / "src/Alpha").string()}, with({"src/lib/z.hpp"})},
             Row{{"--exclude", (m_dir.path() / "src/lib/*.hpp").string()},
                 with({"src/Alpha/a.c", "src/Alpha/x/y/d.c"})},
             // Outside the walked folder, a leading slash anchors as in an ignore file.
             Row{{"--exclude", "/lib"}, with({"src/Alpha/a.c", "src/Alpha/x/y/d.c"})},
             Row{{"--exclude", (m_dir.path() / "outside").string()}, all},
         }) {
        std::vector<std::string> args = row.args;
        args.push_back("src");
        std::vector<std::string> entries;
        for (const std::string& name : row.names) {
            entries.push_back(E(name));
        }
        const ToolResult r = Run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, GoReport(entries)) << args[1];
    }
}

TEST_F(CliTest, ExtAndTheCxxFilterTakeMoreExtensions) {
    for (const char* name : {"a.cc", "b.CXX", "c.hh", "d.inl", "e.tcc", "f.c++", "g.ixx", "h.cppm",
                             "i.c", "j.hpp", "k.txt", "l.rc", "m"}) {
        m_dir.Write(std::string("x/") + name, "q;\n");
    }
    EXPECT_EQ(Run({"--filter", "cxx", "x"}).out,
              GoReport({E("x/a.cc"), E("x/b.CXX"), E("x/c.hh"), E("x/d.inl"), E("x/e.tcc"),
                        E("x/f.c++"), E("x/g.ixx"), E("x/h.cppm"), E("x/i.c"), E("x/j.hpp")}));
    EXPECT_EQ(Run({"--ext", "cc,.INL", "x"}).out,
              GoReport({E("x/a.cc"), E("x/d.inl"), E("x/i.c"), E("x/j.hpp")}));
    // A glob of one extension says that extension.
    EXPECT_EQ(Run({"--ext", "*.cc,*.INL", "x"}).out,
              GoReport({E("x/a.cc"), E("x/d.inl"), E("x/i.c"), E("x/j.hpp")}));
    EXPECT_EQ(Run({"--filter=resource", "--ext=txt", "x"}).out,
              GoReport({E("x/k.txt"), E("x/l.rc")}));
}

TEST_F(CliTest, FilterAllLeavesOutBinaryFilesAndSaysHowMany) {
    m_dir.Write("b/text.c", "x;\n");
    // A PNG's signature holds a Ctrl-Z before its first NUL: text mode alone would stop there.
    m_dir.Write("b/icon.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    m_dir.Write("b/z.o", std::string("\x7f"
                                     "ELF\0\0",
                                     6));
    const ToolResult r = Run({"--filter", "all", "b"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, GoReport({E("b/text.c")}));
    EXPECT_EQ(r.err, "kelmora-count: 2 files left out as binary (--binary counts them)\n");
    const ToolResult all = Run({"--filter", "all", "--binary", "b"});
    EXPECT_EQ(all.out, GoReport({E("b/icon.png"), E("b/text.c"), E("b/z.o")}));
    EXPECT_EQ(all.err, "");
    // A file named as an operand is counted as it is; the other filters take what they match.
    EXPECT_EQ(Run({"--filter", "all", "b/z.o"}).out, GoReport({E("b/z.o")}));
    // A walk that finds only binary files is an empty selection: no report.
    m_dir.Write("onlybin/z.o", std::string("\0\0", 2));
    const ToolResult none = Run({"--filter", "all", "onlybin"});
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.status, 0);
    m_dir.Write("c/bin.c", std::string("\0\0\0", 3));
    EXPECT_EQ(Run({"c"}).out, GoReport({E("c/bin.c")}));
}

}  // namespace

namespace {

// The project's own tree, with its build folders beside the sources: a count with no
// options takes the sources git knows (and any new ones it does not ignore), nothing built.
TEST(OwnTree, ACountWithNoOptionsTakesTheSourcesGitKeeps) {
    const std::string root = KELMORA_SOURCE_DIR;
    if (!HaveGit() || std::system(("git -C '" + root + "' rev-parse 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "the sources are not a git work tree";
    }
    std::string listed;
    {
        const std::string out =
            (std::filesystem::temp_directory_path() / ("kelmora-ls-" + std::to_string(::getpid())))
                .string();
        ASSERT_EQ(std::system(("git -C '" + root +
                               "' ls-files --cached --others --exclude-standard >'" + out + "'")
                                  .c_str()),
                  0);
        listed = Slurp(out);
        std::filesystem::remove(out);
    }
    std::set<std::string> expected;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
        const auto dot = line.rfind('.');
        const std::string ext = dot == std::string::npos ? "" : FoldCase(line.substr(dot));
        const bool code = ext == ".c" || ext == ".cpp" || ext == ".h" || ext == ".hpp";
        const bool hidden = line[0] == '.' || line.find("/.") != std::string::npos;
        if (code && !hidden && std::filesystem::is_regular_file(root + "/" + line)) {
            expected.insert(root + "/" + line);
        }
    }
    const ToolResult r = RunTool({"--format", "tsv"}, root);
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::string> counted;
    std::istringstream rows(r.out);
    for (std::string row; std::getline(rows, row);) {
        if (row.rfind("file\t", 0) == 0) {
            counted.insert(row.substr(row.rfind('\t') + 1));
        }
    }
    EXPECT_GT(counted.size(), 50u);
    EXPECT_EQ(counted, expected);
}

}  // namespace
