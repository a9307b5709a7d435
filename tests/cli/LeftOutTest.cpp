// SPDX-License-Identifier: MIT
// No file is left out in silence: what a walk cannot take is named on standard error and
// makes the exit status 1; names that differ in case are different files; operands come
// one a line or NUL-separated.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RunChild.h"
#include "RunTool.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class LeftOutTest : public testing::Test {
  protected:
    void SetUp() override {
        ::chmod(m_dir.path().c_str(), 0755);  // for a run as nobody
        for (char c : m_dir.path().string()) {
            m_prefix += c == '/' ? '\\' : c;
        }
        m_prefix += '\\';
    }
    // Runs in the test's folder; standard output is kept in `out`.
    Ended Run(const std::vector<std::string>& args, bool asNobody = false,
              rlim_t processLimit = 0) {
        const fs::path outPath = m_scratch.path() / "out";
        const int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const Ended ended = RunInto(args, m_dir.path(), fd, asNobody, processLimit);
        ::close(fd);
        out = Slurp(outPath);
        return ended;
    }
    // The report's row for `relative` (a path below the test's folder).
    std::string Row(const std::string& counts, const std::string& relative) const {
        std::string entry = "c:" + m_prefix;
        for (char c : relative) {
            entry += c == '/' ? '\\' : c;
        }
        return counts + "\t\t" + entry + "\r\n";
    }
    std::size_t Rows() const {
        std::size_t rows = 0;
        for (std::size_t at = out.find("\t\tc:"); at != std::string::npos;
             at = out.find("\t\tc:", at + 1)) {
            ++rows;
        }
        return rows;
    }

    TempDir m_dir;
    TempDir m_scratch;
    std::string m_prefix;
    std::string out;
};

TEST_F(LeftOutTest, NamesThatDifferInCaseOnlyAreTwoFiles) {
    m_dir.Write("tree/UP.C", "/* a stub */\n");
    m_dir.Write("tree/up.c", "a;\nb;\n");
    Ended walk = Run({"tree"});
    EXPECT_EQ(walk.status, 0) << walk.err;
    EXPECT_NE(out.find(Row("01\t00\t01", "tree/UP.C")), std::string::npos) << out;
    EXPECT_NE(out.find(Row("02\t02\t00", "tree/up.c")), std::string::npos) << out;
    // The same path twice is one entry; the other spelling is another.
    walk = Run({"tree/up.c", "tree/UP.C", "tree/up.c", "tree"});
    EXPECT_EQ(Rows(), 2u) << out;
}

// A system that lets the run start no thread of its own: the calling thread counts
// everything, the same rows as ever.
TEST_F(LeftOutTest, NoThreadToSpareStillCountsEverything) {
    m_dir.Write("tree/a.c", "x;\n");
    m_dir.Write("tree/sub/b.c", "y;\nz;\n");
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the limit on processes is held for nobody only when run as root";
    }
    const std::vector<std::vector<std::string>> runs = {
        {"tree"}, {"-j", "8", "tree"}, {"-j2", "tree/a.c", "tree/sub/b.c"}};
    for (const std::vector<std::string>& args : runs) {
        const Ended ended = Run(args, /*asNobody=*/true, /*processLimit=*/1);
        EXPECT_EQ(ended.status, 0) << args.front() << ": " << ended.err;
        EXPECT_EQ(ended.signal, 0) << args.front();
        EXPECT_NE(out.find(Row("01\t01\t00", "tree/a.c")), std::string::npos) << out;
        EXPECT_NE(out.find(Row("02\t02\t00", "tree/sub/b.c")), std::string::npos) << out;
    }
}

TEST_F(LeftOutTest, NamesThatCannotStandInAPathAreNamedAndExitOne) {
    m_dir.Write("tree/ok.c", "x;\n");
    m_dir.Write("tree/line\nend.c", "x;\n");
    m_dir.Write("tree/carriage\rreturn.c", "x;\n");
    m_dir.Write("tree/back\\slash.c", "x;\n");
    m_dir.Write("tree/folder\nname/inner.c", "x;\n");
    m_dir.Write("tree/filtered\nout.txt", "x;\n");  // the filter leaves it out anyway
    m_dir.Write("tree/.hidden\n.c", "x;\n");        // and so does the leading dot
    const Ended ended = Run({"tree"});
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(Rows(), 1u) << out;
    EXPECT_NE(out.find(Row("01\t01\t00", "tree/ok.c")), std::string::npos) << out;
    const std::string tree = (m_dir.path() / "tree").string();
    for (const std::string& shown :
         {tree + "/line\\nend.c': a name holding a line end cannot stand in a report",
          tree + "/carriage\\rreturn.c': a name holding a line end",
          tree + "/back\\slash.c': a name holding a backslash cannot be written as a drive path",
          tree + "/folder\\nname': a name holding a line end"}) {
        EXPECT_NE(ended.err.find("kelmora-count: left out '" + shown), std::string::npos)
            << ended.err;
    }
    EXPECT_EQ(ended.err.find("filtered"), std::string::npos) << ended.err;
    EXPECT_EQ(ended.err.find("hidden"), std::string::npos) << ended.err;
}

// What a walk finds under a name the filter takes but cannot count is named, with exit
// status 1; the filter, a leading dot, --exclude and the ignore rules leave such names out
// in silence.
TEST_F(LeftOutTest, AFifoADeviceOrALinkThatLeadsNowhereIsNamedAndExitsOne) {
    m_dir.Write("tree/ok.c", "x;\n");
    m_dir.Write("tree/.ignore", "ignored.c\n");
    const fs::path tree = m_dir.path() / "tree";
    ASSERT_EQ(::mkfifo((tree / "fifo.c").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((tree / "fifo.txt").c_str(), 0644), 0);  // the filter leaves it out
    ASSERT_EQ(::mkfifo((tree / ".fifo.c").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((tree / "ignored.c").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((tree / "excluded.c").c_str(), 0644), 0);
    fs::create_symlink("nowhere.c", tree / "dangling.c");
    const bool device = ::mknod((tree / "null.h").c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0;
    const Ended ended = Run({"--exclude", "excluded.c", "tree"});
    EXPECT_EQ(ended.status, 1) << ended.err;
    EXPECT_EQ(Rows(), 1u) << out;
    std::vector<std::string> named = {"fifo.c': not a regular file",
                                      "dangling.c': a link that leads nowhere"};
    if (device) {
        named.push_back("null.h': not a regular file");
    }
    for (const std::string& said : named) {
        EXPECT_NE(ended.err.find("left out '" + tree.string() + "/" + said), std::string::npos)
            << ended.err;
    }
    for (const char* silent : {"fifo.txt", ".fifo.c", "ignored.c", "excluded.c"}) {
        EXPECT_EQ(ended.err.find(silent), std::string::npos) << ended.err;
    }
}

TEST_F(LeftOutTest, AFolderTheWalkCannotReadExitsOne) {
    m_dir.Write("tree/ok.c", "x;\n");
    m_dir.Write("tree/locked/a.c", "x;\n");
    ::chmod((m_dir.path() / "tree/locked").c_str(), 0);
    const Ended ended = Run({"tree"}, /*asNobody=*/true);
    ::chmod((m_dir.path() / "tree/locked").c_str(), 0755);
    if (::geteuid() != 0 && ::access((m_dir.path() / "tree/locked").c_str(), R_OK) == 0) {
        GTEST_SKIP() << "permissions do not stop this user";
    }
    EXPECT_EQ(ended.status, 1) << ended.err;
    EXPECT_EQ(Rows(), 1u) << out;
    EXPECT_NE(ended.err.find("left out '" + (m_dir.path() / "tree/locked").string() +
                             "': cannot read folder: Permission denied"),
              std::string::npos)
        << ended.err;
}

// Folders nested deeper than a path can reach: the walk names the first it cannot open.
TEST_F(LeftOutTest, AFolderTooDeepForAPathExitsOne) {
    m_dir.Write("tree/ok.c", "x;\n");
    const std::string name(200, 'd');
    int fd = ::open((m_dir.path() / "tree").c_str(), O_RDONLY | O_DIRECTORY);
    std::size_t length = (m_dir.path() / "tree").string().size();
    while (fd >= 0 && length <= PATH_MAX + 400) {
        ::mkdirat(fd, name.c_str(), 0755);
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        length += name.size() + 1;
    }
    ASSERT_GE(fd, 0);
    const int file = ::openat(fd, "deep.c", O_WRONLY | O_CREAT, 0644);
    ::close(file);
    ::close(fd);
    const Ended ended = Run({"tree"});
    // remove_all cannot reach so deep; rm can.
    EXPECT_EQ(std::system(("rm -rf '" + (m_dir.path() / "tree").string() + "'").c_str()), 0);
    EXPECT_EQ(ended.status, 1) << ended.err;
    EXPECT_EQ(Rows(), 1u) << out;
    EXPECT_NE(ended.err.find("': cannot read folder: File name too long"), std::string::npos)
        << ended.err;
}

TEST_F(LeftOutTest, Files0FromTakesNulSeparatedNames) {
    m_dir.Write("a b.c", "x;\n");
    m_dir.Write("tree/ok.c", "x;\ny;\n");
    const std::string names("a b.c\0tree/ok.c\0\0", 17);
    m_dir.Write("names0", names);
    Ended ended = Run({"--files0-from", "names0"});
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(Rows(), 2u) << out;
    EXPECT_NE(out.find(Row("01\t01\t00", "a b.c")), std::string::npos) << out;
    EXPECT_NE(out.find(Row("02\t02\t00", "tree/ok.c")), std::string::npos) << out;

    const ToolResult piped = RunTool({"--files0-from", "-"}, m_dir.path(), names);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, out);
}

TEST_F(LeftOutTest, FilesFromRefusesANulByte) {
    m_dir.Write("a.c", "x;\n");
    m_dir.Write("names", std::string("a.c\0a.c\n", 8));
    const Ended ended = Run({"--files-from", "names"});
    EXPECT_EQ(ended.status, 2);
    EXPECT_EQ(out, "");
    EXPECT_NE(ended.err.find("'names' holds a NUL byte; for names ended by NUL bytes use "
                             "--files0-from"),
              std::string::npos)
        << ended.err;
}

// An operand on the command line is the caller's own: one that cannot stand in a path stops
// the run. A name in a list of files is left out and named, as a walk leaves it out.
TEST_F(LeftOutTest, AnOperandThatCannotStandInAPathIsAUsageError) {
    m_dir.Write("line\nend.c", "x;\n");
    const Ended ended = Run({"line\nend.c"});
    EXPECT_EQ(ended.status, 2);
    EXPECT_EQ(out, "");
    EXPECT_NE(ended.err.find("'line\\nend.c': a name holding a line end"), std::string::npos)
        << ended.err;
}

TEST_F(LeftOutTest, ANameInAListThatCannotStandInAPathIsLeftOutAndNamed) {
    m_dir.Write("ok.c", "x;\n");
    m_dir.Write("line\nend.c", "x;\n");
    m_dir.Write("back\\slash.c", "x;\n");
    m_dir.Write("carriage\rreturn.c", "x;\n");
    m_dir.Write("names0", std::string("line\nend.c\0ok.c\0back\\slash.c\0", 29));
    m_dir.Write("names", "carriage\rreturn.c\nok.c\nback\\slash.c\n");
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {{"--files0-from", "names0"},
         {"left out 'line\\nend.c': a name holding a line end",
          "left out 'back\\slash.c': a name holding a backslash"}},
        {{"--files-from", "names"},
         {"left out 'carriage\\rreturn.c': a name holding a line end",
          "left out 'back\\slash.c': a name holding a backslash"}},
    };
    for (const Case& c : cases) {
        const Ended ended = Run(c.args);
        EXPECT_EQ(ended.status, 1) << c.args.front() << ": " << ended.err;
        EXPECT_EQ(Rows(), 1u) << out;
        EXPECT_NE(out.find(Row("01\t01\t00", "ok.c")), std::string::npos) << out;
        for (const std::string& named : c.named) {
            EXPECT_NE(ended.err.find("kelmora-count: " + named), std::string::npos) << ended.err;
        }
        EXPECT_EQ(ended.err.find("Try"), std::string::npos) << ended.err;
    }
}

}  // namespace
