// SPDX-License-Identifier: MIT
// A walk of a folder holding several repositories takes, in each, what git lists there
// (git ls-files --cached --others --exclude-standard): each repository's rules apply inside
// it only, nested repositories and submodules are their own, tracked files are never left
// out, a byte-order mark starts no pattern, a .gitignore that is a link is not read, and the
// user's excludes file is the one git reads. A .ignore above the walked folder applies
// outside repositories too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"
#include "tests/support/TempDir.h"

namespace {

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_had = true;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_had) {
            ::setenv(m_name, m_old.c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

// Runs git in `dir` (with the test's own HOME and XDG_CONFIG_HOME); its standard output.
std::string Git(const std::filesystem::path& dir, const std::string& args, int* status = nullptr) {
    const std::string command =
        "cd '" + dir.string() + "' && git -c protocol.file.allow=always " + args + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, got);
        }
        const int ended = ::pclose(pipe);
        if (status != nullptr) {
            *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
        }
    }
    return out;
}

// The files git lists in the repository at `repo`, as absolute paths, without the hidden
// ones (which no walk takes), the folders and the submodules it lists as one name.
std::set<std::string> Listed(const std::filesystem::path& repo) {
    std::set<std::string> files;
    std::istringstream lines(Git(repo, "ls-files --cached --others --exclude-standard"));
    for (std::string line; std::getline(lines, line);) {
        const std::filesystem::path path = repo / line;
        if (line.empty() || line.back() == '/' || line[0] == '.' ||
            line.find("/.") != std::string::npos || !std::filesystem::is_regular_file(path)) {
            continue;
        }
        files.insert(path.string());
    }
    return files;
}

TEST(GitWalkTest, EachRepositoryIsWalkedAsGitListsIt) {
    int status = -1;
    Git(".", "--version", &status);
    if (status != 0) {
        GTEST_SKIP() << "git is not installed";
    }
    TempDir dir;
    const std::filesystem::path w = dir.path() / "w";
    const ScopedEnv home("HOME", dir.path().string());
    const ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "config").string());
    const ScopedEnv noSystem("GIT_CONFIG_NOSYSTEM", "1");
    const ScopedEnv author("GIT_AUTHOR_NAME", "t");
    const ScopedEnv authorMail("GIT_AUTHOR_EMAIL", "t@example.org");
    const ScopedEnv committer("GIT_COMMITTER_NAME", "t");
    const ScopedEnv committerMail("GIT_COMMITTER_EMAIL", "t@example.org");
    // The user's excludes file where git looks when core.excludesFile names none.
    dir.Write("config/git/ignore", "*.xdg.c\n");

    // one: a tracked file and a tracked folder that its .gitignore matches; a nested
    // repository and a submodule, which its rules do not reach.
    dir.Write("w/one/.gitignore", "*.gen.c\nbuild/\n*.h\n");
    for (const char* name :
         {"a.c", "b.gen.c", "tracked.gen.c", "build/kept.c", "build/junk.c", "q.xdg.c", "top.h"}) {
        dir.Write(std::string("w/one/") + name, "x;\n");
    }
    Git(w / "one", "init -q");
    Git(w / "one", "add .gitignore a.c");
    Git(w / "one", "add -f tracked.gen.c build/kept.c");
    Git(w / "one", "commit -q -m one");
    // inner: an untracked repository of its own, with its own rules and info/exclude.
    Git(w / "one", "init -q inner");
    dir.Write("w/one/inner/.gitignore", "*.in.c\n");
    dir.Write("w/one/.git/../inner/.git/info/exclude", "skip.c\n");
    for (const char* name : {"i.c", "j.in.c", "skip.c", "x.h"}) {
        dir.Write(std::string("w/one/inner/") + name, "x;\n");
    }
    // sub: a submodule (a .git file), with an untracked .gitignore of its own.
    dir.Write("w/origin/s.c", "x;\n");
    dir.Write("w/origin/s.h", "x;\n");
    Git(w / "origin", "init -q");
    Git(w / "origin", "add s.c s.h");
    Git(w / "origin", "commit -q -m origin");
    Git(w / "one", "submodule add -q ../origin sub");
    dir.Write("w/one/sub/.gitignore", "*.skip.c\n");
    dir.Write("w/one/sub/t.skip.c", "x;\n");
    dir.Write("w/one/sub/u.c", "x;\n");

    // two: a .gitignore that opens with a byte-order mark; an excludes file of its own.
    dir.Write("w/two/.gitignore", "\xEF\xBB\xBF*.tmp.c\n");
    dir.Write("two-excludes", "*.local.c\n");
    for (const char* name : {"x.c", "y.tmp.c", "r.local.c", "q.xdg.c"}) {
        dir.Write(std::string("w/two/") + name, "x;\n");
    }
    Git(w / "two", "init -q");
    Git(w / "two", "config core.excludesFile '" + (dir.path() / "two-excludes").string() + "'");

    // three: a .gitignore that is a link, which git does not read.
    dir.Write("rules", "*.c\n");
    dir.Write("w/three/z.c", "x;\n");
    Git(w / "three", "init -q");
    std::filesystem::create_symlink(dir.path() / "rules", w / "three/.gitignore");

    std::set<std::string> expected;
    for (const char* repo : {"one", "one/inner", "one/sub", "origin", "two", "three"}) {
        const std::set<std::string> files = Listed(w / repo);
        EXPECT_FALSE(files.empty()) << repo;
        expected.insert(files.begin(), files.end());
    }
    // What the rows show: tracked and ignored, and what the rules must not reach.
    for (const char* shown : {"one/tracked.gen.c", "one/build/kept.c", "one/inner/x.h",
                              "one/sub/s.h", "two/q.xdg.c", "three/z.c"}) {
        EXPECT_EQ(expected.count((w / shown).string()), 1u) << shown;
    }
    for (const char* left :
         {"one/b.gen.c", "one/build/junk.c", "one/q.xdg.c", "one/top.h", "one/inner/j.in.c",
          "one/inner/skip.c", "one/sub/t.skip.c", "two/y.tmp.c", "two/r.local.c"}) {
        EXPECT_EQ(expected.count((w / left).string()), 0u) << left;
    }

    const auto walk = [&](const std::string& folder) {
        const ToolResult run = RunTool({"--filter", "all", "--format", "tsv", folder}, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        std::set<std::string> walked;
        std::istringstream rows(run.out);
        for (std::string row; std::getline(rows, row);) {
            if (row.rfind("file\t", 0) == 0) {
                walked.insert(row.substr(row.rfind('\t') + 1));
            }
        }
        return walked;
    };
    EXPECT_EQ(walk("w"), expected);
    // Walked from inside: the same files below the walked folder.
    for (const char* folder : {"w/one", "w/one/sub", "w/one/inner", "w/two"}) {
        std::set<std::string> below;
        const std::string prefix = (dir.path() / folder).string() + "/";
        for (const std::string& file : expected) {
            if (file.rfind(prefix, 0) == 0) {
                below.insert(file);
            }
        }
        EXPECT_EQ(walk(folder), below) << folder;
    }
    // A folder named on the command line is walked even where the rules leave it out.
    EXPECT_EQ(walk("w/one/build"), (std::set<std::string>{(w / "one/build/junk.c").string(),
                                                          (w / "one/build/kept.c").string()}));
}

// Outside any repository the .ignore files of the folders above the walked one apply.
TEST(GitWalkTest, AParentsIgnoreAppliesOutsideARepository) {
    TempDir dir;
    dir.Write("top/.ignore", "*.parent.c\n");
    dir.Write("top/plain/p.c", "x;\n");
    dir.Write("top/plain/p.parent.c", "x;\n");
    const ToolResult run = RunTool({"--format", "tsv", "top/plain"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("/p.c\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("p.parent.c"), std::string::npos) << run.out;
}

}  // namespace
