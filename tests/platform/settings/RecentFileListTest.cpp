// SPDX-License-Identifier: MIT
// The recent-file list: its order, its menu texts and its keys in the settings file.
#include "platform/settings/RecentFileList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/commands/CommandIds.h"
#include "platform/settings/ProfileFile.h"

namespace {

// `text` with its LF line ends as a new settings file ends them on this system.
std::string SystemLines(std::string text) {
#ifdef _WIN32
    // Going on from `at + 2` passes the CR just put in and the LF behind it, so no line end is
    // handled twice.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.insert(at, 1, '\r');
    }
#endif
    return text;
}

// Copies the list from the top down, so tests can compare order and count at once. The bound has
// to be GetCount, since an index past the end gives "" instead of failing.
std::vector<std::string> Entries(const CRecentFileList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) {
        names.push_back(list[i]);
    }
    return names;
}

// The fifth path pushes out the oldest, "/p/a.kmr"; the rest move down by one.
TEST(RecentFileList, MostRecentFirstAndAtMostFour) {
    CRecentFileList list;
    EXPECT_EQ(list.GetSize(), 4);
    for (const char* path : {"/p/a.kmr", "/p/b.kmr", "/p/c.kmr", "/p/d.kmr", "/p/e.kmr"}) {
        list.Add(path);
    }
    EXPECT_EQ(Entries(list),
              (std::vector<std::string>{"/p/e.kmr", "/p/d.kmr", "/p/c.kmr", "/p/b.kmr"}));
}

TEST(RecentFileList, AnEntryAddedAgainMovesToTheTopInItsNewSpelling) {
    CRecentFileList list;
    for (const char* path : {"/p/a.kmr", "/p/b.kmr", "/p/c.kmr", "/p/d.kmr"}) {
        list.Add(path);
    }
    // The list stands as d, c, b, a. The new path matches b without regard to case, so b leaves
    // its place and the new spelling goes on top: four entries stay and none is pushed out.
    list.Add("/P/B.KMR");
    EXPECT_EQ(Entries(list),
              (std::vector<std::string>{"/P/B.KMR", "/p/d.kmr", "/p/c.kmr", "/p/a.kmr"}));
    list.Add("/P/B.KMR");  // already on top
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list[0], "/P/B.KMR");
    // An empty path is ignored; taken in, it would push out a real entry of the full list.
    list.Add("");
    EXPECT_EQ(list.GetCount(), 4);
}

TEST(RecentFileList, FindAndRemove) {
    CRecentFileList list;
    list.Add("/p/a.kmr");
    list.Add("/p/b.kmr");
    list.Add("/p/c.kmr");
    // The last path added is at 0, so the first one is at 2. Find compares without regard to case,
    // as Add does, and gives -1 for a path not in the list.
    EXPECT_EQ(list.Find("/P/A.kmr"), 2);
    EXPECT_EQ(list.Find("/p/x.kmr"), -1);
    list.Remove(1);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/p/c.kmr", "/p/a.kmr"}));
    // An index outside the list removes nothing, and reading one gives an empty string.
    list.Remove(5);
    list.Remove(-1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list[7], "");
}

TEST(RecentFileList, EmptyListShowsTheGrayedPlaceholder) {
    CRecentFileList list;
    const auto entries = list.GetMenuEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "Recent File");
    EXPECT_EQ(entries[0].command, ID_FILE_MRU_FILE1);
    EXPECT_FALSE(entries[0].enabled);
    // The placeholder uses the command of the first entry, but there is no file behind it, so the
    // command must not lead to index 0.
    EXPECT_EQ(list.IndexOfCommand(ID_FILE_MRU_FILE1), -1);
}

TEST(RecentFileList, MenuEntriesNumberedOneToFour) {
    CRecentFileList list;
    // In a menu text a single "&" marks the next character as the access key, so one in a file
    // name is doubled to show as itself. The "&" before the number is left single to make the
    // digit the key.
    list.Add("/p/b&w.kmr");
    list.Add("/p/a.kmr");
    const auto entries = list.GetMenuEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "&1 /p/a.kmr");
    EXPECT_EQ(entries[0].command, 57616u);
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_EQ(entries[1].text, "&2 /p/b&&w.kmr");
    EXPECT_EQ(entries[1].command, 57617u);
    // The index is the command less 57616. 57618 is the command of a third entry, but the list has
    // two, so it gives -1 like a command from outside the range.
    EXPECT_EQ(list.IndexOfCommand(57617), 1);
    EXPECT_EQ(list.IndexOfCommand(57618), -1);
    EXPECT_EQ(list.IndexOfCommand(57600), -1);
}

struct ShortRow {
    const char* path;
    const char* shown;
};

class AbbreviateTest : public testing::TestWithParam<ShortRow> {};

TEST_P(AbbreviateTest, KeepsTheRootTheLastFoldersAndTheName) {
    const ShortRow& row = GetParam();
    // The limit counts the whole shown text with its "...". "/home/ann/projects/abcdefgh.kmr" has
    // 31 characters, and dropping "home" for "..." makes 30, which just fits. In the "acme" row,
    // keeping "clients" would make 32, so it goes too and 24 are left.
    const std::string shown = CRecentFileList::AbbreviatePath(row.path, 30);
    EXPECT_EQ(shown, row.shown);
}

// In the cut names the first 31 characters, the three dots and the last 30 make up the 64, so the
// extension stays in view. A name alone may be longer than the limit of 30.
INSTANTIATE_TEST_SUITE_P(
    Rows, AbbreviateTest,
    testing::Values(
        // At most 30 characters: as it stands.
        ShortRow{"/home/ann/my project.kmr", "/home/ann/my project.kmr"},
        ShortRow{"/home/ann/projects/abcdefg.kmr", "/home/ann/projects/abcdefg.kmr"},  // 30
        // Longer: folders from the front give way to "...".
        ShortRow{"/home/ann/projects/abcdefgh.kmr", "/.../ann/projects/abcdefgh.kmr"},
        ShortRow{"/home/ann/work/clients/acme/src/report.kmr", "/.../acme/src/report.kmr"},
        ShortRow{"/home/ann/a-long-folder-name/report.kmr", "/.../report.kmr"},
        // When even "/.../name" is too long, the name alone.
        ShortRow{"/home/ann/a-file-name-of-thirty-chars.kmr", "a-file-name-of-thirty-chars.kmr"},
        ShortRow{"/x/an-even-longer-file-name-than-the-limit.kmr",
                 "an-even-longer-file-name-than-the-limit.kmr"},
        // A relative path has no root to keep.
        ShortRow{"work/clients/acme/src/main/report.kmr", ".../acme/src/main/report.kmr"},
        ShortRow{"a-bare-name-that-is-over-thirty.kmr", "a-bare-name-that-is-over-thirty.kmr"},
        // A name past 64 characters is cut in its middle to 64, its end kept.
        ShortRow{"/p/a-name-of-exactly-sixty-four-characters-0123456789-abcdefghi.kmr",
                 "a-name-of-exactly-sixty-four-characters-0123456789-abcdefghi.kmr"},
        ShortRow{"/p/a-name-of-sixty-five-characters-to-be-cut-0123456789-abcdefgh.kmr",
                 "a-name-of-sixty-five-characters...be-cut-0123456789-abcdefgh.kmr"},
        ShortRow{"a-bare-name-of-sixty-five-characters-to-be-cut-0123456789-abc.kmr",
                 "a-bare-name-of-sixty-five-chara...s-to-be-cut-0123456789-abc.kmr"}));

TEST(RecentFileList, MenuTextsUseTheShortenedPath) {
    CRecentFileList list;
    list.Add("/home/ann/work/clients/acme/src/report.kmr");
    EXPECT_EQ(list.GetMenuText(0), "&1 /.../acme/src/report.kmr");
}

TEST(RecentFileList, ReadsTheKeysInOrderWithoutGaps) {
    CProfileFile profile;
    // The order comes from the numbers in the keys and not from the lines: File1 stands second in
    // the text but goes on top. Adding the paths one by one in that order would turn the list
    // round.
    profile.Parse(
        "[recent file list]\n"
        "File2=/p/b.kmr\n"
        "file1=/p/a b.kmr\n"
        "File3=\n"
        "File4=/P/A B.KMR\n"
        "File5=/p/e.kmr\n");
    CRecentFileList list;
    list.ReadList(profile);
    // File3 is empty, File4 repeats File1 and File5 is beyond the list.
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/p/a b.kmr", "/p/b.kmr"}));
}

TEST(RecentFileList, EntriesLongerThanAPathAreNotRead) {
    // The slash and `kMaxPathLength - 1` letters make exactly the longest path that is accepted;
    // one more character is too long. The entry before and after the skipped one shows that
    // reading goes on past it.
    const std::string longest = "/" + std::string(CRecentFileList::kMaxPathLength - 1, 'a');
    const std::string tooLong = longest + "b";
    CProfileFile profile;
    profile.Parse("[Recent File List]\nFile1=" + tooLong + "\nFile2=/p/a.kmr\nFile3=" + longest +
                  "\n");
    CRecentFileList list;
    list.ReadList(profile);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/p/a.kmr", longest}));
    // The longest that is read still makes a short menu item.
    EXPECT_LE(list.GetMenuText(1).size(), 3 + CRecentFileList::kMaxNameLength);
}

TEST(RecentFileList, WritesFileOneToFourInPlaceOfTheSection) {
    CProfileFile profile;
    profile.Parse(
        "[Drives]\nD=/media/ann/usb\n\n"
        "[Recent File List]\nFile1=/old/a.kmr\nFile2=/old/b.kmr\nFile5=/old/e.kmr\n");
    CRecentFileList list;
    list.Add("/p/b.kmr");
    list.Add("/home/ann/my project.kmr");
    // File5 is beyond what the list writes, yet it must go as well, or it would stay in the file
    // as an old entry.
    list.WriteList(profile);
    EXPECT_EQ(profile.Format(),
              "[Drives]\nD=/media/ann/usb\n\n"
              "[Recent File List]\nFile1=/home/ann/my project.kmr\nFile2=/p/b.kmr\n");
}

TEST(RecentFileList, WritingTheSameListLeavesTheFileAlone) {
    CProfileFile profile;
    profile.Parse("[Recent File List]\nfile1=/p/a.kmr\n");
    CRecentFileList list;
    list.ReadList(profile);
    // The list must be compared with what is there before anything is removed. Deleting and
    // rewriting the section would mark the profile as changed and turn "file1" into "File1".
    list.WriteList(profile);
    EXPECT_FALSE(profile.IsModified());
}

TEST(RecentFileList, AnEmptyListRemovesTheSection) {
    CProfileFile profile;
    profile.Parse("[Recent File List]\nFile1=/p/a.kmr\n[Settings]\nPreviewPages=2\n");
    CRecentFileList list;
    list.ReadList(profile);
    list.Remove(0);
    list.WriteList(profile);
    EXPECT_EQ(profile.Format(), "[Settings]\nPreviewPages=2\n");

    CProfileFile none;
    // With no section to remove, writing an empty list is no change, so no settings file is made
    // for it.
    CRecentFileList().WriteList(none);
    EXPECT_FALSE(none.IsModified());
    EXPECT_EQ(none.Format(), "");
}

TEST(RecentFileList, ANameTheFileCannotHoldIsLeftOut) {
    CProfileFile profile;
    CRecentFileList list;
    list.Add("/p/a.kmr");
    list.Add("/p/line\nbreak.kmr");
    // The path with the line break is on top and would be File1, but the profile refuses it. The
    // other keeps the number of its place, File2, and does not move up.
    list.WriteList(profile);
    EXPECT_EQ(profile.Format(), SystemLines("[Recent File List]\nFile2=/p/a.kmr\n"));
}

TEST(PreviewPages, ReadAsZeroWhenAbsent) {
    CProfileFile profile;
    EXPECT_EQ(ReadPreviewPages(profile), 0);
    profile.Parse("[Settings]\nPreviewPages=2\n");
    EXPECT_EQ(ReadPreviewPages(profile), 2);
}

TEST(PreviewPages, WrittenOnlyWhenNotZero) {
    CProfileFile profile;
    // As 0 is also what an absent key reads as, leaving it out loses nothing and keeps a new
    // profile unmodified.
    WritePreviewPages(profile, 0);
    EXPECT_FALSE(profile.IsModified());
    EXPECT_EQ(profile.Format(), "");
    WritePreviewPages(profile, 2);
    EXPECT_EQ(profile.Format(), SystemLines("[Settings]\nPreviewPages=2\n"));
    WritePreviewPages(profile, 0);  // a 0 leaves what is there
    EXPECT_EQ(profile.Format(), SystemLines("[Settings]\nPreviewPages=2\n"));
}

}  // namespace
