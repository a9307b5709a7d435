// SPDX-License-Identifier: MIT
// The settings file read and written as a Windows profile file.
#include "platform/settings/ProfileFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/files/FileIo.h"
#include "tests/support/SystemOnly.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnprivilegedChild.h"

namespace {

// `text` with its LF line ends as a new settings file ends them on this system.
std::string SystemLines(std::string text) {
#ifdef _WIN32
    // The insert pushes the LF to `at + 1`, so the search goes on from `at + 2`; from `at + 1` it
    // would meet the same LF again and never end. "a\nb" has its LF at 1, becomes "a\r\nb", and
    // the next search starts at 3, on the "b".
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.insert(at, 1, '\r');
    }
#endif
    return text;
}

// One lookup in one parsed text. `text` is a C string, so a row here cannot hold a NUL byte; the
// malformed-lines test below builds its text another way for that reason.
struct ReadRow {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: the key is not found
};

class ProfileReadTest : public testing::TestWithParam<ReadRow> {};

TEST_P(ProfileReadTest, FindsTheValue) {
    const ReadRow& row = GetParam();
    CProfileFile profile;
    profile.Parse(row.text);
    const std::string value = profile.GetProfileString(row.section, row.key, "<none>");
    EXPECT_EQ(value, row.expected != nullptr ? row.expected : "<none>");
}

// The first `=` splits a line, so "K=a=b" gives the value "a=b". Blanks around names and values
// go, and so does a matching pair of quotes, while a lone quote stays. Names are compared without
// regard to case but are not decoded, so "Recent%20File%20List" is another section than "Recent
// File List". With a repeated key the first one counts, but a repeated section adds its keys to
// the first.
const ReadRow kReadRows[] = {
    {"SectionNameWithSpaces", "[Recent File List]\nFile1=/home/ann/my project.kmr\n",
     "Recent File List", "File1", "/home/ann/my project.kmr"},
    {"NamesWithoutRegardToCase", "[recent FILE list]\nfile1=/a.kmr\n", "Recent File List", "FILE1",
     "/a.kmr"},
    {"BlanksAroundNamesAndValues", "  [ Settings ]  \n\t PreviewPages \t=  2  \n", "settings",
     "previewpages", "2"},
    {"BackslashesKeptAsTheyStand", "[S]\nPath=c:\\src\\my dir\\a.kmr\n", "S", "Path",
     "c:\\src\\my dir\\a.kmr"},
    {"DoubledBackslashesStayDoubled", "[S]\nPath=c:\\\\src\n", "S", "Path", "c:\\\\src"},
    {"PercentEscapesAreNotDecoded", "[Recent%20File%20List]\nFile1=/a.kmr\n", "Recent File List",
     "File1", nullptr},
    {"PercentInAValueStays", "[S]\nK=/home/ann/100%20done.kmr\n", "S", "K",
     "/home/ann/100%20done.kmr"},
    {"CrLfLineEnds", "[S]\r\nA=1\r\nB=two words\r\n", "S", "B", "two words"},
    {"LastLineWithoutEnd", "[S]\nA=last", "S", "A", "last"},
    {"EqualsInTheValue", "[S]\nK=a=b\n", "S", "K", "a=b"},
    {"EmptyValueIsFound", "[S]\nK=\n", "S", "K", ""},
    {"QuotesAroundTheValueGo", "[S]\nK=\"/a b.kmr\"\n", "S", "K", "/a b.kmr"},
    {"SingleQuotesToo", "[S]\nK='x'\n", "S", "K", "x"},
    {"UnmatchedQuoteStays", "[S]\nK=\"x\n", "S", "K", "\"x"},
    {"CommentsAndBlankLines", "; settings\n\n[S]\n; K=old\n\nK=new\n", "S", "K", "new"},
    {"CommentedOutKeyIsNoKey", "[S]\n;K=x\n", "S", "K", nullptr},
    {"FirstOfARepeatedKey", "[S]\nK=first\nK=second\n", "S", "K", "first"},
    {"RepeatedSectionAddsToTheFirst", "[S]\nA=1\n[T]\nB=2\n[s]\nC=3\n", "S", "C", "3"},
    {"KeyOfAnotherSection", "[S]\nA=1\n[T]\nB=2\n", "S", "B", nullptr},
    {"ByteOrderMark", "\xEF\xBB\xBF[S]\nK=v\n", "S", "K", "v"},
    {"TextAfterTheBracket", "[S] trailing\nK=v\n", "S", "K", "v"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ProfileReadTest, testing::ValuesIn(kReadRows),
                         [](const testing::TestParamInfo<ReadRow>& info) {
                             // GoogleTest makes this part of the test's name, so a row's name has
                             // to be unique in the table and may hold only letters, digits and
                             // underscores.
                             return std::string(info.param.name);
                         });

// A header without its closing bracket opens no section, but it does end the one before: "B=lost"
// belongs neither to "Unterminated" nor to "Good". The second "[Good]" takes up the first again,
// which is why the section lists A and C and its name appears once.
TEST(ProfileFile, MalformedLinesAreSkipped) {
    CProfileFile profile;
    // The text holds a NUL byte, so its length comes from the array, not from strlen.
    static const char kText[] =
        "Orphan=before any section\n"
        "[Good]\n"
        "no equals sign here\n"
        "=no key\n"
        "A=1\n"
        "[Unterminated\n"
        "B=lost\n"
        "\x01\x02\xFF\x00garbage\n"
        "[Good]\n"
        "C=3\n";
    // The `- 1` leaves out the NUL that ends the literal; with it the text would go on for one
    // more byte after the last line.
    profile.Parse(std::string(kText, sizeof kText - 1));
    EXPECT_EQ(profile.GetProfileString("Good", "A"), "1");
    EXPECT_EQ(profile.GetProfileString("Good", "C"), "3");
    EXPECT_EQ(profile.GetProfileString("Good", "Orphan", "-"), "-");
    EXPECT_EQ(profile.GetProfileString("Unterminated", "B", "-"), "-");
    EXPECT_EQ(profile.GetSectionNames(), (std::vector<std::string>{"Good"}));
    EXPECT_EQ(profile.GetSection("good"),
              (std::vector<std::pair<std::string, std::string>>{{"A", "1"}, {"C", "3"}}));
}

// A null `value` leaves the profile unparsed, so the key is absent; an empty one writes
// "PreviewPages=" with nothing behind it. Both are expected to give the default.
struct IntRow {
    const char* value;  // nullptr: no such key
    int expected;
};

class ProfileIntTest : public testing::TestWithParam<IntRow> {};

TEST_P(ProfileIntTest, ReadsTheLeadingNumber) {
    const IntRow& row = GetParam();
    CProfileFile profile;
    if (row.value != nullptr) {
        profile.Parse(std::string("[Settings]\nPreviewPages=") + row.value + "\n");
    }
    // The default of 77 appears in no row as a stored number, so a result of 77 can only mean that
    // the default was taken.
    EXPECT_EQ(profile.GetProfileInt("Settings", "PreviewPages", 77), row.expected);
}

// Reading stops at the first character that is not part of the number, so "12 pages" gives 12.
// Text with no number at its start gives 0 and not the default; only an empty or absent value
// gives that. Numbers outside the range of int stop at INT_MAX or INT_MIN instead of wrapping
// round.
INSTANTIATE_TEST_SUITE_P(Rows, ProfileIntTest,
                         testing::Values(IntRow{"2", 2}, IntRow{"12 pages", 12}, IntRow{"-4", -4},
                                         IntRow{"+5", 5}, IntRow{"abc", 0}, IntRow{"", 77},
                                         IntRow{nullptr, 77}, IntRow{"99999999999", INT_MAX},
                                         IntRow{"-99999999999", INT_MIN}));

// Parsing alone does not count as a change. The write finds "file1" through "FILE1" and replaces
// its value only, so the line keeps the spelling the file had; the section that is new goes to the
// end after a blank line.
TEST(ProfileFile, WritingKeepsPlaceAndSpellingOfAnExistingKey) {
    CProfileFile profile;
    profile.Parse("[Recent File List]\nfile1=/old.kmr\nFile2=/b.kmr\n");
    EXPECT_FALSE(profile.IsModified());
    ASSERT_TRUE(profile.WriteProfileString("RECENT FILE LIST", "FILE1", "/new.kmr"));
    ASSERT_TRUE(profile.WriteProfileInt("Settings", "PreviewPages", 2));
    EXPECT_TRUE(profile.IsModified());
    EXPECT_EQ(profile.Format(),
              "[Recent File List]\nfile1=/new.kmr\nFile2=/b.kmr\n\n[Settings]\nPreviewPages=2\n");
}

class ProfileRoundTripTest : public testing::TestWithParam<const char*> {};

// Parse trims blanks and takes off a pair of quotes, so a value such as " leading blank" or "\"in
// quotes\"" would come back altered if Format wrote it bare. The test goes through Format and a
// second Parse to show that the written form makes up for both.
TEST_P(ProfileRoundTripTest, AWrittenValueReadsBackAsItWas) {
    CProfileFile written;
    ASSERT_TRUE(written.WriteProfileString("Recent File List", "File1", GetParam()));
    CProfileFile read;
    read.Parse(written.Format());
    EXPECT_EQ(read.GetProfileString("Recent File List", "File1", "<none>"), GetParam());
    // The list of a section's pairs must give the value in the same form as the single lookup,
    // without any quotes added for the file.
    EXPECT_EQ(read.GetSection("Recent File List").at(0).second, GetParam());
}

// The last value holds bytes that are not valid UTF-8. File names on POSIX systems may hold such
// bytes, so they have to pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Values, ProfileRoundTripTest,
                         testing::Values("/home/ann/my project.kmr", "c:\\src\\a b.kmr", "a=b;c",
                                         "", " leading blank", "trailing blank ", "\"in quotes\"",
                                         "'in single quotes'", "\"", "x\"", "100%20done",
                                         "\xE9t\xE9.kmr"));

TEST(ProfileFile, WritingTheSameValueChangesNothing) {
    CProfileFile profile;
    profile.Parse("[S]\nK=v\n");
    // The names differ in case from those in the text, yet they mean the same key with the same
    // value. The write succeeds, but the profile stays unmodified, so a later Save has nothing to
    // write.
    ASSERT_TRUE(profile.WriteProfileString("s", "k", "v"));
    EXPECT_FALSE(profile.IsModified());
}

// These texts would read back as something else. A line end in a value starts a new line, here a
// second key B; "K=X" would be split at its first `=`; ";K" would be a comment; and "S]x" would
// end at the bracket as section S. A refused write returns false and leaves nothing behind, not
// even an empty section header.
TEST(ProfileFile, RefusesWhatTheFileCannotHold) {
    CProfileFile profile;
    EXPECT_FALSE(profile.WriteProfileString("S", "K", "/tmp/a\nB=injected"));
    EXPECT_FALSE(profile.WriteProfileString("S", "K", "/tmp/a\rb"));
    EXPECT_FALSE(profile.WriteProfileString("S", "K=X", "v"));
    EXPECT_FALSE(profile.WriteProfileString("S", ";K", "v"));
    EXPECT_FALSE(profile.WriteProfileString("S", "", "v"));
    EXPECT_FALSE(profile.WriteProfileString("S]x", "K", "v"));
    EXPECT_FALSE(profile.WriteProfileString("S\nT", "K", "v"));
    EXPECT_FALSE(profile.IsModified());
    EXPECT_EQ(profile.Format(), "");
}

TEST(ProfileFile, DeletesKeysAndSections) {
    CProfileFile profile;
    profile.Parse("[A]\nX=1\nY=2\n[B]\nZ=3\n");
    // Deleting matches names without regard to case, as reading does. Only the line of X goes from
    // section A, while section B goes with its header.
    profile.DeleteKey("a", "x");
    profile.DeleteSection("b");
    EXPECT_EQ(profile.Format(), "[A]\nY=2\n");
}

// One text as read, at most one write, and the whole text expected from Format. Comparing all of
// it shows a changed line anywhere, where a lookup by name would miss it.
struct KeepRow {
    const char* name;
    // A std::string and not a C string, because the last row has a NUL byte in the middle of its
    // text.
    std::string text;     // the file as read
    const char* section;  // the key then written, or nullptr to write nothing
    const char* key;
    const char* value;
    std::string expected;  // the file as saved
};

class ProfileKeepTest : public testing::TestWithParam<KeepRow> {};

TEST_P(ProfileKeepTest, SavingKeepsEveryLineTheProgramDoesNotOwn) {
    const KeepRow& row = GetParam();
    CProfileFile profile;
    profile.Parse(row.text);
    // A row with a null section writes nothing, so it checks that Parse followed by Format alone
    // gives back the same bytes.
    if (row.section != nullptr) {
        ASSERT_TRUE(profile.WriteProfileString(row.section, row.key, row.value));
    }
    EXPECT_EQ(profile.Format(), row.expected);
}

// A new key goes after the last line of its section that is not blank: "B=2" lands below "; about
// B" and above the empty line before "[T]". If a section is repeated, its first part takes the
// key. A last line without an end gets one before anything is added. In the last row the length 13
// is 4 bytes for "[S]\n", 5 up to the next line end and 4 for "A=1\n"; without it the string would
// stop at the NUL.
const KeepRow kKeepRows[] = {
    {"FreeTextBeforeTheFirstSection", "free text\nOrphan=1\n; note\n[S]\nK=old\n", "S", "K", "new",
     "free text\nOrphan=1\n; note\n[S]\nK=new\n"},
    {"SectionLineWithoutItsBracket", "[S]\nK=1\n[Unterminated\nB=kept\n[T]\nX=1\n", "S", "K", "2",
     "[S]\nK=2\n[Unterminated\nB=kept\n[T]\nX=1\n"},
    {"KeyWithoutEquals", "[S]\nno equals sign\nK=1\n", "S", "K", "2", "[S]\nno equals sign\nK=2\n"},
    {"RepeatedKeyStays", "[S]\nK=first\nK=second\n", "S", "K", "new", "[S]\nK=new\nK=second\n"},
    {"BlanksAndIndentsStay", "  [ S ]  \n\t K = v \n\n\n[T]\n", "T", "A", "1",
     "  [ S ]  \n\t K = v \n\n\n[T]\nA=1\n"},
    {"NewKeyAfterTheSectionsLastLine", "[S]\nA=1\n; about B\n\n[T]\nX=1\n", "s", "B", "2",
     "[S]\nA=1\n; about B\nB=2\n\n[T]\nX=1\n"},
    {"NewKeyInTheFirstOfARepeatedSection", "[S]\nA=1\n[T]\n[S]\nC=3\n", "S", "D", "4",
     "[S]\nA=1\nD=4\n[T]\n[S]\nC=3\n"},
    {"NewSectionAfterABlankLine", "[S]\nA=1", "T", "B", "2", "[S]\nA=1\n\n[T]\nB=2\n"},
    {"ByteOrderMarkAndCrLfStay", "\xEF\xBB\xBF; c\r\n[S]\r\nA=1\r\n", "S", "A", "2",
     "\xEF\xBB\xBF; c\r\n[S]\r\nA=2\r\n"},
    {"BytesOfNoMeaningStay", std::string("[S]\n\x01\xFF\0x\nA=1\n", 13), nullptr, nullptr, nullptr,
     std::string("[S]\n\x01\xFF\0x\nA=1\n", 13)},
};

INSTANTIATE_TEST_SUITE_P(Rows, ProfileKeepTest, testing::ValuesIn(kKeepRows),
                         [](const testing::TestParamInfo<KeepRow>& info) {
                             return std::string(info.param.name);
                         });

// A file's own line ends stay; one without any takes the system's (CR LF on Windows).
TEST(ProfileFile, NewLinesEndAsTheFileOrElseTheSystemEndsThem) {
#ifdef _WIN32
    const std::string system = "\r\n";
#else
    const std::string system = "\n";
#endif
    // The first two texts have no line end to copy, so the system's is used, also to finish the
    // line "; one line". The other two have their own and are expected to be the same on both
    // systems, which is why they are spelled out.
    const struct {
        const char* text;
        std::string expected;
    } kRows[] = {
        {"", "[S]" + system + "A=1" + system},
        {"; one line", "; one line" + system + system + "[S]" + system + "A=1" + system},
        {"[T]\nB=2\n", "[T]\nB=2\n\n[S]\nA=1\n"},
        {"[T]\r\nB=2\r\n", "[T]\r\nB=2\r\n\r\n[S]\r\nA=1\r\n"},
    };
    for (const auto& row : kRows) {
        CProfileFile profile;
        profile.Parse(row.text);
        ASSERT_TRUE(profile.WriteProfileString("S", "A", "1"));
        EXPECT_EQ(profile.Format(), row.expected) << row.text;
    }
    // A profile that was never parsed must act like one parsed from an empty text.
    CProfileFile fresh;
    ASSERT_TRUE(fresh.WriteProfileString("S", "A", "1"));
    EXPECT_EQ(fresh.Format(), "[S]" + system + "A=1" + system);
}

// Lines after a header belong to its section up to the next header, comments and blank lines
// included. So "; of A" goes with the first part of A, and the blank line before "[C]" goes with
// the repeated "[a]", while "; top" stands before any section and stays.
TEST(ProfileFile, DeletingASectionTakesItsRepeatsAndTheirLines) {
    CProfileFile profile;
    profile.Parse("; top\n[A]\nX=1\n; of A\n[B]\nZ=3\n[a]\nY=2\n\n[C]\n");
    profile.DeleteSection("A");
    EXPECT_EQ(profile.Format(), "; top\n[B]\nZ=3\n[C]\n");
    EXPECT_FALSE(profile.HasSection("a"));
    // No trace of the old place is kept: a deleted section that is written again is a new one and
    // goes to the end after a blank line.
    ASSERT_TRUE(profile.WriteProfileString("A", "X", "9"));
    EXPECT_EQ(profile.Format(), "; top\n[B]\nZ=3\n[C]\n\n[A]\nX=9\n");
}

TEST(ProfileFile, ManyKeysReadAndWriteByName) {
    // A long section: every key is found, and writing one changes that line only.
    std::string text = "[S]\n";
    // With this many keys, a search through all lines for each of them would make the work grow
    // with the square of the count.
    for (int i = 0; i < 20000; ++i) {
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    }
    CProfileFile profile;
    profile.Parse(text);
    EXPECT_EQ(profile.GetProfileString("S", "KEY19999"), "19999");
    EXPECT_EQ(profile.GetSection("S").size(), 20000u);
    ASSERT_TRUE(profile.WriteProfileString("S", "key5", "five"));
    std::string expected = text;
    // The 8 characters run from the line end before "Key5=5" to the one after it, so the match is
    // that line alone and not Key50 or Key555.
    expected.replace(expected.find("\nKey5=5\n"), 8, "\nKey5=five\n");
    EXPECT_EQ(profile.Format(), expected);
}

// GoogleTest builds a new fixture for each test, so each has its own temporary folder. Path() only
// names the file; neither it nor "config" is there until WriteText, Save or the test itself makes
// them.
class ProfileFileOnDisk : public testing::Test {
  protected:
    std::filesystem::path Path() const { return m_dir.path() / "config" / "kelmora.INI"; }
    void WriteText(const std::string& text) const { m_dir.Write("config/kelmora.INI", text); }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        // This throws if the folder is not there, so it is for use after the folder has been made.
        // Tests compare the whole list to show that no second file was left beside the settings
        // file.
        for (const auto& entry : std::filesystem::directory_iterator(Path().parent_path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempDir m_dir;
};

TEST_F(ProfileFileOnDisk, MissingFileReadsEmptyAndIsNotMadeWithoutChanges) {
    CProfileFile profile;
    profile.Load(Path().string());
    EXPECT_TRUE(profile.GetSectionNames().empty());
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1", "-"), "-");
    // With no changes Save succeeds without touching the disk, so starting and ending the program
    // does not make an empty settings file.
    EXPECT_TRUE(profile.Save());
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(ProfileFileOnDisk, SaveMakesTheFolderAndTheFile) {
    CProfileFile profile;
    profile.Load(Path().string());
    ASSERT_TRUE(
        profile.WriteProfileString("Recent File List", "File1", "/home/ann/my project.kmr"));
    // Nothing has made the "config" folder at this point, so Save has to create it before it can
    // write the file.
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(ReadBytes(Path()),
              SystemLines("[Recent File List]\nFile1=/home/ann/my project.kmr\n"));
    // A successful Save clears the changed state; after a failed one it stays set, as the tests
    // below show.
    EXPECT_FALSE(profile.IsModified());
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"kelmora.INI"}));  // no temporary left
}

TEST_F(ProfileFileOnDisk, RoundTripKeepsWhatTheProgramDoesNotKnow) {
    WriteText(
        "; written by hand\r\n"
        "[Drives]\r\n"
        "D=/media/ann/usb\r\n"
        "\r\n"
        "[Recent File List]\r\n"
        "File1=c:\\old.kmr\r\n"
        "[Window]\r\n"
        "; kept\r\n"
        "Maximized=1\r\n");
    // The file mixes what the program writes with what it does not know: comments, another section
    // and CR LF ends. Only the line of File1 may change in place.
    CProfileFile profile;
    profile.Load(Path().string());
    ASSERT_EQ(profile.GetProfileString("drives", "d"), "/media/ann/usb");
    ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File1", "/home/ann/a b.kmr"));
    ASSERT_TRUE(profile.WriteProfileInt("Settings", "PreviewPages", 2));
    ASSERT_TRUE(profile.Save());

    // Every line stays as it was, in its place and with the file's line ends; the new
    // section goes at the end after a blank line.
    const std::string expected =
        "; written by hand\r\n"
        "[Drives]\r\n"
        "D=/media/ann/usb\r\n"
        "\r\n"
        "[Recent File List]\r\n"
        "File1=/home/ann/a b.kmr\r\n"
        "[Window]\r\n"
        "; kept\r\n"
        "Maximized=1\r\n"
        "\r\n"
        "[Settings]\r\n"
        "PreviewPages=2\r\n";
    EXPECT_EQ(ReadBytes(Path()), expected);

    // Reading the saved file into a new profile shows that its text is stable: a further load and
    // Format give the same bytes again.
    CProfileFile again;
    again.Load(Path().string());
    EXPECT_EQ(again.Format(), expected);
    EXPECT_EQ(again.GetProfileInt("Window", "Maximized", 0), 1);
}

TEST_F(ProfileFileOnDisk, SaveReplacesTheFileWhole) {
    KELMORA_POSIX_ONLY("symbolic links");
    WriteText("[S]\nK=old\n");
    std::filesystem::create_symlink(Path(), m_dir.path() / "link.INI");
    CProfileFile profile;
    // Loading goes through the link, so Save has to find the file behind it. Replacing the path as
    // given would turn the link into a plain file and leave "K=old" where it was.
    profile.Load((m_dir.path() / "link.INI").string());
    ASSERT_TRUE(profile.WriteProfileString("S", "K", "new"));
    ASSERT_TRUE(profile.Save());
    // The link stays a link; the file it leads to is replaced.
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir.path() / "link.INI"));
    EXPECT_EQ(ReadBytes(Path()), "[S]\nK=new\n");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"kelmora.INI"}));
}

// A plain blocking open of a FIFO for reading waits until someone opens it for writing, and nobody
// does here, so a Load that did this would hang the test.
TEST_F(ProfileFileOnDisk, AFileThatCannotBeReadIsNotOverwritten) {
    KELMORA_POSIX_ONLY("a FIFO");
    std::filesystem::create_directories(Path().parent_path());
    ASSERT_TRUE(m_dir.MakeFifo("config/kelmora.INI"));  // there, but no regular file to read
    CProfileFile profile;
    profile.Load(Path().string());
    EXPECT_TRUE(profile.GetSectionNames().empty());
    ASSERT_TRUE(profile.WriteProfileString("S", "K", "v"));
    CFileException error;
    // The load got no content, so the profile does not know what stands at that path. Changes in
    // memory are still accepted, but Save refuses to put them there and reports a cause.
    EXPECT_FALSE(profile.Save(&error));
    EXPECT_NE(error.m_cause, CFileException::none);
    EXPECT_TRUE(std::filesystem::is_fifo(Path()));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"kelmora.INI"}));
}

// In a folder the user may not write, no temporary file can be made: a settings file the
// user may write is written in place; one they may not write, or none yet, fails the save
// and keeps what was there and the changes to save again.
TEST_F(ProfileFileOnDisk, AnUnwritableFolderWritesInPlaceOrFailsTheSave) {
    KELMORA_POSIX_ONLY("a folder's write permission");
    struct Row {
        const char* name;
        const char* before;  // nullptr: no settings file yet
        std::filesystem::perms mode;
        bool saved;
    };
    const auto readOnly = std::filesystem::perms::owner_read;
    const auto readWrite = readOnly | std::filesystem::perms::owner_write;
    const Row rows[] = {
        {"a file the user may write", "[S]\nK=old\n", readWrite, true},
        {"a file the user may not write", "[S]\nK=old\n", readOnly, false},
        {"no file yet", nullptr, readWrite, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a folder of its own, because the row changes the owner and the
        // permissions of what is in it.
        TempDir dir;
        const auto path = dir.path() / "config" / "kelmora.INI";
        std::filesystem::create_directory(path.parent_path());
        if (row.before != nullptr) {
            dir.Write("config/kelmora.INI", row.before);
        }
        UnprivilegedChild::GiveAway(dir.path());
        if (row.before != nullptr) {
            // The file's mode is set only after its text is written; a read-only file could not be
            // filled by an ordinary user.
            std::filesystem::permissions(path, row.mode);
        }
        // Read and search permission without write: files in the folder can be listed and opened,
        // but none can be made, renamed or removed. Whether an existing file can be written then
        // depends on its own mode, which is what the rows vary.
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
        UnprivilegedChild::Run([&] {
            // The superuser is not bound by permission bits. If the folder could still be written
            // here, the rows would prove nothing, so the test stops with a message.
            ASSERT_NE(::access(path.parent_path().string().c_str(), W_OK), 0)
                << "permissions do not bind this user";
            CProfileFile profile;
            profile.Load(path.string());
            ASSERT_TRUE(profile.WriteProfileString("S", "K", "new"));
            CFileException error;
            EXPECT_EQ(profile.Save(&error), row.saved);
            // A save that succeeds by writing in place must leave no error behind from the
            // temporary file it could not make.
            EXPECT_EQ(error.m_cause,
                      row.saved ? CFileException::none : CFileException::accessDenied);
            EXPECT_EQ(profile.IsModified(), !row.saved);
        });
        // Write permission has to come back before `dir` goes out of scope, since removing the
        // file needs it.
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all);
        if (row.before == nullptr) {
            EXPECT_FALSE(std::filesystem::exists(path));
        } else {
            EXPECT_EQ(ReadBytes(path), row.saved ? "[S]\nK=new\n" : row.before);
        }
        EXPECT_LE(std::distance(std::filesystem::directory_iterator(path.parent_path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// A disk that fails: the flush of the temporary file reports an I/O error.
class FailingFlush : public FileIo {
  public:
    // Install hands back the FileIo that was in use, and the destructor puts it back, so the
    // failure lasts just as long as the object. Only Fsync is replaced; the other calls behave as
    // in FileIo.
    FailingFlush() : m_previous(FileIo::Install(this)) {}
    ~FailingFlush() override { FileIo::Install(m_previous); }
    int Fsync(int /*fd*/) override {
        // The same result as a failing fsync: -1 with the cause in errno. Save is expected to turn
        // EIO into CFileException::hardIO.
        errno = EIO;
        return -1;
    }

  private:
    FileIo* m_previous;
};

TEST_F(ProfileFileOnDisk, AFailedWriteLeavesTheOldFile) {
    WriteText("[S]\nK=old\n");
    CProfileFile profile;
    profile.Load(Path().string());
    ASSERT_TRUE(profile.WriteProfileString("S", "K", "new"));
    CFileException error;
    {
        // The inner block ends the failure before the checks and the second Save, which need a
        // working disk.
        FailingFlush disk;
        EXPECT_FALSE(profile.Save(&error));
    }
    EXPECT_EQ(error.m_cause, CFileException::hardIO);
    // The change must still be marked. If the failed Save had cleared the mark, the second one
    // would find nothing to do and return true without writing.
    EXPECT_TRUE(profile.IsModified());
    // The flush comes before the new file takes the place of the old one, so a failure there
    // leaves the old text whole.
    EXPECT_EQ(ReadBytes(Path()), "[S]\nK=old\n");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"kelmora.INI"}));
    EXPECT_TRUE(profile.Save());  // the next try, on a sound disk, writes it
    EXPECT_EQ(ReadBytes(Path()), "[S]\nK=new\n");
}

struct PathRow {
    const char* program;
    const char* configHome;  // nullptr: unset
    const char* home;
    const char* expected;
};

class SettingsPathTest : public testing::TestWithParam<PathRow> {};

TEST_P(SettingsPathTest, NamedAfterTheProgramInTheConfigFolder) {
    KELMORA_POSIX_ONLY("the XDG configuration folder");
    const PathRow& row = GetParam();
    // A null field adds no entry, so the lookup gives nullptr as getenv does for a variable that
    // is not set. An empty string is an entry of its own, which lets the rows tell unset from
    // empty.
    std::map<std::string, const char*> environment;
    if (row.configHome != nullptr) {
        environment["XDG_CONFIG_HOME"] = row.configHome;
    }
    if (row.home != nullptr) {
        environment["HOME"] = row.home;
    }
    const auto lookup = [&](const char* name) -> const char* {
        const auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second;
    };
    EXPECT_EQ(CProfileFile::SettingsFilePath(row.program, lookup), row.expected);
}

// An XDG_CONFIG_HOME that is unset, empty or relative is passed over for ".config" under HOME.
// From the program's path only the name is used, without its folders and its ".EXE". A slash at
// the end of a folder is not doubled, so HOME "/" gives "/.config". With no usable folder or no
// program name the path is empty.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsPathTest,
    testing::Values(PathRow{"kelmora", "/tmp/cfg", "/home/ann", "/tmp/cfg/kelmora.INI"},
                    PathRow{"kelmora16", nullptr, "/home/ann", "/home/ann/.config/kelmora16.INI"},
                    PathRow{"/usr/bin/kelmora", "", "/home/ann/", "/home/ann/.config/kelmora.INI"},
                    PathRow{"./kelmora", "relative/cfg", "/home/ann",
                            "/home/ann/.config/kelmora.INI"},
                    PathRow{"KELMORA.EXE", "/tmp/cfg/", nullptr, "/tmp/cfg/KELMORA.INI"},
                    PathRow{"kelmora", nullptr, "/", "/.config/kelmora.INI"},
                    PathRow{"kelmora", nullptr, nullptr, ""}, PathRow{"kelmora", nullptr, "", ""},
                    PathRow{"", "/tmp/cfg", "/home/ann", ""}));

TEST(SettingsPath, FromTheProcessEnvironment) {
    KELMORA_POSIX_ONLY("the XDG configuration folder");
    // Without a lookup the variables of the running process are used, whose values the test cannot
    // know. So it checks only the file name at the end and that the path is absolute.
    const std::string path = CProfileFile::SettingsFilePath("/opt/kelmora/bin/kelmora");
    const std::string suffix = "/kelmora.INI";
    // An assertion and not an expectation, because with a shorter path the unsigned subtraction
    // below would wrap round and substr would throw.
    ASSERT_GT(path.size(), suffix.size());
    EXPECT_EQ(path.substr(path.size() - suffix.size()), suffix);
    EXPECT_EQ(path.front(), '/');
}

}  // namespace

// Windows: the settings file is in the Windows directory while that takes files; where it
// takes none (a standard user on current Windows), it is in %APPDATA%\Kelmora, which is read
// first whenever it holds one.
TEST(SettingsPath, WindowsDirectoryOrTheUsersOwnFolder) {
    KELMORA_WINDOWS_ONLY("the Windows directory");
    TempDir dir;
    const std::string windows = dir.MakeDir("windows").string();
    const std::string appData = dir.MakeDir("appdata").string();
    const std::string missing = (dir.path() / "no folder").string();
    // A path that exists but is a plain file is no folder to write in, so it has to be treated
    // like a missing one.
    const std::string plain = dir.Write("plain", "a file, not a folder").string();
    const std::string own = appData + "\\Kelmora\\kelmora.INI";
    const auto pathWith = [](const std::string& windir, const char* appdata) {
        return CProfileFile::SettingsFilePath("kelmora.exe", [&](const char* name) -> const char* {
            // The copy makes the comparisons below compare text; two `const char*` would be
            // compared by address.
            const std::string variable = name;
            return variable == "windir"    ? windir.c_str()
                   : variable == "APPDATA" ? appdata
                                           : nullptr;
        });
    };
    EXPECT_EQ(pathWith(windows, appData.c_str()), windows + "\\kelmora.INI");
    EXPECT_EQ(pathWith(windows, nullptr), windows + "\\kelmora.INI");
    EXPECT_EQ(pathWith(missing, appData.c_str()), own);
    EXPECT_EQ(pathWith(plain, appData.c_str()), own);
    // With no APPDATA there is nothing to fall back on, so the path in the Windows directory is
    // given even though that folder is missing.
    EXPECT_EQ(pathWith(missing, nullptr), missing + "\\kelmora.INI");
    // Once the user's own file is there, it is the one, wherever the Windows directory is.
    dir.Write("appdata/Kelmora/kelmora.INI", "[Settings]\nPreviewPages=2\n");
    EXPECT_EQ(pathWith(windows, appData.c_str()), own);
    // Nothing is left behind by asking.
    EXPECT_EQ(FolderNames(windows), std::vector<std::string>{});
}
