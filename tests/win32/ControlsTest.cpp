// SPDX-License-Identifier: MIT
// The system's controls behind the Win32 backends and the in-memory models behind the tests
// and kelmora-count pass one table of cases: what the program relies on of a list box, a
// combo box and an edit control (selection, line fetch, the listing's entry forms, extended
// selection, and the Copy command's selections). Ordering is the controls' own and is not
// compared. Both list through the project's listing, which must write every name it offers
// in the code page and leave out what the system hides.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backends/win32/Win32Clipboard.h"
#include "backends/win32/Win32ComboBox.h"
#include "backends/win32/Win32Edit.h"
#include "backends/win32/Win32ListBox.h"
#include "form/ResultsBox.h"
#include "platform/controls/DirectoryListing.h"
#include "platform/controls/MemoryComboBox.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/controls/MemoryListBox.h"
#include "tests/support/MemoryClipboard.h"
#include "tests/support/TempDir.h"

// After every header of the project.
#include "backends/win32/Win32Api.h"

namespace {

// The controls of one kind of backend.
class ControlKit {
  public:
    // The fixture deletes its kit through a ControlKit pointer, so the destructor has to be
    // virtual for Win32Kit's to run and take its windows down.
    virtual ~ControlKit() = default;
    // Makes a new control at each call. The kit owns it, so the reference holds until the kit
    // goes, and a test may use two lists side by side.
    virtual ListBoxBackend& List(bool sorted, bool extended) = 0;
    virtual ComboBoxBackend& Combo(bool sorted) = 0;
    // Unlike List and Combo, gives the kit's one edit control again at each call.
    virtual EditBackend& Edit() = 0;
    virtual std::string ClipboardText() = 0;
    virtual bool EditHasSelection() = 0;
};

class MemoryKit : public ControlKit {
  public:
    ListBoxBackend& List(bool sorted, bool extended) override {
        // Held by pointer, so a reference given out earlier stays good when the vector grows and
        // moves its elements.
        m_lists.push_back(std::make_unique<MemoryListBox>(MemoryListBox::Style{sorted, extended}));
        return *m_lists.back();
    }
    ComboBoxBackend& Combo(bool sorted) override {
        m_combos.push_back(std::make_unique<MemoryComboBox>(sorted));
        return *m_combos.back();
    }
    EditBackend& Edit() override { return m_edit; }
    std::string ClipboardText() override { return m_clipboard.GetText(); }
    // A selection whose start equals its end is only a caret position and counts as none.
    bool EditHasSelection() override { return m_edit.selectionStart() != m_edit.selectionEnd(); }

  private:
    std::vector<std::unique_ptr<MemoryListBox>> m_lists;
    std::vector<std::unique_ptr<MemoryComboBox>> m_combos;
    // Declared before m_edit, which is given its address: members are built in this order and
    // destroyed in reverse, so the clipboard outlives the edit control.
    MemoryClipboard m_clipboard;
    MemoryEdit m_edit{&m_clipboard};
};

// The system's controls, children of a hidden window, styled as the form's are.
class Win32Kit : public ControlKit {
  public:
    Win32Kit() {
        // Made without WS_VISIBLE and never shown, so the children stay off the screen although
        // they carry WS_VISIBLE themselves.
        m_parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
        // ES_AUTOHSCROLL keeps long lines from wrapping. Without it the control would break lines
        // at its 200 pixel width, and line counts and fetches would follow the wrapped pieces
        // instead of the CR LF pairs. ES_READONLY stops typing, not text set by the program.
        m_editWindow = Child("EDIT", WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_LEFT | ES_MULTILINE |
                                         ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY);
        m_edit = std::make_unique<Win32Edit>(m_editWindow);
    }
    // Destroying the parent destroys the child windows with it. This body runs before the members
    // are destroyed, so the backend objects go after their windows.
    ~Win32Kit() override { DestroyWindow(m_parent); }

    ListBoxBackend& List(bool sorted, bool extended) override {
        // Without LBS_EXTENDEDSEL the system's list box holds a single selection, and the messages
        // for selecting several entries fail on it. LBS_SORT decides whether an added entry goes
        // to its sorted place or to the end.
        const DWORD style = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                            (sorted ? LBS_SORT : 0u) | (extended ? LBS_EXTENDEDSEL : 0u);
        m_lists.push_back(std::make_unique<Win32ListBox>(Child("LISTBOX", style)));
        return *m_lists.back();
    }
    ComboBoxBackend& Combo(bool sorted) override {
        // CBS_DROPDOWNLIST has no field to type in: the text shown is that of the selected entry.
        const DWORD style = WS_VSCROLL | CBS_DROPDOWNLIST | (sorted ? CBS_SORT : 0u);
        m_combos.push_back(std::make_unique<Win32ComboBox>(Child("COMBOBOX", style)));
        return *m_combos.back();
    }
    EditBackend& Edit() override { return *m_edit; }
    std::string ClipboardText() override {
        m_edit->Flush();
        return Win32Clipboard(m_parent).GetText();
    }
    bool EditHasSelection() override {
        // EM_GETSEL below goes straight to the window, past m_edit, so the backend is flushed
        // first.
        m_edit->Flush();
        DWORD start = 0;
        DWORD end = 0;
        // The positions are taken through the two pointers because the message's return value
        // packs them into 16 bits each, too few for a long text.
        SendMessageA(m_editWindow, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return start != end;
    }
    // The constructor cannot return a failure, so SetUp asks here before it uses the kit. List
    // boxes and combo boxes are made later and are not covered.
    bool Made() const { return m_parent != nullptr && m_editWindow != nullptr; }

  private:
    HWND Child(const char* windowClass, DWORD style) {
        // A WS_CHILD window cannot be made without a parent, so when m_parent is null this gives
        // null too. The children all lie at the same place, which does not matter as nothing here
        // depends on their position.
        return CreateWindowExA(0, windowClass, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 120,
                               m_parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    }

    HWND m_parent = nullptr;
    HWND m_editWindow = nullptr;
    // A pointer, because the backend can only be made once the constructor has the window to give
    // it.
    std::unique_ptr<Win32Edit> m_edit;
    std::vector<std::unique_ptr<Win32ListBox>> m_lists;
    std::vector<std::unique_ptr<Win32ComboBox>> m_combos;
};

enum class Backend { Memory, Win32 };

// Each TEST_P of this fixture runs once per Backend value. The fixture and its kit are made anew
// for each run, so no entries or text carry over from one test to the next.
class ControlsTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        if (GetParam() == Backend::Memory) {
            m_kit = std::make_unique<MemoryKit>();
            return;
        }
        auto kit = std::make_unique<Win32Kit>();
        // On failure this returns from SetUp with m_kit still null. GoogleTest then skips the
        // test's body, so no test uses the null kit.
        ASSERT_TRUE(kit->Made()) << "no window could be made (no display?)";
        m_kit = std::move(kit);
    }

    // Reads the entries in the control's own order. An empty list gives an empty vector.
    std::vector<std::string> Texts(const ListBoxBackend& list) const {
        std::vector<std::string> texts(static_cast<std::size_t>(list.GetCount()));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            list.GetText(static_cast<int>(i), texts[i]);
        }
        return texts;
    }
    // Compares exactly, case included, unlike the controls' own searches.
    static bool Holds(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // EM_GETLINE into the line buffer as the program fills it: zeros, the capacity in front.
    static std::string FetchLine(const EditBackend& edit, int index, std::uint16_t capacity,
                                 int* copied = nullptr) {
        // Larger than any capacity the tests pass, so a zero remains after the copied characters.
        // EM_GETLINE writes no terminator of its own, and the string returned below ends at the
        // first zero.
        std::vector<char> buffer(4096, '\0');
        // EM_GETLINE reads its limit from the buffer's first 16-bit word: 2047 goes in as the
        // bytes FF 07, which the fetched line then overwrites.
        std::memcpy(buffer.data(), &capacity, sizeof capacity);
        const int n = edit.GetLine(index, buffer.data());
        if (copied != nullptr) {
            *copied = n;
        }
        return std::string(buffer.data());
    }

    std::unique_ptr<ControlKit> m_kit;
};

TEST_P(ControlsTest, SingleSelectionListTakesOneEntryOrNone) {
    ListBoxBackend& list = m_kit->List(true, false);
    list.AddString("[src]");
    list.AddString("[lib]");
    EXPECT_EQ(list.GetCurSel(), kError);
    // Only the index is checked, not which entry it is, because the order of a sorted list is the
    // control's own.
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_EQ(list.GetCurSel(), 1);
    // The result is not checked: the system's list box returns its error value for -1 even though
    // clearing the selection worked.
    list.SetCurSel(-1);
    EXPECT_EQ(list.GetCurSel(), kError);
}

TEST_P(ControlsTest, ComboBoxSelectsByPrefixWithoutRegardToCase) {
    ComboBoxBackend& combo = m_kit->Combo(true);
    combo.AddString("[-d-]");
    combo.AddString("[-c-]");
    // A start of -1 searches from the first entry. The index is kept rather than assumed, since
    // the combo box sorts.
    const int c = combo.FindString(-1, "[-C-]");
    ASSERT_NE(c, kError);
    std::string text;
    combo.GetLBText(c, text);
    EXPECT_EQ(text, "[-c-]");
    EXPECT_EQ(combo.FindString(-1, "[-e-]"), kError);
    EXPECT_EQ(combo.SetCurSel(kError), kError);  // selecting -1 leaves no selection
    EXPECT_EQ(combo.GetCurSel(), kError);
    EXPECT_EQ(combo.SetCurSel(c), c);
    EXPECT_EQ(combo.GetCurSel(), c);
}

TEST_P(ControlsTest, UnsortedListKeepsItemDataAndOrder) {
    ComboBoxBackend& combo = m_kit->Combo(false);
    // Only the addresses of these elements are used, as item data that is easy to tell from 0.
    int filters[2] = {};
    EXPECT_EQ(combo.AddString("Source *.cpp;*.c"), 0);
    EXPECT_EQ(combo.AddString("Header *.hpp;*.h"), 1);
    combo.SetItemData(1, reinterpret_cast<std::uintptr_t>(&filters[1]));
    EXPECT_EQ(combo.GetItemData(1), reinterpret_cast<std::uintptr_t>(&filters[1]));
    // An entry whose data was never set reads 0, and setting entry 1 has not touched entry 0.
    EXPECT_EQ(combo.GetItemData(0), 0u);
}

TEST_P(ControlsTest, ExtendedSelectionGivesTheSelectedIndexesAscending) {
    ListBoxBackend& list = m_kit->List(false, true);
    for (const char* path : {"c:\\a.cpp", "c:\\b.cpp", "c:\\c.cpp", "c:\\d.cpp", "c:\\e.cpp"}) {
        list.AddString(path);
    }
    // Selected in descending order on purpose, so that the ascending result below cannot just be
    // the order of the calls.
    list.SetSel(3, true);
    list.SetSel(1, true);
    ASSERT_EQ(list.GetSelCount(), 2);
    int indexes[2] = {};
    ASSERT_EQ(list.GetSelItems(2, indexes), 2);
    EXPECT_EQ(indexes[0], 1);
    EXPECT_EQ(indexes[1], 3);
    // Removing from the last index down leaves the others in their order.
    list.DeleteString(indexes[1]);
    // With d (3) gone, b is still at 1. The other way round, deleting 1 first would move e to
    // index 3, and e would be deleted in place of d.
    list.DeleteString(indexes[0]);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"c:\\a.cpp", "c:\\c.cpp", "c:\\e.cpp"}));
    // Index -1 addresses every entry, here the three that are left.
    list.SetSel(-1, true);
    EXPECT_EQ(list.GetSelCount(), 3);
}

TEST_P(ControlsTest, FindStringExactComparesWholeEntriesWithoutRegardToCase) {
    ListBoxBackend& list = m_kit->List(false, true);
    list.AddString("C:\\SRC\\MAIN.CPP");
    list.AddString("c:\\src\\main.c");
    EXPECT_EQ(list.FindStringExact(-1, "c:\\src\\main.cpp"), 0);
    // A prefix of both entries, which FindString would accept, matches neither as a whole.
    EXPECT_EQ(list.FindStringExact(-1, "c:\\src\\main"), kError);
    EXPECT_EQ(list.FindStringExact(-1, "C:\\src\\MAIN.C"), 1);
}

TEST_P(ControlsTest, FindStringExactFollowsAddsDeletesAndResets) {
    ListBoxBackend& list = m_kit->List(false, true);
    list.AddString("c:\\a.cpp");
    EXPECT_EQ(list.FindStringExact(-1, "c:\\b.cpp"), kError);
    list.AddString("c:\\b.cpp");
    list.AddString("C:\\B.CPP");
    // Entries 1 and 2 differ only in case, so both match and the first one is given.
    EXPECT_EQ(list.FindStringExact(-1, "c:\\B.cpp"), 1);
    // Moves C:\B.CPP from index 2 to 1, so the next search must give its new place.
    list.DeleteString(1);
    EXPECT_EQ(list.FindStringExact(-1, "c:\\b.cpp"), 1);  // the other spelling is still there
    list.DeleteString(1);
    EXPECT_EQ(list.FindStringExact(-1, "c:\\b.cpp"), kError);
    list.ResetContent();
    // This entry was at 0 until the reset. A search that relied on anything remembered from before
    // would still find it.
    EXPECT_EQ(list.FindStringExact(-1, "c:\\a.cpp"), kError);
    list.AddString("c:\\a.cpp");
    EXPECT_EQ(list.FindStringExact(-1, "C:\\A.CPP"), 0);
}

TEST_P(ControlsTest, EditLinesAreTheTextSplitAtCrLf) {
    EditBackend& edit = m_kit->Edit();
    EXPECT_EQ(edit.GetLineCount(), 1);  // an empty box has one line
    edit.SetWindowText("Lines\tCode\r\n\r\n03\t02\t01\t\tc:\\a.cpp\r\n");
    // Three CR LF pairs make four lines: the text ends with a pair, so an empty line with index 3
    // follows it.
    EXPECT_EQ(edit.GetLineCount(), 4);
    EXPECT_EQ(FetchLine(edit, 0, 2047), "Lines\tCode");
    EXPECT_EQ(FetchLine(edit, 1, 2047), "");  // the capacity word does not show through
    EXPECT_EQ(FetchLine(edit, 2, 2047), "03\t02\t01\t\tc:\\a.cpp");
    EXPECT_EQ(FetchLine(edit, 3, 2047), "");
    // Starts at -1 so that the 0 expected for a line past the end must come from the fetch itself.
    int copied = -1;
    EXPECT_EQ(FetchLine(edit, 9, 2047, &copied), "");
    EXPECT_EQ(copied, 0);
}

TEST_P(ControlsTest, EditLineFetchStopsAtTheCapacity) {
    EditBackend& edit = m_kit->Edit();
    // Longer than the capacity of 2047 but shorter than the 4096 byte buffer, so it is the
    // capacity that ends the copy. The other 953 characters are dropped, and index 1 is still the
    // next line.
    const std::string longLine(3000, 'x');
    edit.SetWindowText(longLine + "\r\nTotal");
    int copied = 0;
    EXPECT_EQ(FetchLine(edit, 0, 2047, &copied), std::string(2047, 'x'));
    EXPECT_EQ(copied, 2047);
    EXPECT_EQ(FetchLine(edit, 1, 2047), "Total");
}

TEST_P(ControlsTest, AppendsGoToTheEndInOrder) {
    EditBackend& edit = m_kit->Edit();
    edit.SetWindowText("");
    CEdit box;
    box.Attach(&edit);
    for (const char* piece : {"Lines\tCode\r\n", "\r\n", "03", "\t", "c:\\a.cpp\r\n"}) {
        AppendResult(box, piece);
    }
    EXPECT_EQ(edit.GetWindowText(), "Lines\tCode\r\n\r\n03\tc:\\a.cpp\r\n");
    EXPECT_EQ(edit.GetLineCount(), 4);
    AppendResult(box, "Total");
    EXPECT_EQ(FetchLine(edit, 3, 2047), "Total");
}

TEST_P(ControlsTest, CopyPutsTheWholeTextOnTheClipboardAndLeavesNoSelection) {
    EditBackend& edit = m_kit->Edit();
    const std::string report = "Lines\tCode\tComment\t\tFile\r\n\r\n00\t00\t00\t\tTotal\r\n";
    edit.SetWindowText(report);
    edit.SetSel(3, 7, kCopyNoScroll);  // part of the text selected before
    // What OnEditCopy does.
    edit.SetSel(0, -1, kCopyNoScroll);
    edit.Copy();
    // A start of -1 removes the selection.
    edit.SetSel(-1, -1, kCopyNoScroll);
    EXPECT_EQ(m_kit->ClipboardText(), report);
    EXPECT_FALSE(m_kit->EditHasSelection());
}

// The listing's entry forms, from the same folder through the backend's Dir.
class ListingTest : public ControlsTest {
  protected:
    void SetUp() override {
        // A failed assertion in there returns only from that function, and the lines below still
        // run. They must not use m_kit, which is then null.
        ControlsTest::SetUp();
        m_dir.MakeDir("src");
        m_dir.Write("main.cpp", "int x;\r\n");
        m_dir.Write("notes.txt");
        m_folder = m_dir.path().string();
        std::replace(m_folder.begin(), m_folder.end(), '/', '\\');
        // Ends in exactly one backslash, so tests can append a name or a pattern directly.
        if (m_folder.back() != '\\') {
            m_folder += '\\';
        }
    }
    TempDir m_dir;
    std::string m_folder;
};

TEST_P(ListingTest, DirectoryListingGivesBracketedFoldersTheParentAndFiles) {
    ListBoxBackend& list = m_kit->List(true, false);
    // DDL_DIRECTORY adds folders to the ordinary files rather than listing folders alone, which is
    // why main.cpp is expected as well.
    list.Dir(DDL_DIRECTORY, (m_folder + "*").c_str());
    const std::vector<std::string> entries = Texts(list);
    EXPECT_TRUE(Holds(entries, "[src]"));
    EXPECT_TRUE(Holds(entries, "[..]"));
    EXPECT_TRUE(Holds(entries, "main.cpp"));
}

TEST_P(ListingTest, FileListingGivesBareMatchingNamesOnly) {
    ListBoxBackend& list = m_kit->List(true, true);
    // Without DDL_DIRECTORY neither [src] nor [..] appears, and notes.txt does not match the
    // pattern.
    list.Dir(DDL_READWRITE, (m_folder + "*.cpp").c_str());
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"main.cpp"}));
}

TEST_P(ListingTest, DriveListingGivesLowerCaseDriveEntries) {
    ComboBoxBackend& combo = m_kit->Combo(true);
    // DDL_EXCLUSIVE limits the listing to drives. Without it the ordinary files matching the
    // pattern would be added too.
    combo.Dir(DDL_DRIVES | DDL_EXCLUSIVE, "*");
    ASSERT_GT(combo.GetCount(), 0);
    std::string text;
    for (int i = 0; i < combo.GetCount(); ++i) {
        combo.GetLBText(i, text);
        // Two characters, the drive letter and two more, as in [-c-]. The assertion also guards
        // the fixed positions read below.
        ASSERT_EQ(text.size(), 5u) << text;
        EXPECT_EQ(text.substr(0, 2), "[-");
        EXPECT_TRUE(text[2] >= 'a' && text[2] <= 'z') << text;
        EXPECT_EQ(text.substr(3), "-]");
    }
    EXPECT_NE(combo.FindString(-1, "[-c-]"), kError);
}

// Names the ANSI code page may not write, and files the system marks hidden or system.
class ForeignNameTest : public ListingTest {
  protected:
    // The one entry of `entries` that `known` does not hold.
    static std::string OnlyNew(const std::vector<std::string>& entries,
                               const std::vector<std::string>& known) {
        std::vector<std::string> fresh;
        for (const std::string& entry : entries) {
            if (!Holds(known, entry)) {
                fresh.push_back(entry);
            }
        }
        // None or several new entries give an empty string, which the caller's length check turns
        // into a failure.
        return fresh.size() == 1 ? fresh.front() : std::string();
    }
};

TEST_P(ForeignNameTest, FolderOutsideTheCodePageListsItsEntriesAndTheParent) {
    const std::filesystem::path folder = m_dir.path() / std::filesystem::path(L"\u65e5\u672cdir");
    std::filesystem::create_directory(folder);
    WriteBytes(folder / "inner.c", "int y;\n");
    ListBoxBackend& list = m_kit->List(true, false);
    list.Dir(DDL_DIRECTORY, (m_folder + "*").c_str());
    // The 8-bit name given to the folder is not known beforehand, so it is found by leaving out
    // the entries that SetUp's files and folders account for.
    const std::string entry = OnlyNew(Texts(list), {"[src]", "[..]", "main.cpp", "notes.txt"});
    ASSERT_GE(entry.size(), 3u) << "the folder is not listed once";
    ASSERT_EQ(entry.front(), '[');
    // Takes off the brackets: [abc] has 5 characters, and 3 from position 1 give abc.
    const std::string name = entry.substr(1, entry.size() - 2);
    EXPECT_EQ(name.find('?'), std::string::npos) << name;

    ListBoxBackend& inside = m_kit->List(true, false);
    // Finding inner.c through the listed name shows that the name really leads to the folder made
    // above.
    inside.Dir(DDL_DIRECTORY, (m_folder + name + "\\*").c_str());
    EXPECT_EQ(Texts(inside), (std::vector<std::string>{"[..]", "inner.c"}));
}

TEST_P(ForeignNameTest, FileOutsideTheCodePageIsListedByANameThatOpens) {
    WriteBytes(m_dir.path() / std::filesystem::path(L"\u65e5\u672c.c"), "int z;\n");
    WriteBytes(m_dir.path() / std::filesystem::path(L"caf\u00e9.c"), "int c;\n");
    ListBoxBackend& list = m_kit->List(true, true);
    list.Dir(DDL_READWRITE, (m_folder + "*.c").c_str());
    const std::vector<std::string> names = Texts(list);
    ASSERT_EQ(names.size(), 2u);
    std::vector<std::string> bytes;
    for (const std::string& name : names) {
        // Opened as the counting run opens it: by its 8-bit name.
        std::FILE* file = std::fopen((m_folder + name).c_str(), "rb");
        ASSERT_NE(file, nullptr) << name;
        char text[16] = {};
        // The arguments are evaluated before the string is built, so it takes the bytes that fread
        // has just stored. The buffer has room for more than the 7 bytes written, so extra content
        // would show.
        bytes.emplace_back(text, std::fread(text, 1, sizeof text, file));
        std::fclose(file);
    }
    // The names may come in either order, so the contents, different in each file, are sorted
    // before they are compared.
    std::sort(bytes.begin(), bytes.end());
    EXPECT_EQ(bytes, (std::vector<std::string>{"int c;\n", "int z;\n"}));
}

TEST_P(ForeignNameTest, HiddenAndSystemFilesAndFoldersAreNotListed) {
    const struct {
        const char* name;
        DWORD attributes;
        bool folder;
    } kMarked[] = {
        {"hidden.cpp", FILE_ATTRIBUTE_HIDDEN, false},
        {"system.cpp", FILE_ATTRIBUTE_SYSTEM, false},
        {"both.cpp", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},
        {"secret", FILE_ATTRIBUTE_HIDDEN, true},
    };
    for (const auto& marked : kMarked) {
        const std::string path = m_folder + marked.name;
        if (marked.folder) {
            m_dir.MakeDir(marked.name);
        } else {
            m_dir.Write(marked.name, "int h;\n");
        }
        // Checked because a file left unmarked would be listed rightly, and the expectations below
        // would then blame the listing.
        ASSERT_NE(SetFileAttributesA(path.c_str(), marked.attributes), 0) << marked.name;
    }
    ListBoxBackend& files = m_kit->List(true, true);
    files.Dir(DDL_READWRITE, (m_folder + "*.cpp").c_str());
    // The three marked files match the pattern as main.cpp does, so only their attributes can keep
    // them out.
    EXPECT_EQ(Texts(files), (std::vector<std::string>{"main.cpp"}));
    ListBoxBackend& folders = m_kit->List(true, false);
    folders.Dir(DDL_DIRECTORY, (m_folder + "*").c_str());
    EXPECT_FALSE(Holds(Texts(folders), "[secret]"));
    // Shows that the listing did run, so the missing [secret] is not just the result of an empty
    // list.
    EXPECT_TRUE(Holds(Texts(folders), "[src]"));
}

// The Directories list's tooltip names the folder it lists, as on Linux.
TEST(Win32ListBoxTip, ShowsTheFolderOfTheLastListingOfSubDirectories) {
    TempDir dir;
    dir.MakeDir("inner");
    std::string folder = dir.path().string();
    std::replace(folder.begin(), folder.end(), '/', '\\');
    if (folder.back() != '\\') {
        folder += '\\';
    }
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    {
        // The inner block ends the backend's life before its parent window is destroyed.
        Win32ListBox list(CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_SORT, 0, 0,
                                          200, 120, parent, nullptr, GetModuleHandleA(nullptr),
                                          nullptr));
        EXPECT_EQ(list.ToolTipText(), "");
        list.Dir(DDL_READWRITE, (folder + "*.cpp").c_str());  // a file listing sets none
        EXPECT_EQ(list.ToolTipText(), "");
        const struct {
            std::string pattern;
            // The expected tip is the pattern without its final asterisk. The second listing must
            // replace the tip of the first.
            std::string tip;
        } kListings[] = {{folder + "*", folder}, {folder + "inner\\*", folder + "inner\\"}};
        for (const auto& listing : kListings) {
            list.Dir(DDL_DIRECTORY, listing.pattern.c_str());
            EXPECT_EQ(list.ToolTipText(), listing.tip);
        }
    }
    DestroyWindow(parent);
}

const auto kBackends = ::testing::Values(Backend::Memory, Backend::Win32);
// GoogleTest appends this to each test's name, so it must be unique per value and hold only
// letters, digits or underscores. Without it the runs would be numbered 0 and 1.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Memory ? "Memory" : "Win32";
}

// Each fixture class is a suite of its own and needs its own line. A derived fixture inherits the
// helpers and SetUp but does not run its base's tests again.
INSTANTIATE_TEST_SUITE_P(Backends, ControlsTest, kBackends, BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, ListingTest, kBackends, BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, ForeignNameTest, kBackends, BackendName);

}  // namespace
