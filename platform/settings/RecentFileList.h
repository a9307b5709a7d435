// SPDX-License-Identifier: MIT
// CRecentFileList: the File menu's list of the most recently opened or saved projects, most
// recent first, at most four, kept in the settings file's section "Recent File List" as
// File1 to File4. It gives the menu texts ("&1 name", the path shortened); building the menu
// and opening a chosen project are the shell's, and the shell removes an entry whose file
// cannot be opened.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CProfileFile;

class CRecentFileList {
  public:
    static constexpr int kDefaultSize = 4;
    // The longest path shown as it stands in the menu; longer ones are shortened.
    static constexpr std::size_t kMaxDisplayLength = 30;
    // The longest file name shown whole in the menu; a longer one is cut in its middle.
    static constexpr std::size_t kMaxNameLength = 64;
    // The longest path the system opens: a longer entry names no file and is not read.
#ifdef _WIN32
    static constexpr std::size_t kMaxPathLength = 259;
#else
    static constexpr std::size_t kMaxPathLength = 4095;
#endif
    static constexpr std::string_view kSection = "Recent File List";
    static constexpr std::string_view kPlaceholderText = "Recent File";

    explicit CRecentFileList(int size = kDefaultSize);

    int GetSize() const {
        return m_size;
    }  // the most entries it keeps
    int GetCount() const {
        return static_cast<int>(m_names.size());
    }
    bool IsEmpty() const {
        return m_names.empty();
    }
    // Entry `index` (0 is the most recent); empty outside the list.
    const std::string& operator[](int index) const;

    // Puts `path` at the top. An entry naming the same file (compared without regard to
    // case, as the framework compares paths) is moved there and takes the new spelling;
    // otherwise, with the list full, the oldest entry is dropped. An empty path is ignored.
    void Add(std::string_view path);
    // Removes entry `index`; the ones below move up. Nothing happens outside the list.
    void Remove(int index);
    // The index of the entry naming `path` (without regard to case), or -1.
    int Find(std::string_view path) const;

    // The keys File1 to File<size> of the section, in order; empty values, repeats and
    // values longer than a path can be are skipped, so the list has no gaps.
    void ReadList(const CProfileFile& profile);
    // The entries as File1, File2, ... in place of whatever the section held; the section is
    // removed when the list is empty. Leaves the file untouched when it already says so.
    void WriteList(CProfileFile& profile) const;

    // Entry `index` as the menu shows it: the path shortened to `maxLength` (see
    // AbbreviatePath).
    std::string GetDisplayName(int index, std::size_t maxLength = kMaxDisplayLength) const;
    // The menu item text of entry `index`: "&1 " and the display name, with each '&' of the
    // name doubled so it shows as itself, and tabs shown as spaces.
    std::string GetMenuText(int index) const;

    // The File menu's items in the placeholder's place: one per entry with the commands
    // ID_FILE_MRU_FILE1 onwards, or the grayed placeholder "Recent File" while the list is
    // empty.
    struct MenuEntry {
        std::string text;
        unsigned command;
        bool enabled;
    };
    std::vector<MenuEntry> GetMenuEntries() const;
    // The entry that command `id` opens, or -1.
    int IndexOfCommand(unsigned id) const;

    // A path shortened for the menu: as it stands when it has at most `maxLength`
    // characters; otherwise the root ("/"), then "...", then as many of the last folders and
    // the file name as fit ("/.../acme/src/report.kmr"); when not even "/.../name" fits, the
    // file name alone, cut to kMaxNameLength characters in its middle when it is longer (its
    // beginning, "...", and its end, so that the extension shows).
    static std::string AbbreviatePath(std::string_view path, std::size_t maxLength);

  private:
    int m_size;
    std::vector<std::string> m_names;
};

// The framework's other standard setting: the number of pages print preview shows side by
// side, "PreviewPages" in section "Settings". Read as 0 when absent; written only when it is
// not 0 (a 0 leaves the file as it is).
int ReadPreviewPages(const CProfileFile& profile);
void WritePreviewPages(CProfileFile& profile, int pages);
