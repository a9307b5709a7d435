// SPDX-License-Identifier: MIT
// --rev REV: a revision counted straight from the store writes what a count of its checkout
// writes, byte for byte, with every option; the working tree is left as it is; a bare
// repository counts below its own folder; and bad input ends with a message, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"
#include "tests/support/GitFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Builds small git repositories in a temporary folder, runs kelmora-count on them as a child
// process and compares what it writes. RevisionTest commits one tree in work and clones it, so a
// --rev count can be held against a count of the same files checked out. The bad-input rows reuse
// that repository and damage or extend it before the run. RevisionDiffTest makes two commits and
// takes git's own numstat as the expected answer for --diff. Most expectations thus come from a
// second run or from git, and both sides must be set up before they are compared.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before a
    // later git command or tool run reads them. Binary mode keeps CR LF and NUL as given, and a
    // file already there is replaced.
    std::ofstream(file, std::ios::binary) << bytes;
}

// A repository with what walks meet: folders at several depths, names that sort without
// regard to case, hidden names, a binary file, CR LF and Ctrl-Z, a link to a file, files the
// default filter does not take.
class RevisionTest : public testing::Test {
  protected:
    // Files come first, then the commit, then the clone, since a clone takes only what is
    // committed. The skip leaves SetUp at once and the test body does not run.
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
        // The length is given because the text holds a NUL: built from the literal alone, the
        // string would end after the 3 bytes of "bin" and the file would not be binary.
        Write(work / "data.c", std::string("bin\0ary\n", 8));
        Write(work / "docs/readme.txt", "read me\n");
        Write(work / ".config/x.c", "hidden folder;\n");
        // The target is relative to the link's own folder, so in the clone the link leads to the
        // clone's src/b.c and not back into work.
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
    // The empty row runs the tool with no arguments. Rows such as "src/main.cpp", "." and "deep",
    // "src", "deep/a" name overlapping paths, so a file reached twice has to be treated alike by
    // both ways of counting.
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
        {{"--syntax", "language"}},
        {{"--syntax", "language", "--by", "lang", "--format", "json"}},
        {{"--syntax", "language", "--lang", "C", "--filter", "all"}},
    };
    for (const OptionRow& row : rows) {
        // Nothing has edited the clone since it was made, so its files are those of HEAD and any
        // difference below comes from how they were read.
        const ToolResult checkout = RunTool(row.args, clone);
        std::vector<std::string> revision = {"--rev", "HEAD"};
        // The row's own arguments follow --rev HEAD unchanged and in order, so the revision is the
        // sole difference between the two runs.
        revision.insert(revision.end(), row.args.begin(), row.args.end());
        const ToolResult fromStore = RunTool(revision, clone);
        std::string shown;
        for (const std::string& a : row.args) {
            shown += a + " ";
        }
        EXPECT_EQ(fromStore.out, checkout.out) << shown << "\n" << fromStore.err;
        EXPECT_EQ(fromStore.status, checkout.status) << shown << "\n" << fromStore.err;
        // Two runs that fail alike would also be equal. A status of 2 or more is refused here, and
        // the next check asks for at least two line ends, so that a row that prints nothing cannot
        // pass.
        EXPECT_LE(checkout.status, 1) << shown << "\n" << checkout.err;
        EXPECT_GE(std::count(checkout.out.begin(), checkout.out.end(), '\n'), 2) << shown;
    }
}

TEST_F(RevisionTest, OutputFileAndFolderBelowTheWorkingFolder) {
    // The output paths are absolute because the child runs in clone/src, and they differ so that
    // the second run does not overwrite what the first wrote.
    const ToolResult checkout = RunTool({"-o", (dir.path() / "a.txt").string()}, clone / "src");
    const ToolResult fromStore =
        RunTool({"--rev", "HEAD", "-o", (dir.path() / "b.txt").string()}, clone / "src");
    EXPECT_EQ(fromStore.out, checkout.out);
    EXPECT_EQ(Slurp(dir.path() / "b.txt"), Slurp(dir.path() / "a.txt"));
    // Without this, two empty outputs would count as a match.
    EXPECT_NE(checkout.out.find("main.cpp"), std::string::npos);
}

TEST_F(RevisionTest, TheWorkingTreeIsNeitherReadNorTouched) {
    // Taken before the edits below, while the working tree still equals HEAD; it is the answer the
    // revision must give afterwards.
    const ToolResult before = RunTool({}, clone);
    // One changed, one removed and one untracked file: a count that looked at the folder would get
    // different lines for main.cpp, miss b.c or list new.c.
    Write(clone / "src/main.cpp", "changed;\nchanged;\n");
    std::filesystem::remove(clone / "src/b.c");
    Write(clone / "src/new.c", "untracked;\n");
    // The status is recorded after the edits and before the run, so the later comparison shows
    // only what the tool itself did to the index or the files.
    const std::string status = GitOutput(clone, "status --porcelain");
    const ToolResult fromStore = RunTool({"--rev", "HEAD"}, clone);
    EXPECT_EQ(fromStore.out, before.out);
    EXPECT_EQ(GitOutput(clone, "status --porcelain"), status);
    EXPECT_EQ(Slurp(clone / "src/main.cpp"), "changed;\nchanged;\n");
}

TEST_F(RevisionTest, AnOlderRevisionCountsWhatItHeld) {
    Write(work / "src/b.c", "x;\ny;\nz;\n");
    ASSERT_EQ(RunGit(work, "commit -q -am second"), 0);
    // The tag keeps a name for the second commit, because the next checkout moves HEAD back to the
    // first.
    ASSERT_EQ(RunGit(work, "tag v2"), 0);
    ASSERT_EQ(RunGit(work, "checkout -q HEAD~1"), 0);
    const ToolResult first = RunTool({"src/b.c"}, work);
    // Back on the second commit, HEAD~1 below means the first one again; from the first commit it
    // would name nothing.
    ASSERT_EQ(RunGit(work, "checkout -q v2"), 0);
    const ToolResult second = RunTool({"src/b.c"}, work);
    // This edit is never committed. The file has 2 lines in the first commit, 3 in the second and
    // 1 now, so reading the wrong source gives a different output.
    Write(work / "src/b.c", "only;\n");
    const ToolResult now = RunTool({"src/b.c"}, work);
    EXPECT_EQ(RunTool({"--rev", "HEAD~1", "src/b.c"}, work).out, first.out);
    EXPECT_EQ(RunTool({"--rev", "v2", "src/b.c"}, work).out, second.out);
    // The two matches above would prove nothing if the three states of the file printed the same.
    EXPECT_NE(first.out, second.out);
    EXPECT_NE(second.out, now.out);
}

TEST_F(RevisionTest, ABareRepositoryCountsBelowItsOwnFolder) {
    ASSERT_EQ(RunGit(dir.path(), "clone -q --bare file://" + work.string() + " store.git"), 0);
    const ToolResult checkout = RunTool({}, clone);
    // The repository is named by its folder from outside it; the last check of this test starts
    // inside it and names no path, and must give the same rows.
    const ToolResult bare =
        RunTool({"--rev", "HEAD", (dir.path() / "store.git").string()}, dir.path());
    ASSERT_EQ(bare.status, 0) << bare.err;
    // The same rows, below the bare repository's folder instead of the checkout's.
    std::string expected = checkout.out;
    // The output writes paths with backslashes. Having one on each side makes only a whole folder
    // name match, not a longer name that merely holds "clone".
    const std::string from = "\\clone\\", to = "\\store.git\\";
    // The search goes on behind the text just put in, so a replacement is not searched again and
    // the loop ends.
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
    // The scratch file lies beside work, not in it, so it is no untracked file of the repository,
    // and the helper removes it when done.
    const std::filesystem::path input = work.parent_path() / "mktree-input";
    // mktree reads the format ls-tree prints, so HEAD's root entries pass through as they are,
    // subfolders by their ids, and the new entry follows on a line of its own.
    std::ofstream(input, std::ios::binary) << GitOutput(work, "ls-tree HEAD") << "\n"
                                           << line << "\n";
    const std::string tree =
        GitOutput(work, std::string("mktree ") + mktreeFlags + " < '" + input.string() + "'");
    const std::string commit = GitOutput(work, "commit-tree " + tree + " -p HEAD -m more");
    // Moving the branch makes the new commit HEAD without touching the index or the working tree,
    // so the entry need not exist as a file. This relies on main being the branch checked out.
    ASSERT_EQ(RunGit(work, "update-ref refs/heads/main " + commit), 0);
    std::filesystem::remove(input);
}

// Git keeps a loose object in a folder named by the first two hex digits of its id, with the other
// digits as the file name: e0e0... lies in e0/e0.... An object held only in a pack has no such
// file.
std::filesystem::path LooseObject(const std::filesystem::path& work, const std::string& id) {
    return work / ".git/objects" / id.substr(0, 2) / id.substr(2);
}

}  // namespace

// One way to go wrong. A null setUp leaves the repository as the fixture made it; otherwise it
// runs on work before the tool does. Status 2 also demands an empty standard output, while the
// rows with status 1 may still write their counts.
struct BadInput {
    const char* name;
    void (*setUp)(const std::filesystem::path& work);
    std::vector<std::string> args;
    int status;
    const char* says;  // what standard error holds
};

// Taking over RevisionTest gives each row a fresh repository, so damage done for one row cannot
// reach the next.
class RevisionBadInput : public RevisionTest, public testing::WithParamInterface<BadInput> {};

TEST_P(RevisionBadInput, EndsWithAClearMessage) {
    const BadInput& row = GetParam();
    if (row.setUp != nullptr) {
        row.setUp(work);
    }
    std::vector<std::string> args = row.args;
    for (std::string& a : args) {
        // The temporary folder's path is known only at run time, so a row writes this word and it
        // is swapped here. The folder holds work and clone but is not itself a repository.
        if (a == "OUTSIDE") {
            a = dir.path().string();
        }
    }
    // libgit2 loses a little memory of its own on a corrupt pack; under LeakSanitizer that
    // alone would change the exit status.
    const bool libraryLeaks = std::string(row.name) == "a_corrupt_pack";
    // The variable has to be set before the child is started, as the child inherits it, and is
    // removed again so that later runs in this process do not.
    if (libraryLeaks) {
        ::setenv("LSAN_OPTIONS",
                 "suppressions=" KELMORA_SOURCE_DIR "/tests/support/libgit2-error-path.supp", 1);
    }
    const ToolResult result = RunTool(args, work);
    if (libraryLeaks) {
        ::unsetenv("LSAN_OPTIONS");
    }
    EXPECT_EQ(result.status, row.status) << result.err;
    // Only a part of the message is compared, so rows need not spell out paths or the library's
    // own wording.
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
                     // The id is asked for while the object is still whole. The fixture's commit
                     // was never packed, so the blob is a loose file.
                     const auto object =
                         LooseObject(work, GitOutput(work, "rev-parse HEAD:src/b.c"));
                     // Git writes object files read-only; without the added permission the stream
                     // below would fail to open for an ordinary user and the object would stay
                     // intact.
                     std::filesystem::permissions(object, std::filesystem::perms::owner_write,
                                                  std::filesystem::perm_options::add);
                     std::ofstream(object, std::ios::binary) << "not zlib at all";
                 },
                 {"--rev", "HEAD"},
                 2,
                 "cannot read blob"},
        BadInput{"a_corrupt_pack",
                 [](const std::filesystem::path& work) {
                     // All objects go into one pack and their loose copies are removed here and by
                     // prune-packed. A loose copy left behind could still be read and would hide
                     // the damage.
                     ASSERT_EQ(RunGit(work, "repack -q -a -d"), 0);
                     ASSERT_EQ(RunGit(work, "prune-packed"), 0);
                     for (const auto& entry :
                          std::filesystem::directory_iterator(work / ".git/objects/pack")) {
                         // The index beside the pack is left alone, so objects are still found and
                         // it is reading them that fails.
                         if (entry.path().extension() != ".pack") {
                             continue;
                         }
                         const auto size = std::filesystem::file_size(entry.path());
                         std::filesystem::permissions(entry.path(),
                                                      std::filesystem::perms::owner_write,
                                                      std::filesystem::perm_options::add);
                         // Opening for both reading and writing keeps the contents; output alone
                         // would cut the file to nothing.
                         std::fstream pack(entry.path(),
                                           std::ios::binary | std::ios::in | std::ios::out);
                         pack.seekp(12);
                         // Writing starts after the 12-byte pack header and stops before the
                         // 20-byte checksum at the end, hence 32 less than the size. A pack of
                         // 1000 bytes gets 968 bytes of 0xff at offsets 12 to 979, and its length
                         // stays the same.
                         pack << std::string(size - 32, '\xff');
                     }
                 },
                 {"--rev", "HEAD"},
                 2,
                 "cannot read"},
        BadInput{"a_name_holding_a_backslash",
                 [](const std::filesystem::path& work) {
                     // The entry is mode, type, id, a tab and the name. mktree takes a name as it
                     // stands unless it begins with a quotation mark, so the single backslash
                     // reaches the tree.
                     CommitWithEntry(work, "100644 blob " +
                                               GitOutput(work, "rev-parse HEAD:src/b.c") +
                                               "\tback\\slash.c");
                 },
                 {"--rev", "HEAD"},
                 1,
                 "back\\slash.c': a name holding a backslash"},
        BadInput{"a_name_past_the_limit",
                 [](const std::filesystem::path& work) {
                     // The name is 302 bytes long. Common Linux file systems stop at 255, so it
                     // could not be made as a file and added; it is written straight into the
                     // tree.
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
                     // The NUL after the size passes through three readers: four backslashes in
                     // the C++ text become two, the shell's double quotes make that one, and
                     // Python turns \0 into the byte. Just three bytes of content follow, so no
                     // large file is needed to state a size past 512 MiB.
                     ASSERT_EQ(std::system(("python3 -c \"import zlib,sys; "
                                            "open(sys.argv[1],'wb').write(zlib.compress("
                                            "b'blob 3000000000\\\\0abc'))\" '" +
                                            object.string() + "'")
                                               .c_str()),
                               0);
                     // With --missing, mktree does not check the object behind the entry; the id
                     // was picked by hand and not computed from the contents.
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
        // The lock files stay in place during the second run, which must neither wait for them nor
        // fail.
        std::ofstream(work / lock) << "0000000000000000000000000000000000000000\n";
    }
    const ToolResult locked = RunTool({"--rev", "HEAD"}, work);
    EXPECT_EQ(locked.status, 0) << locked.err;
    EXPECT_EQ(locked.out, unlocked.out);
    // The lock belongs to someone else, so the tool may not clear it away.
    EXPECT_TRUE(std::filesystem::exists(work / ".git/index.lock"));
}

namespace {

// One commit of edits after another: each file's lines added and removed, as
// git diff --numstat gives them, keyed by the path below the working folder.
class RevisionDiffTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!HaveGit()) {
            GTEST_SKIP() << "git is not installed";
        }
        work = dir.path() / "work";
        // Rows worth knowing: same_counts.c is 1 added and 1 removed with equal totals;
        // moved_lines.c is 2 and 2, as two lines keep their order; no_final_end.c is 1 and 1 for
        // the missing line end alone; crlf.c is 2 and 2. same.c must not show up at all.
        const struct {
            const char* path;
            std::string before;  // empty: the file comes with the edit
            std::string after;   // empty: the edit removes it
        } edits[] = {
            {"same.c", "a;\n", "a;\n"},
            {"same_counts.c", "int a; // x\n", "int b; // y\n"},
            {"grown.c", "a;\n", "a;\n// b\n\nc;\n"},
            {"shrunk.h", "a;\nb;\nc;\nd;\n", "a;\nd;\n"},
            {"moved_lines.c", "1;\n2;\n3;\n4;\n", "3;\n4;\n1;\n2;\n"},
            {"no_final_end.c", "a;\nb;", "a;\nb;\n"},
            {"crlf.c", "a;\r\nb;\r\n", "a;\nb;\n"},
            {"binary.c", "text;\n", std::string("bin\0ary\n", 8)},
            {"src/deep/new.c", "", "n;\nn;\n"},
            {"src/gone.c", "g;\ng;\ng;\n", ""},
        };
        for (const auto& e : edits) {
            if (!e.before.empty()) {
                Write(work / e.path, e.before);
            }
        }
        ASSERT_EQ(RunGit(work, "init -q"), 0);
        ASSERT_EQ(RunGit(work, "add -A"), 0);
        ASSERT_EQ(RunGit(work, "commit -q -m before"), 0);
        for (const auto& e : edits) {
            // The file is deleted from the folder, and the add -A below stages deletions as well
            // as changes.
            if (e.after.empty()) {
                std::filesystem::remove(work / e.path);
            } else {
                Write(work / e.path, e.after);
            }
        }
        ASSERT_EQ(RunGit(work, "add -A"), 0);
        ASSERT_EQ(RunGit(work, "commit -q -m after"), 0);
        // Without --no-renames git could pair src/gone.c with an added file and print one line
        // with a joined path, which would not match two separate changes.
        std::istringstream numstat(GitOutput(work, "diff --numstat --no-renames HEAD~1 HEAD"));
        for (std::string line; std::getline(numstat, line);) {
            // A line such as "3, tab, 0, tab, grown.c" is split at its second tab: the key is
            // grown.c and the value keeps "3, tab, 0" with the tab inside.
            const auto tab = line.find('\t'), tab2 = line.find('\t', tab + 1);
            expected[line.substr(tab2 + 1)] = line.substr(0, tab2);
        }
    }
    // What --diff says of each file, as "ADDED\tREMOVED" keyed like git's paths, from TSV.
    std::map<std::string, std::string> Ours(const ToolResult& r, const std::string& below) {
        std::map<std::string, std::string> ours;
        std::istringstream in(r.out);
        std::string line;
        // The header is taken off before the rows are read. Its column order is what the indexes
        // 5, 6 and 7 below depend on.
        std::getline(in, line);
        EXPECT_EQ(line, "change\tlines\tcode\tcomment\tblank\tadded\tremoved\tpath");
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string x; std::getline(fields, x, '\t');) {
                f.push_back(x);
            }
            if (f[0] == "total") {
                // The total keeps its signs, unlike the file rows, and leaves the loop before the
                // path field is looked at.
                ours["(total)"] = f[5] + "\t" + f[6];
                continue;
            }
            // "+3" and "-2", "0" for none, "-" for a binary file.
            const auto number = [](const std::string& x) {
                // The length test keeps a lone "-" whole, so a binary file still equals git's "-",
                // while "+3" becomes "3".
                return x.size() > 1 && (x[0] == '+' || x[0] == '-') ? x.substr(1) : x;
            };
            const std::string added = number(f[5]);
            const std::string removed = number(f[6]);
            // A removed file stands under the old side's folder.
            const std::string other = (dir.path() / "old").string();
            // Searching backwards from position 0 tests for a prefix. With a folder /t/work, the
            // path /t/work/src/gone.c becomes src/gone.c; the 1 added below skips the separator.
            const std::size_t strip = f[7].rfind(below, 0) == 0 ? below.size() : other.size();
            ours[f[7].substr(strip + 1)] = added + "\t" + removed;
        }
        return ours;
    }
    TempDir dir;
    std::filesystem::path work;
    std::map<std::string, std::string> expected;
};

}  // namespace

TEST_F(RevisionDiffTest, LinesAddedAndRemovedAreGitsOnEverySideThatHoldsContents) {
    // A second working tree holds the earlier commit as plain files, so two folders can be
    // compared as well as two revisions.
    ASSERT_EQ(RunGit(work, "worktree add -q ../old HEAD~1"), 0);
    const auto old = dir.path() / "old";
    // All four pairs describe the same change, as the working folder still equals HEAD: two
    // revisions, a revision and a folder, branch names with one job, and two folders.
    const struct {
        std::vector<std::string> args;
        std::filesystem::path cwd;
        std::string below;  // the folder the paths stand below
    } sides[] = {
        {{"--diff", "HEAD~1", "HEAD"}, work, work.string()},
        {{"--diff", "HEAD~1", "."}, work, work.string()},
        {{"--diff", "main~1", "main", "-j", "1"}, work, work.string()},
        {{"--diff", old.string(), work.string()}, work, work.string()},
    };
    std::int64_t added = 0, removed = 0;
    for (const auto& [path, stat] : expected) {
        // A binary file has no line numbers to add and std::stoll would throw on "-". The other
        // rows come to 11 added and 11 removed, so the total reads "+11, tab, -11".
        if (stat != "-\t-") {
            added += std::stoll(stat.substr(0, stat.find('\t')));
            removed += std::stoll(stat.substr(stat.find('\t') + 1));
        }
    }
    for (const auto& side : sides) {
        std::vector<std::string> args = side.args;
        // The wide filter and --binary bring in binary.c, which git lists too; TSV is the format
        // that Ours can split.
        args.insert(args.end(), {"--filter", "all", "--binary", "--format", "tsv"});
        const ToolResult r = RunTool(args, side.cwd);
        EXPECT_EQ(r.status, 1) << r.err;
        std::map<std::string, std::string> ours = Ours(r, side.below);
        std::string total = std::to_string(added);
        total.insert(0, 1, '+');
        total += "\t-";
        total += std::to_string(removed);
        EXPECT_EQ(ours["(total)"], total) << side.args[1] << " " << side.args[2];
        // Git's list has no total, so it must go before the two maps are compared whole.
        ours.erase("(total)");
        // same.c is no change; every other file is one, same_counts.c too.
        EXPECT_EQ(ours, expected) << side.args[1] << " " << side.args[2];
        EXPECT_EQ(ours.count("same.c"), 0u);
        EXPECT_EQ(ours.count("same_counts.c"), 1u);
    }
}

TEST_F(RevisionDiffTest, AnEditThatKeepsTheCountsShowsInEveryFormat) {
    // One line is replaced by another of the same kind, so the four count changes are 0 while one
    // line is added and one removed. Each format has to show both facts in its own column order.
    const struct {
        const char* format;
        const char* row;
    } rows[] = {
        {"report", "0\t0\t0\t0\t+1\t-1\tchanged\t\t"},
        {"tsv", "changed\t0\t0\t0\t0\t+1\t-1\t"},
        {"csv", "changed,0,0,0,0,+1,-1,"},
        {"json",
         "\"change\": \"changed\", \"lines\": 0, \"code\": 0, \"comment\": 0, \"blank\": 0, "
         "\"added\": 1, \"removed\": 1"},
    };
    for (const auto& row : rows) {
        const ToolResult whole =
            RunTool({"--diff", "HEAD~1", "HEAD", "--format", row.format}, work);
        EXPECT_EQ(whole.status, 1) << whole.err;
        EXPECT_NE(whole.out.find(row.row), std::string::npos) << row.format << "\n" << whole.out;
    }
    // Saved counts hold no contents: no lines added or removed, and the format of before.
    ASSERT_EQ(RunTool({"--rev", "HEAD~1", "--format", "json", "-o", "../old.json"}, work).status,
              0);
    // The path is relative to work, so the saved file lies outside the repository and does not
    // become part of what is compared.
    const ToolResult saved = RunTool({"--diff", "../old.json", "HEAD", "--format", "csv"}, work);
    // CSV lines end in CR LF; cutting at the line feed leaves the carriage return, which the
    // expected header therefore holds.
    EXPECT_EQ(saved.out.substr(0, saved.out.find('\n')),
              "change,lines,code,comment,blank,path,native_path\r");
    // With counts alone both sides of this file look equal, so it is no longer a change.
    EXPECT_EQ(saved.out.find("same_counts.c"), std::string::npos);
}

TEST_F(RevisionDiffTest, ASideThatIsNothingIsTrouble) {
    const ToolResult r = RunTool({"--diff", "nosuch", "HEAD"}, work);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("'nosuch' is no file, no folder and no revision"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}
