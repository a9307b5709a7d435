// SPDX-License-Identifier: MIT
// CProfileFile: the settings file, read and written as a Windows profile (INI) file:
// "[Section]" lines, "key=value" lines, ';' comments. Names compare without regard to case;
// values are taken as they stand (no escapes: "File1=/home/ann/my project.kmr"). Reading
// never fails: a missing or unreadable file reads as empty and a line that is no key is
// passed over. Saving replaces the file whole and keeps every line the program did not
// change, in its place: comments, blank lines, free text, keys it does not know. Reading and
// writing a key take a hash lookup, so a long file reads in linear time. What the sections
// mean is left to their users (CRecentFileList, the shell).
#pragma once

#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/files/FileException.h"

class CProfileFile {
  public:
    // Looks up an environment variable; nullptr when it is not set.
    using EnvironmentLookup = std::function<const char*(const char*)>;

    CProfileFile() = default;
    // Its sections point into its own lines: not copied.
    CProfileFile(const CProfileFile&) = delete;
    CProfileFile& operator=(const CProfileFile&) = delete;

    // The settings file of the program `programName` (argv[0] or the executable's path: its
    // name without folders and extension, plus ".INI", as in "kelmora.INI") in
    // $XDG_CONFIG_HOME, or in $HOME/.config when that is unset, empty or not an absolute
    // path. Empty when neither gives a folder or the name is empty.
    static std::string SettingsFilePath(std::string_view programName,
                                        const EnvironmentLookup& getEnv);
    // The same from the process's environment; without HOME, the home folder of the user's
    // entry in the password database.
    static std::string SettingsFilePath(std::string_view programName);

    // Reads the file at `path`, which Save will write. A missing file reads as empty; so
    // does one that cannot be read, but Save then leaves it alone.
    void Load(const std::string& path);
    // Takes the sections and keys from `text` (the file's bytes) in place of the present
    // ones.
    void Parse(std::string_view text);
    // The file's text as Save writes it: every line as it was read, but for the keys the
    // program changed; a new key goes after the last line of its section, a new section at
    // the end after a blank line. Lines end as the file's first line did (LF when it had
    // none).
    std::string Format() const;

    // Writes the file when something changed since Load (or the last Save): into a
    // temporary file beside it, flushed to the disk and renamed over it, so the old file is
    // replaced whole or not at all. Makes the folder when it is missing. False, with the
    // reason in `error` when one is given, when it cannot be written or when Load could not
    // read the file that is there; nothing is raised.
    bool Save(CFileException* error = nullptr);

    // GetProfileString: the value of `key` in `section`, or `defaultValue` when there is
    // none. A value wholly enclosed in double or single quotes comes without them.
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue = {}) const;
    // GetProfileInt: the decimal number at the start of the value (after blanks, with an
    // optional sign; 0 when it has no digits), or `defaultValue` when the key is missing or
    // empty.
    int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const;
    // WriteProfileString: sets `key` in `section`, making either at the end when missing (an
    // existing key keeps its place and spelling). A value with blanks at either end, or
    // wholly in quotes, is written in double quotes, so that it reads back as it was. False,
    // and nothing changed, for a name or value that the file could not hold (a line end, or
    // in a name '=' / ']' / a leading ';' or '[').
    bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteProfileInt(std::string_view section, std::string_view key, int value);
    // Removes `key` from `section`; removes the whole section with its keys.
    void DeleteKey(std::string_view section, std::string_view key);
    void DeleteSection(std::string_view section);

    // The sections' names in file order, and one section's keys and values in file order
    // (the values as GetProfileString gives them).
    std::vector<std::string> GetSectionNames() const;
    std::vector<std::pair<std::string, std::string>> GetSection(std::string_view section) const;
    bool HasSection(std::string_view section) const;

    const std::string& GetPath() const { return m_path; }
    bool IsModified() const { return m_modified; }

    // The program's name without folders and extension ("kelmora").
    static std::string_view ProgramStem(std::string_view programName);

  private:
    // Makes the folder that is to hold the file `path` when it is missing. False when it
    // is not there afterwards, with errno set.
    static bool MakeFolderFor(const std::string& path);

    // One line of the file, without its line end.
    struct Line {
        enum class Kind {
            other,       // kept as it stands: blank, comment, free text, a repeated key
            section,     // "[name]", which begins a section
            badSection,  // a '[' line without its ']': the lines after it are of no section
            key,         // "key=value" in a section
        };
        Kind kind = Kind::other;
        std::string text;   // as the file has it (for a key the program set, "key=value")
        std::string key;    // the key as the file spells it, without the blanks around it
        std::string value;  // the value as it stands, without the blanks around it
    };
    using LineList = std::list<Line>;
    struct Section {
        std::string name;
        // Its "[name]" lines: a repeated section adds its keys to the first.
        std::vector<LineList::iterator> headers;
        // Its keys, by the case-folded name.
        std::unordered_map<std::string, LineList::iterator> keys;
    };
    using SectionList = std::list<Section>;

    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;
    static const Line* FindKey(const Section& section, std::string_view key);
    // The line after the last one of `header`'s section that is not blank, where a new key
    // of that section goes.
    LineList::iterator EndOfSection(LineList::iterator header);
    // The line after `header`'s section: the next section line, or the end.
    LineList::iterator NextHeader(LineList::iterator header);

    std::string m_path;
    LineList m_lines;        // the whole file, in order
    SectionList m_sections;  // in the order they first appear
    std::unordered_map<std::string, SectionList::iterator> m_sectionIndex;  // by folded name
    bool m_byteOrderMark = false;
    // A file with no line end yet (a new one) takes the system's: CR LF on Windows, as the
    // system's own profile calls write, LF elsewhere.
#ifdef _WIN32
    static constexpr bool kSystemCrLf = true;
#else
    static constexpr bool kSystemCrLf = false;
#endif
    bool m_crLf = kSystemCrLf;  // lines end in CR LF, else in LF
    bool m_modified = false;
    int m_loadError = 0;  // why Load could not read the file that is there (errno)
};
