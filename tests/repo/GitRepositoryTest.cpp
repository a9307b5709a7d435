// SPDX-License-Identifier: MIT
// Reading a repository that the test builds: where it is found from, revisions, trees and
// their kinds of entries, blobs, and the boundary of a shallow clone.
#include <gtest/gtest.h>

#include <fstream>

#include "repo/GitRepository.h"
#include "tests/support/GitFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Builds a small repository with the git command line and checks what GitRepository reads from it,
// in places against git's own output. Each test gets a fresh folder from SetUp with two commits,
// then opens the repository itself. The expected values in the tests, such as one parent for HEAD
// and three entries in its tree, follow from the files and commits made there.
class GitRepositoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test meets a half-built
        // repository.
        if (!HaveGit()) {
            GTEST_SKIP() << "git is not installed";
        }
        work = dir.path() / "work";
        std::filesystem::create_directories(work / "src");
        std::ofstream(work / "src" / "a.c") << "int a;\n";
        std::ofstream(work / "b.h") << "// b\n";
        // The target is relative and git stores the link itself, so the tree gets a separate entry
        // of its own kind, not a second copy of b.h.
        std::filesystem::create_symlink("b.h", work / "link.h");
        ASSERT_EQ(RunGit(work, "init -q"), 0);
        ASSERT_EQ(RunGit(work, "add ."), 0);
        ASSERT_EQ(RunGit(work, "commit -q -m one"), 0);
        // The second commit changes a tracked file, so -a picks it up without another add. It
        // gives HEAD a parent and b.h two lines.
        std::ofstream(work / "b.h", std::ios::app) << "int b;\n";
        ASSERT_EQ(RunGit(work, "commit -q -am two"), 0);
    }
    TempDir dir;
    std::filesystem::path work;
};

TEST_F(GitRepositoryTest, IsFoundFromAFolderInsideAndFromItsRepositoryFolder) {
    for (const auto& from : {work, work / "src", work / ".git"}) {
        std::string error;
        const auto repository = GitRepository::Open(from.string(), error);
        ASSERT_TRUE(repository) << from << ": " << error;
        EXPECT_EQ(repository->GitFolder(), (work / ".git").string()) << from;
    }
    std::string error;
    // Opened from src, the working folder is still the top of the work tree, not the folder the
    // search began in.
    const auto repository = GitRepository::Open((work / "src").string(), error);
    EXPECT_EQ(repository->WorkingFolder(), work.string());
    EXPECT_FALSE(repository->IsBare());
}

TEST_F(GitRepositoryTest, OutsideAnyRepositoryIsAnError) {
    // The temporary folder must not itself lie inside a repository, since the search also looks in
    // the folders above.
    std::filesystem::create_directories(dir.path() / "plain");
    std::string error;
    EXPECT_FALSE(GitRepository::Open((dir.path() / "plain").string(), error));
    EXPECT_NE(error.find("no git repository"), std::string::npos) << error;
}

TEST_F(GitRepositoryTest, RevisionsResolveAsGitResolvesThem) {
    std::string error;
    const auto repository = GitRepository::Open(work.string(), error);
    ASSERT_TRUE(repository) << error;
    // The tag is made after the repository was opened, so the v1 row also needs a reference that
    // is newer than the open object to be found.
    ASSERT_EQ(RunGit(work, "tag v1 HEAD~1"), 0);
    // HEAD^{tree} names an existing object, but a tree and not a commit. HEAD~2 steps past the
    // first of the two commits: HEAD~1 is "one", which has no parent. The main row relies on the
    // first branch having that name.
    const struct {
        const char* revision;
        bool found;
    } rows[] = {{"HEAD", true},         {"HEAD~1", true},  {"main", true},    {"v1", true},
                {"HEAD^{tree}", false}, {"HEAD~2", false}, {"nosuch", false}, {"", false}};
    for (const auto& row : rows) {
        ObjectId commit;
        const bool found = repository->ResolveCommit(row.revision, commit, error);
        EXPECT_EQ(found, row.found) << row.revision << ": " << error;
        if (found) {
            // Git is asked for the commit behind the same revision. The single quotes keep the
            // shell from interpreting characters such as ^ and braces.
            EXPECT_EQ(commit.Hex(),
                      GitOutput(work, std::string("rev-parse '") + row.revision + "^{commit}'"))
                << row.revision;
        }
    }
}

TEST_F(GitRepositoryTest, ReadsCommitsTreesAndBlobs) {
    std::string error;
    const auto repository = GitRepository::Open(work.string(), error);
    ASSERT_TRUE(repository) << error;
    ObjectId head;
    ASSERT_TRUE(repository->ResolveCommit("HEAD", head, error)) << error;
    GitRepository::Commit commit;
    ASSERT_TRUE(repository->ReadCommit(head, commit, error)) << error;
    EXPECT_EQ(commit.tree.Hex(), GitOutput(work, "rev-parse HEAD^{tree}"));
    ASSERT_EQ(commit.parents.size(), 1u);
    EXPECT_EQ(commit.parents[0].Hex(), GitOutput(work, "rev-parse HEAD~1"));
    EXPECT_EQ(commit.time, 1704164645);  // 2024-01-02T03:04:05Z

    std::vector<GitRepository::TreeEntry> entries;
    ASSERT_TRUE(repository->ReadTree(commit.tree, entries, error)) << error;
    // Only the top level is listed: a.c belongs to the tree of src. Git keeps entries sorted by
    // name, so the fixed indexes here and in the blob checks below hold.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "b.h");
    EXPECT_EQ(entries[0].kind, GitRepository::EntryKind::File);
    EXPECT_EQ(entries[1].name, "link.h");
    EXPECT_EQ(entries[1].kind, GitRepository::EntryKind::Link);
    EXPECT_EQ(entries[2].name, "src");
    EXPECT_EQ(entries[2].kind, GitRepository::EntryKind::Folder);

    std::string content;
    ASSERT_TRUE(repository->ReadBlob(entries[0].id, content, error)) << error;
    EXPECT_EQ(content, "// b\nint b;\n");
    std::uint64_t size = 0;
    ASSERT_TRUE(repository->BlobSize(entries[0].id, size, error)) << error;
    EXPECT_EQ(size, content.size());
    // The id of src exists but is not a blob, so both the content and the size must be refused.
    EXPECT_FALSE(repository->ReadBlob(entries[2].id, content, error));  // a tree
    EXPECT_FALSE(repository->BlobSize(entries[2].id, size, error));
}

TEST_F(GitRepositoryTest, AShallowCloneNamesWhereItsHistoryStops) {
    const auto clone = dir.path() / "clone";
    ASSERT_EQ(RunGit(dir.path(), "clone -q --depth 1 file://" + work.string() + " clone"), 0);
    std::string error;
    const auto repository = GitRepository::Open(clone.string(), error);
    ASSERT_TRUE(repository) << error;
    ObjectId head;
    ASSERT_TRUE(repository->ResolveCommit("HEAD", head, error)) << error;
    EXPECT_EQ(repository->ShallowBoundary().count(head), 1u);
    GitRepository::Commit commit;
    ASSERT_TRUE(repository->ReadCommit(head, commit, error)) << error;
    // The stored commit still names its parent, which the clone does not have. At the boundary the
    // reader reports no parents, so a walk through history ends here instead of failing on an
    // absent object.
    EXPECT_TRUE(commit.parents.empty());
}

}  // namespace
