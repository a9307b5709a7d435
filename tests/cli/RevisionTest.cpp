// SPDX-License-Identifier: MIT
// --rev REV: a revision counted straight from the store writes what a count of its checkout
// writes, byte for byte, with every option; the working tree is left as it is; a bare
// repository counts below its own folder; and bad input ends with a message, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunTool.h"
#include "tests/support/GitFixture.h"
#include "tests/support/TempDir.h"

namespace {

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A repository with what walks meet: folders at several depths, names that sort without
// regard to case, hidden names, a binary file, CR LF and Ctrl-Z, a link to a file, files the
// default filter does not take.
class RevisionTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!HaveGit()) {
            GTEST_SKIP() << "git is not installed";
        }
        work = dir.path() / "work";
        Write(work / "src/main.cpp", "int main() {\r\n  return 0; // done\r\n}\r\n");
        Write(work / "src/Util.H", "/* util\n   header */\n#pragma once\n");
        Write(work / "src/b.c", "x;\n\n");
        Write(work / "src/zeta.c", "z;\x1a more;\n");
        Write(work / "src/.hidden.c", "hidden;\n");
        Write(work / "src/app.rc", "ICON 1\n");
        Write(work / "src/Alpha/a.c", "a; /* open\n\n*/\n");
        Write(work / "deep/a/b/c/d.c", "// d\n");
        Write(work / "a b.c", "spaced;\n");
        Write(work / "data.c", std::string("bin\0ary\n", 8));
        Write(work / "docs/readme.txt", "read me\n");
        Write(work / ".config/x.c", "hidden folder;\n");
        std::filesystem::create_symlink("src/b.c", work / "link.c");
        ASSERT_EQ(RunGit(work, "init -q"), 0);
        ASSERT_EQ(RunGit(work, "add -A"), 0);
        ASSERT_EQ(RunGit(work, "commit -q -m first"), 0);
        clone = dir.path() / "clone";
        ASSERT_EQ(RunGit(dir.path(), "clone -q file://" + work.string() + " clone"), 0);
    }
    TempDir dir;
    std::filesystem::path work;
    std::filesystem::path clone;
};

struct OptionRow {
    std::vector<std::string> args;
};

TEST_F(RevisionTest, ARevisionWritesWhatItsCheckoutWrites) {
    const OptionRow rows[] = {
        {{}},
        {{"."}},
        {{"--format", "json"}},
        {{"--format", "csv"}},
        {{"--format", "tsv"}},
        {{"--columns", "all"}},
        {{"--by", "dir"}},
        {{"--by", "ext", "--format", "json"}},
        {{"--sort", "lines", "--top", "3"}},
        {{"--filter", "all"}},
        {{"--filter", "all", "--binary"}},
        {{"--filter", "cxx"}},
        {{"--filter", "resource"}},
        {{"--ext", "txt"}},
        {{"--exclude", "deep/"}},
        {{"--exclude", "src/*.c"}},
        {{"--exclude", "*.H"}},
        {{"src"}},
        {{"src/main.cpp", "."}},
        {{"deep", "src", "deep/a"}},
        {{"docs/readme.txt"}},
        {{"link.c"}},
        {{"-j", "1"}},
        {{"-j", "3", "--format", "json"}},
    };
    for (const OptionRow& row : rows) {
        const ToolResult checkout = RunTool(row.args, clone);
        std::vector<std::string> revision = {"--rev", "HEAD"};
        revision.insert(revision.end(), row.args.begin(), row.args.end());
        const ToolResult fromStore = RunTool(revision, clone);
        std::string shown;
        for (const std::string& a : row.args) {
            shown += a + " ";
        }
        EXPECT_EQ(fromStore.out, checkout.out) << shown << "\n" << fromStore.err;
        EXPECT_EQ(fromStore.status, checkout.status) << shown << "\n" << fromStore.err;
        EXPECT_LE(checkout.status, 1) << shown << "\n" << checkout.err;
        EXPECT_GE(std::count(checkout.out.begin(), checkout.out.end(), '\n'), 2) << shown;
    }
}

TEST_F(RevisionTest, OutputFileAndFolderBelowTheWorkingFolder) {
    const ToolResult checkout = RunTool({"-o", (dir.path() / "a.txt").string()}, clone / "src");
    const ToolResult fromStore =
        RunTool({"--rev", "HEAD", "-o", (dir.path() / "b.txt").string()}, clone / "src");
    EXPECT_EQ(fromStore.out, checkout.out);
    EXPECT_EQ(Slurp(dir.path() / "b.txt"), Slurp(dir.path() / "a.txt"));
    EXPECT_NE(checkout.out.find("main.cpp"), std::string::npos);
}

TEST_F(RevisionTest, TheWorkingTreeIsNeitherReadNorTouched) {
    const ToolResult before = RunTool({}, clone);
    Write(clone / "src/main.cpp", "changed;\nchanged;\n");
    std::filesystem::remove(clone / "src/b.c");
    Write(clone / "src/new.c", "untracked;\n");
    const std::string status = GitOutput(clone, "status --porcelain");
    const ToolResult fromStore = RunTool({"--rev", "HEAD"}, clone);
    EXPECT_EQ(fromStore.out, before.out);
    EXPECT_EQ(GitOutput(clone, "status --porcelain"), status);
    EXPECT_EQ(Slurp(clone / "src/main.cpp"), "changed;\nchanged;\n");
}

TEST_F(RevisionTest, AnOlderRevisionCountsWhatItHeld) {
    Write(work / "src/b.c", "x;\ny;\nz;\n");
    ASSERT_EQ(RunGit(work, "commit -q -am second"), 0);
    ASSERT_EQ(RunGit(work, "tag v2"), 0);
    ASSERT_EQ(RunGit(work, "checkout -q HEAD~1"), 0);
    const ToolResult first = RunTool({"src/b.c"}, work);
    ASSERT_EQ(RunGit(work, "checkout -q v2"), 0);
    const ToolResult second = RunTool({"src/b.c"}, work);
    Write(work / "src/b.c", "only;\n");
    const ToolResult now = RunTool({"src/b.c"}, work);
    EXPECT_EQ(RunTool({"--rev", "HEAD~1", "src/b.c"}, work).out, first.out);
    EXPECT_EQ(RunTool({"--rev", "v2", "src/b.c"}, work).out, second.out);
    EXPECT_NE(first.out, second.out);
    EXPECT_NE(second.out, now.out);
}

TEST_F(RevisionTest, ABareRepositoryCountsBelowItsOwnFolder) {
    ASSERT_EQ(RunGit(dir.path(), "clone -q --bare file://" + work.string() + " store.git"), 0);
    const ToolResult checkout = RunTool({}, clone);
    const ToolResult bare =
        RunTool({"--rev", "HEAD", (dir.path() / "store.git").string()}, dir.path());
    ASSERT_EQ(bare.status, 0) << bare.err;
    // The same rows, below the bare repository's folder instead of the checkout's.
    std::string expected = checkout.out;
    const std::string from = "\\clone\\", to = "\\store.git\\";
    for (std::size_t at = expected.find(from); at != std::string::npos;
         at = expected.find(from, at + to.size())) {
        expected.replace(at, from.size(), to);
    }
    EXPECT_EQ(bare.out, expected);
    // From inside the bare repository too.
    EXPECT_EQ(RunTool({"--rev", "HEAD"}, dir.path() / "store.git").out, expected);
}

}  // namespace

namespace {

// A root tree like HEAD's with one more entry, committed on top of HEAD.
void CommitWithEntry(const std::filesystem::path& work, const std::string& line,
                     const char* mktreeFlags = "") {
    const std::filesystem::path input = work.parent_path() / "mktree-input";
    std::ofstream(input, std::ios::binary) << GitOutput(work, "ls-tree HEAD") << "\n"
                                           << line << "\n";
    const std::string tree =
        GitOutput(work, std::string("mktree ") + mktreeFlags + " < '" + input.string() + "'");
    const std::string commit = GitOutput(work, "commit-tree " + tree + " -p HEAD -m more");
    ASSERT_EQ(RunGit(work, "update-ref refs/heads/main " + commit), 0);
    std::filesystem::remove(input);
}

std::filesystem::path LooseObject(const std::filesystem::path& work, const std::string& id) {
    return work / ".git/objects" / id.substr(0, 2) / id.substr(2);
}

}  // namespace

struct BadInput {
    const char* name;
    void (*setUp)(const std::filesystem::path& work);
    std::vector<std::string> args;
    int status;
    const char* says;  // what standard error holds
};

class RevisionBadInput : public RevisionTest, public testing::WithParamInterface<BadInput> {};

TEST_P(RevisionBadInput, EndsWithAClearMessage) {
    const BadInput& row = GetParam();
    if (row.setUp != nullptr) {
        row.setUp(work);
    }
    std::vector<std::string> args = row.args;
    for (std::string& a : args) {
        if (a == "OUTSIDE") {
            a = dir.path().string();
        }
    }
    const ToolResult result = RunTool(args, work);
    EXPECT_EQ(result.status, row.status) << result.err;
    EXPECT_NE(result.err.find(row.says), std::string::npos) << result.err;
    if (row.status == 2) {
        EXPECT_EQ(result.out, "") << "nothing is written when the revision cannot be counted";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RevisionBadInput,
    testing::Values(
        BadInput{"no_such_revision", nullptr, {"--rev", "nosuch"}, 2, "unknown revision 'nosuch'"},
        BadInput{"a_tree_is_no_commit", nullptr, {"--rev", "HEAD^{tree}"}, 2, "names no commit"},
        BadInput{"past_the_first_commit", nullptr, {"--rev", "HEAD~5"}, 2, "unknown revision"},
        BadInput{"outside_the_repository",
                 nullptr,
                 {"--rev", "HEAD", "OUTSIDE"},
                 2,
                 "is in no git repository"},
        BadInput{"standard_input", nullptr, {"--rev", "HEAD", "-"}, 2, "standard input"},
        BadInput{"with_a_project",
                 nullptr,
                 {"--rev", "HEAD", "--project", "x.kmr"},
                 2,
                 "--rev takes no --project"},
        BadInput{"with_diff", nullptr, {"--rev", "HEAD", "--diff", "a", "b"}, 2, "do not combine"},
        BadInput{"a_corrupt_object",
                 [](const std::filesystem::path& work) {
                     const auto object =
                         LooseObject(work, GitOutput(work, "rev-parse HEAD:src/b.c"));
                     std::filesystem::permissions(object, std::filesystem::perms::owner_write,
                                                  std::filesystem::perm_options::add);
                     std::ofstream(object, std::ios::binary) << "not zlib at all";
                 },
                 {"--rev", "HEAD"},
                 2,
                 "cannot read blob"},
        BadInput{"a_corrupt_pack",
                 [](const std::filesystem::path& work) {
                     ASSERT_EQ(RunGit(work, "repack -q -a -d"), 0);
                     ASSERT_EQ(RunGit(work, "prune-packed"), 0);
                     for (const auto& entry :
                          std::filesystem::directory_iterator(work / ".git/objects/pack")) {
                         if (entry.path().extension() != ".pack") {
                             continue;
                         }
                         const auto size = std::filesystem::file_size(entry.path());
                         std::filesystem::permissions(entry.path(),
                                                      std::filesystem::perms::owner_write,
                                                      std::filesystem::perm_options::add);
                         std::fstream pack(entry.path(),
                                           std::ios::binary | std::ios::in | std::ios::out);
                         pack.seekp(12);
                         pack << std::string(size - 32, '\xff');
                     }
                 },
                 {"--rev", "HEAD"},
                 2,
                 "cannot read"},
        BadInput{"a_name_holding_a_backslash",
                 [](const std::filesystem::path& work) {
                     CommitWithEntry(work, "100644 blob " +
                                               GitOutput(work, "rev-parse HEAD:src/b.c") +
                                               "\tback\\slash.c");
                 },
                 {"--rev", "HEAD"},
                 1,
                 "back\\slash.c': a name holding a backslash"},
        BadInput{"a_name_past_the_limit",
                 [](const std::filesystem::path& work) {
                     CommitWithEntry(work, "100644 blob " +
                                               GitOutput(work, "rev-parse HEAD:src/b.c") + "\t" +
                                               std::string(300, 'n') + ".c");
                 },
                 {"--rev", "HEAD"},
                 1,
                 "File name too long"},
        BadInput{"a_blob_of_3_gb",
                 [](const std::filesystem::path& work) {
                     // Only the object's header is read: it says 3,000,000,000 bytes.
                     const std::string id = "e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0";
                     const auto object = LooseObject(work, id);
                     std::filesystem::create_directories(object.parent_path());
                     ASSERT_EQ(std::system(("python3 -c \"import zlib,sys; "
                                            "open(sys.argv[1],'wb').write(zlib.compress("
                                            "b'blob 3000000000\\\\0abc'))\" '" +
                                            object.string() + "'")
                                               .c_str()),
                               0);
                     CommitWithEntry(work, "100644 blob " + id + "\thuge.c", "--missing");
                 },
                 {"--rev", "HEAD"},
                 1,
                 "huge.c: a blob past 512 MiB"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST_F(RevisionTest, ALockedRepositoryIsReadAsItIs) {
    const ToolResult unlocked = RunTool({"--rev", "HEAD"}, work);
    // What a running git holds while it writes: the index, HEAD and the branch.
    for (const char* lock : {".git/index.lock", ".git/HEAD.lock", ".git/refs/heads/main.lock"}) {
        std::ofstream(work / lock) << "0000000000000000000000000000000000000000\n";
    }
    const ToolResult locked = RunTool({"--rev", "HEAD"}, work);
    EXPECT_EQ(locked.status, 0) << locked.err;
    EXPECT_EQ(locked.out, unlocked.out);
    EXPECT_TRUE(std::filesystem::exists(work / ".git/index.lock"));
}
