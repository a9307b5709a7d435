// SPDX-License-Identifier: MIT
#include "platform/settings/ProfileFile.h"

#include <cerrno>
#include <climits>
#include <string>
#include <utility>

#include "platform/files/File.h"
#include "platform/files/SaveFile.h"
#include "platform/text/NoCase.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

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
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsWritableSectionName(std::string_view name) {
    return !HasLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
    const std::string_view trimmed = Trim(key);
    return !trimmed.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           trimmed.front() != ';' && trimmed.front() != '[';
}

// A value as GetProfileString gives it: without the quotes that wholly enclose it.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// A value as it is stored so that it reads back as it is: in double quotes when reading
// would otherwise lose its outer blanks or quotes.
std::string Stored(std::string_view value) {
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
            m_loadError = error.m_lOsError != 0 ? error.m_lOsError : EACCES;
        }
        bytes.clear();
    }
    Parse(bytes);
}

void CProfileFile::Parse(std::string_view text) {
    m_preamble.clear();
    m_sections.clear();
    m_modified = false;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);  // a byte order mark left by an editor
    }
    Section* current = nullptr;
    bool inBadSection = false;  // after a section line without its ']'
    while (!text.empty()) {
        std::string_view::size_type end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        if (line.front() == ';') {
            if (current != nullptr) {
                current->lines.push_back({true, std::string(line), {}});
            } else if (!inBadSection) {
                m_preamble.emplace_back(line);
            }
            continue;
        }
        if (line.front() == '[') {
            const std::string_view::size_type close = line.find(']');
            if (close == std::string_view::npos) {
                current = nullptr;
                inBadSection = true;
                continue;
            }
            const std::string_view name = Trim(line.substr(1, close - 1));
            inBadSection = false;
            current = FindSection(name);  // a repeated section adds to the first
            if (current == nullptr) {
                m_sections.push_back({std::string(name), {}});
                current = &m_sections.back();
            }
            continue;
        }
        const std::string_view::size_type equals = line.find('=');
        if (equals == std::string_view::npos || current == nullptr) {
            continue;  // not a key line, or a key of no section
        }
        const std::string_view key = Trim(line.substr(0, equals));
        if (key.empty() || FindKey(*current, key) != nullptr) {
            continue;  // the first of a repeated key is the one that reads
        }
        current->lines.push_back(
            {false, std::string(key), std::string(Trim(line.substr(equals + 1)))});
    }
}

std::string CProfileFile::Format() const {
    std::string text;
    for (const std::string& comment : m_preamble) {
        text += comment;
        text += '\n';
    }
    for (const Section& section : m_sections) {
        if (!text.empty()) {
            text += '\n';
        }
        text += '[';
        text += section.name;
        text += "]\n";
        for (const Line& line : section.lines) {
            text += line.key;
            if (!line.comment) {
                text += '=';
                text += line.value;
            }
            text += '\n';
        }
    }
    return text;
}

bool CProfileFile::Save(CFileException* error) {
    if (!m_modified) {
        return true;
    }
    if (m_path.empty()) {
        if (error != nullptr) {
            *error = CFileException(CFileException::badPath, ENOENT, m_path);
        }
        return false;
    }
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
        file.Close();
    } catch (const CFileException& e) {
        // The settings are written at exit, where nobody is left to tell; the caller decides.
        if (error != nullptr) {
            *error = e;
        }
        return false;
    }
    m_modified = false;
    return true;
}

std::string CProfileFile::GetProfileString(std::string_view section, std::string_view key,
                                           std::string_view defaultValue) const {
    const Section* found = FindSection(section);
    const Line* line = found != nullptr ? FindKey(*found, key) : nullptr;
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
    if (!IsWritableSectionName(section) || !IsWritableKey(key) || HasLineBreak(value)) {
        return false;
    }
    const std::string_view name = Trim(section);
    const std::string_view keyName = Trim(key);
    const std::string text = Stored(value);
    Section* found = FindSection(name);
    if (found == nullptr) {
        m_sections.push_back({std::string(name), {}});
        found = &m_sections.back();
    }
    for (Line& line : found->lines) {
        if (!line.comment && EqualNoCase(line.key, keyName)) {
            if (line.value != text) {
                line.value = text;
                m_modified = true;
            }
            return true;
        }
    }
    found->lines.push_back({false, std::string(keyName), std::string(text)});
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
    for (auto it = found->lines.begin(); it != found->lines.end(); ++it) {
        if (!it->comment && EqualNoCase(it->key, Trim(key))) {
            found->lines.erase(it);
            m_modified = true;
            return;
        }
    }
}

void CProfileFile::DeleteSection(std::string_view section) {
    for (auto it = m_sections.begin(); it != m_sections.end(); ++it) {
        if (EqualNoCase(it->name, Trim(section))) {
            m_sections.erase(it);
            m_modified = true;
            return;
        }
    }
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
    if (const Section* found = FindSection(section)) {
        for (const Line& line : found->lines) {
            if (!line.comment) {
                entries.emplace_back(line.key, Unquoted(line.value));
            }
        }
    }
    return entries;
}

bool CProfileFile::HasSection(std::string_view section) const {
    return FindSection(section) != nullptr;
}

const CProfileFile::Section* CProfileFile::FindSection(std::string_view name) const {
    name = Trim(name);
    for (const Section& section : m_sections) {
        if (EqualNoCase(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

CProfileFile::Section* CProfileFile::FindSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const CProfileFile::Line* CProfileFile::FindKey(const Section& section, std::string_view key) {
    key = Trim(key);
    for (const Line& line : section.lines) {
        if (!line.comment && EqualNoCase(line.key, key)) {
            return &line;
        }
    }
    return nullptr;
}
