#include "EntryCollector.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/FolderReader.h"
#include "form/FilterTable.h"
#include "platform/text/NoCase.h"
#include "platform/text/PathName.h"
#include "platform/text/Wildcard.h"

EntryCollector::EntryCollector(const DriveMap& drives, int filter, std::string workingDirectory)
    : m_drives(drives), m_filter(filter), m_cwd(std::move(workingDirectory)) {}

namespace {

// The error for an operand that cannot stand in a selection; always false.
bool CannotStand(std::string_view operand, const char* why, std::string& error) {
    error = '\'';
    error += EntryCollector::Shown(operand);
    error += "': ";
    error += why;
    return false;
}

}  // namespace

std::string EntryCollector::Shown(std::string_view path) {
    std::string shown;
    for (const char c : path) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else {
            shown += c;
        }
    }
    return shown;
}

void EntryCollector::AddEntry(std::string entry) {
    if (m_seen.insert(PathKey(entry)).second) {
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
    // An operand that cannot stand in a selection is the caller's mistake, not a file a
    // walk meets: it stops the run.
    if (IsDriveForm(operand)) {
        // The backslashes are the path's own; only a line end cannot stand in it.
        if (operand.find_first_of("\r\n") != std::string::npos) {
            return CannotStand(operand, WhyNameCannotStand("\n"), error);
        }
        AddEntry(operand);
        return true;
    }
    const std::string absolute = MakeAbsolute(operand, m_cwd);
    if (const char* why = WhyPathCannotStand(absolute)) {
        return CannotStand(operand, why, error);
    }
    const std::optional<std::string> entry = m_drives.ToDriveForm(absolute);
    if (!entry) {
        error = "'" + operand + "': no drive stands for this folder";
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
    const auto wanted = [](const char* name) { return name[0] != '.'; };
    const auto take = [&](const FolderEntry& entry) {
        // A link counts as the file it points to; a linked directory is not followed.
        const bool file = entry.kind == FolderEntry::Kind::regular && Matches(entry.name);
        const bool folder = entry.kind == FolderEntry::Kind::directory && !entry.link;
        if (!file && !folder) {
            return;
        }
        if (const char* why = WhyNameCannotStand(entry.name)) {
            m_leftOut.push_back({JoinPath(linuxDir, entry.name), why});
        } else if (file) {
            files.emplace_back(entry.name);
        } else {
            subdirs.emplace_back(entry.name);
        }
    };
    if (!ReadFolder(linuxDir, wanted, take)) {
        m_leftOut.push_back({linuxDir, std::string("cannot read folder: ") + std::strerror(errno)});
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
