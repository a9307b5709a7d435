#include "EntryCollector.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "engine/FolderReader.h"
#include "form/FilterTable.h"
#include "platform/text/NoCase.h"
#include "platform/text/Wildcard.h"

EntryCollector::EntryCollector(const DriveMap& drives, int filter, std::string workingDirectory)
    : m_drives(drives), m_filter(filter), m_cwd(std::move(workingDirectory)) {}

void EntryCollector::AddEntry(std::string entry) {
    if (m_folded.insert(FoldCase(entry)).second) {
        m_entries.push_back(std::move(entry));
    }
}

bool EntryCollector::Matches(std::string_view name) const {
    for (const std::string_view pattern :
         kFilterTable[static_cast<std::size_t>(m_filter)].patterns) {
        if (!pattern.empty() && MatchesPattern(pattern, name)) {
            return true;
        }
    }
    return false;
}

bool EntryCollector::AddOperand(const std::string& operand, std::string& error) {
    if (IsDriveForm(operand)) {
        AddEntry(operand);
        return true;
    }
    const std::string absolute = MakeAbsolute(operand, m_cwd);
    const std::optional<std::string> entry = m_drives.ToDriveForm(absolute);
    if (!entry) {
        error =
            absolute.find('\\') != std::string::npos
                ? "'" + operand + "': a name holding a backslash cannot be written as a drive path"
                : "'" + operand + "': no drive stands for this folder";
        return false;
    }
    struct stat st {};
    if (::stat(absolute.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::string entryDir = *entry;
        if (entryDir.back() != '\\') {
            entryDir += '\\';
        }
        Walk(absolute, entryDir);
    } else {
        AddEntry(*entry);
    }
    return true;
}

void EntryCollector::Walk(const std::string& linuxDir, const std::string& entryDir) {
    std::vector<std::string> files;
    std::vector<std::string> subdirs;
    const auto wanted = [](const char* name) {
        return name[0] != '.' && std::strchr(name, '\\') == nullptr;
    };
    const auto take = [&](const FolderEntry& entry) {
        // A link counts as the file it points to; a linked directory is not followed.
        if (entry.kind == FolderEntry::Kind::regular) {
            if (Matches(entry.name)) {
                files.emplace_back(entry.name);
            }
        } else if (entry.kind == FolderEntry::Kind::directory && !entry.link) {
            subdirs.emplace_back(entry.name);
        }
    };
    if (!ReadFolder(linuxDir, wanted, take)) {
        m_unreadable.push_back(linuxDir);
        return;
    }
    std::sort(files.begin(), files.end(), NameLess);
    std::sort(subdirs.begin(), subdirs.end(), NameLess);
    for (const std::string& name : files) {
        AddEntry(entryDir + name);
    }
    for (const std::string& name : subdirs) {
        Walk(JoinPath(linuxDir, name), entryDir + name + "\\");
    }
}
