// SPDX-License-Identifier: MIT
#include "platform/settings/ProfileFile.h"

#include <cerrno>
#include <climits>
#include <iterator>
#include <string>
#include <utility>

#include "platform/files/File.h"
#include "platform/files/SaveFile.h"
#include "platform/text/NoCase.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Returns a view into the caller's text, so it lives no longer than that text. Only spaces and
// tabs go; line ends stay, for HasLineBreak to find.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool HasLineBreak(std::string_view text) {
    // The explicit length of 3 makes the NUL one of the characters searched for; without it the
    // set would end before the NUL.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsWritableSectionName(std::string_view name) {
    // Parse ends a name at the first ']', so "a]b" would read back as "a".
    return !HasLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
    // The first character is tested after trimming because Parse trims the line before it looks
    // for ';' or '['. A key of "  ;x" would otherwise come back as a comment.
    const std::string_view trimmed = Trim(key);
    return !trimmed.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           trimmed.front() != ';' && trimmed.front() != '[';
}

// A value as GetProfileString gives it: without the quotes that wholly enclose it.
std::string_view Unquoted(std::string_view value) {
    // The length test keeps a lone quote from counting as both opening and closing one. Only the
    // outermost pair goes.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// A value as it is stored so that it reads back as it is: in double quotes when reading
// would otherwise lose its outer blanks or quotes.
std::string Stored(std::string_view value) {
    // The value 'a' with its single quotes is stored as "'a'", and Unquoted then removes just the
    // double ones. A plain value is stored unchanged.
    if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                           Unquoted(value).size() != value.size())) {
        std::string quoted;
        quoted.reserve(value.size() + 2);
        quoted += '"';
        quoted += value;
        quoted += '"';
        return quoted;
    }
    return std::string(value);
}

// "[name]" and "key=value", built by appending (g++ 12 warns wrongly of an overlap in the
// same text built with operator+).
std::string Bracketed(std::string_view name) {
    std::string text;
    text.reserve(name.size() + 2);
    text += '[';
    text += name;
    text += ']';
    return text;
}

std::string KeyLine(std::string_view key, std::string_view value) {
    std::string text;
    text.reserve(key.size() + value.size() + 1);
    text += key;
    text += '=';
    text += value;
    return text;
}

}  // namespace

// The program's name without folders and extension.
std::string_view CProfileFile::ProgramStem(std::string_view name) {
#ifdef _WIN32
    const std::string_view::size_type slash = name.find_last_of("/\\");
#else
    const std::string_view::size_type slash = name.rfind('/');
#endif
    if (slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    const std::string_view::size_type dot = name.rfind('.');
    // A dot in first place is part of the name, so ".tool" stays whole, while "tool.bin.exe" gives
    // "tool.bin".
    if (dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return name;
}

void CProfileFile::Load(const std::string& path) {
    m_path = path;
    m_loadError = 0;
    std::string bytes;
    CFileException error;
    if (path.empty() || !CFile::ReadWholeFile(path.c_str(), bytes, &error)) {
        // A file that is there but cannot be read is not overwritten by what little we know.
        if (!path.empty() && error.m_cause != CFileException::fileNotFound) {
            // The error must not be 0 here, since Save takes 0 to mean that the file may be
            // replaced; EACCES stands in when the system gave no number.
            m_loadError = error.m_lOsError != 0 ? error.m_lOsError : EACCES;
        }
        // A read that failed halfway may have left some bytes, and these must not be taken for the
        // settings.
        bytes.clear();
    }
    // Parsing runs even on empty text, because it also drops the previous file's lines and resets
    // the modified flag.
    Parse(bytes);
}

// Makes one pass over the text. Each line is first stored as `other` and gets a different kind
// once it proves to be a section or a key that reads, so whatever is not understood still reaches
// Format.
void CProfileFile::Parse(std::string_view text) {
    m_lines.clear();
    m_sections.clear();
    m_sectionIndex.clear();
    m_modified = false;
    m_crLf = kSystemCrLf;
    m_byteOrderMark = text.substr(0, 3) == "\xEF\xBB\xBF";  // left by an editor
    // The mark would otherwise stand before the '[' of a first section line and hide it. Format
    // puts it back.
    if (m_byteOrderMark) {
        text.remove_prefix(3);
    }
    if (const auto lf = text.find('\n'); lf != std::string_view::npos) {
        // The first line end decides for the whole file: "a\r\nb\n" is written with CR LF after
        // both lines. The test of `lf` guards a file that begins with LF.
        m_crLf = lf > 0 && text[lf - 1] == '\r';
    }
    Section* current = nullptr;  // none before the first section and after a bad one
    while (!text.empty()) {
        const std::string_view::size_type end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // A last line without a line end takes all that remains. After a final LF nothing remains,
        // so no extra blank line is added.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        // Sections and keys hold iterators to these lines. That works because a std::list keeps
        // its iterators valid when other lines are inserted or erased.
        const auto at =
            m_lines.insert(m_lines.end(), Line{Line::Kind::other, std::string(raw), {}, {}});
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            const std::string_view::size_type close = line.find(']');
            if (close == std::string_view::npos) {
                at->kind = Line::Kind::badSection;
                // Keys after a broken section line must not fall into the section before it.
                current = nullptr;
                continue;
            }
            at->kind = Line::Kind::section;
            const std::string_view name = Trim(line.substr(1, close - 1));
            current = FindSection(name);  // a repeated section adds to the first
            if (current == nullptr) {
                // The name keeps its first spelling, while the index uses the folded one, so
                // "[View]" and a later "[VIEW]" share one Section.
                const auto section =
                    m_sections.insert(m_sections.end(), Section{std::string(name), {}, {}});
                m_sectionIndex.emplace(FoldCase(name), section);
                current = &*section;
            }
            current->headers.push_back(at);
            continue;
        }
        const std::string_view::size_type equals = line.find('=');
        if (equals == std::string_view::npos || current == nullptr) {
            continue;  // not a key line, or a key of no section
        }
        const std::string_view key = Trim(line.substr(0, equals));
        // emplace does not replace an entry: after "Size=1", a later "size=2" stays an `other`
        // line, kept in the file but not found by lookups.
        if (key.empty() || !current->keys.emplace(FoldCase(key), at).second) {
            continue;  // the first of a repeated key is the one that reads
        }
        at->kind = Line::Kind::key;
        at->key = key;
        at->value = Trim(line.substr(equals + 1));
    }
}

std::string CProfileFile::Format() const {
    std::string text;
    if (m_byteOrderMark) {
        text += "\xEF\xBB\xBF";
    }
    // Every line gets a line end, so a file whose last line had none gains one when it is saved.
    for (const Line& line : m_lines) {
        text += line.text;
        text += m_crLf ? "\r\n" : "\n";
    }
    return text;
}

bool CProfileFile::Save(CFileException* error) {
    // With no change there is nothing to lose, so this succeeds even without a path or after a
    // failed load.
    if (!m_modified) {
        return true;
    }
    if (m_path.empty()) {
        if (error != nullptr) {
            *error = CFileException(CFileException::badPath, ENOENT, m_path);
        }
        return false;
    }
    // The lines in memory do not show what the unreadable file holds, so replacing it would lose
    // its contents.
    if (m_loadError != 0) {
        if (error != nullptr) {
            *error = CFileException::FromErrno(m_loadError, m_path);
        }
        return false;
    }
    if (!MakeFolderFor(m_path)) {
        const int reason = errno != 0 ? errno : ENOTDIR;
        if (error != nullptr) {
            *error = CFileException::FromErrno(reason, m_path);
        }
        return false;
    }
    CSaveFile file;
    CFileException failure;
    if (!file.Open(m_path.c_str(), &failure)) {
        if (error != nullptr) {
            *error = failure;
        }
        return false;
    }
    const std::string text = Format();
    try {
        file.Write(text.data(), text.size());
        // Close stays inside the try block because its failure must also count as a failed save.
        file.Close();
    } catch (const CFileException& e) {
        // The settings are written at exit, where nobody is left to tell; the caller decides.
        if (error != nullptr) {
            *error = e;
        }
        return false;
    }
    // Cleared only after Close has returned; after a failure the flag stays set, and a later Save
    // tries again.
    m_modified = false;
    return true;
}

std::string CProfileFile::GetProfileString(std::string_view section, std::string_view key,
                                           std::string_view defaultValue) const {
    const Section* found = FindSection(section);
    const Line* line = found != nullptr ? FindKey(*found, key) : nullptr;
    // A key that is there with an empty value gives the empty string, not the default;
    // GetProfileInt treats that case the other way.
    if (line == nullptr) {
        return std::string(defaultValue);
    }
    return std::string(Unquoted(line->value));
}

int CProfileFile::GetProfileInt(std::string_view section, std::string_view key,
                                int defaultValue) const {
    const Section* found = FindSection(section);
    const Line* line = found != nullptr ? FindKey(*found, key) : nullptr;
    if (line == nullptr || line->value.empty()) {
        return defaultValue;
    }
    // The quotes are not removed here, so a value stored as "12" in quotes has no leading digit
    // and gives 0.
    std::string_view value = Trim(line->value);
    bool negative = false;
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    long long number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') {
            break;
        }
        number = number * 10 + (c - '0');
        // Capping after each digit keeps long inputs from overflowing. The cap is one above
        // INT_MAX so that -2147483648 comes out exact; 99999999999 is held at 2147483648 and then
        // lowered to INT_MAX below.
        if (number > static_cast<long long>(INT_MAX) + 1) {
            number = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        number = -number;
    }
    if (number > INT_MAX) {
        number = INT_MAX;
    }
    return static_cast<int>(number);
}

bool CProfileFile::WriteProfileString(std::string_view section, std::string_view key,
                                      std::string_view value) {
    // All checks come before the first change, so a refused call leaves lines and index as they
    // were.
    if (!IsWritableSectionName(section) || !IsWritableKey(key) || HasLineBreak(value)) {
        return false;
    }
    const std::string_view name = Trim(section);
    const std::string_view keyName = Trim(key);
    const std::string text = Stored(value);
    Section* found = FindSection(name);
    if (found == nullptr) {
        // A new section goes at the end, after a blank line.
        if (!m_lines.empty() && !Trim(m_lines.back().text).empty()) {
            m_lines.push_back(Line{});
        }
        const auto header =
            m_lines.insert(m_lines.end(), Line{Line::Kind::section, Bracketed(name), {}, {}});
        const auto added =
            m_sections.insert(m_sections.end(), Section{std::string(name), {header}, {}});
        m_sectionIndex.emplace(FoldCase(name), added);
        // The pointer stays good because list nodes do not move.
        found = &*added;
    }
    const std::string folded = FoldCase(keyName);
    if (const auto existing = found->keys.find(folded); existing != found->keys.end()) {
        Line& line = *existing->second;
        // Compares stored forms, so writing the same value again leaves the line's own spacing and
        // the modified flag alone. A real change rebuilds the line: "Width = 5" set to 6 becomes
        // "Width=6".
        if (line.value != text) {
            line.value = text;
            line.text = KeyLine(line.key, line.value);
            m_modified = true;
        }
        return true;
    }
    const std::string keyText(keyName);
    // In a repeated section the new key joins the block under the first header, whichever block
    // holds the other keys.
    const auto at = m_lines.insert(EndOfSection(found->headers.front()),
                                   Line{Line::Kind::key, KeyLine(keyText, text), keyText, text});
    found->keys.emplace(folded, at);
    m_modified = true;
    return true;
}

bool CProfileFile::WriteProfileInt(std::string_view section, std::string_view key, int value) {
    return WriteProfileString(section, key, std::to_string(value));
}

void CProfileFile::DeleteKey(std::string_view section, std::string_view key) {
    Section* found = FindSection(section);
    if (found == nullptr) {
        return;
    }
    if (const auto line = found->keys.find(FoldCase(Trim(key))); line != found->keys.end()) {
        // The line goes first, since the iterator to it is stored in the map entry erased next.
        m_lines.erase(line->second);
        found->keys.erase(line);
        m_modified = true;
    }
}

void CProfileFile::DeleteSection(std::string_view section) {
    const auto found = m_sectionIndex.find(FoldCase(Trim(section)));
    if (found == m_sectionIndex.end()) {
        return;
    }
    // Every "[name]" line goes with the lines up to the next section.
    for (const LineList::iterator header : found->second->headers) {
        // Comments and blank lines in the block go too. The walk stops at the next section line,
        // so the remaining headers stay valid; it also stops at a broken one, which is kept with
        // its lines.
        m_lines.erase(header, NextHeader(header));
    }
    // The index entry holds the iterator to the section, so it is erased last.
    m_sections.erase(found->second);
    m_sectionIndex.erase(found);
    m_modified = true;
}

std::vector<std::string> CProfileFile::GetSectionNames() const {
    std::vector<std::string> names;
    names.reserve(m_sections.size());
    for (const Section& section : m_sections) {
        names.push_back(section.name);
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> CProfileFile::GetSection(
    std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> entries;
    const Section* found = FindSection(section);
    if (found == nullptr) {
        return entries;
    }
    // Headers were collected in file order, so walking their blocks in turn gives the entries in
    // file order.
    for (const LineList::iterator header : found->headers) {
        for (auto line = std::next(header); line != m_lines.end(); ++line) {
            if (line->kind == Line::Kind::section || line->kind == Line::Kind::badSection) {
                break;
            }
            // A repeated key under a repeated section belongs to the first one's keys only if
            // it is the one that reads.
            if (line->kind == Line::Kind::key) {
                const auto key = found->keys.find(FoldCase(line->key));
                if (key != found->keys.end() && key->second == line) {
                    entries.emplace_back(line->key, Unquoted(line->value));
                }
            }
        }
    }
    return entries;
}

bool CProfileFile::HasSection(std::string_view section) const {
    return FindSection(section) != nullptr;
}

const CProfileFile::Section* CProfileFile::FindSection(std::string_view name) const {
    // Trimming and folding here match what Parse and WriteProfileString store, so " view " finds
    // "[View]". A miss adds nothing.
    const auto found = m_sectionIndex.find(FoldCase(Trim(name)));
    return found != m_sectionIndex.end() ? &*found->second : nullptr;
}

CProfileFile::Section* CProfileFile::FindSection(std::string_view name) {
    // Casting const away is allowed because this overload runs only on a non-const object.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const CProfileFile::Line* CProfileFile::FindKey(const Section& section, std::string_view key) {
    const auto found = section.keys.find(FoldCase(Trim(key)));
    // The pointer is good until that line is deleted or the file is parsed again.
    return found != section.keys.end() ? &*found->second : nullptr;
}

CProfileFile::LineList::iterator CProfileFile::NextHeader(LineList::iterator header) {
    auto line = std::next(header);
    while (line != m_lines.end() && line->kind != Line::Kind::section &&
           line->kind != Line::Kind::badSection) {
        ++line;
    }
    return line;
}

CProfileFile::LineList::iterator CProfileFile::EndOfSection(LineList::iterator header) {
    auto end = NextHeader(header);
    // For "[A]", "x=1", a blank line and "[B]", the walk starts at "[B]" and steps back over the
    // blank, so a new key lands right under "x=1". Stopping at the header covers a section with
    // nothing but blanks.
    while (std::prev(end) != header && Trim(std::prev(end)->text).empty()) {
        --end;
    }
    return end;
}
