#include "EntryCollector.h"

#ifndef _WIN32
#include <fnmatch.h>
#endif
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/CountOptions.h"
#include "cli/IgnoreRules.h"
#include "engine/FolderReader.h"
#include "form/FilterTable.h"
#include "platform/text/NoCase.h"
#include "platform/text/PathName.h"
#include "platform/text/Wildcard.h"

namespace {

// Every common extension of C and C++ sources, headers and modules: the cxx filter.
constexpr const char* kCxxExtensions[] = {"c",   "cc",  "cp",   "cpp", "cxx",  "c++",  "h",   "hh",
                                          "hp",  "hpp", "hxx",  "h++", "inl",  "ipp",  "tcc", "tpp",
                                          "txx", "ixx", "cppm", "ccm", "cxxm", "c++m", "mpp"};

}  // namespace

EntryCollector::EntryCollector(const DriveMap& drives, int filter, std::string workingDirectory)
    : m_drives(drives), m_filter(filter), m_cwd(std::move(workingDirectory)) {
    if (m_filter == kFilterCxx) {
        for (const char* ext : kCxxExtensions) {
            m_extensions.insert(ext);
        }
    }
}

void EntryCollector::SetWalkRules(WalkRules rules) {
    for (const std::string& ext : rules.extensions) {
        m_extensions.insert(FoldCase(ext));
    }
    m_rules = std::move(rules);
}

bool EntryCollector::Excluded(std::string_view name, std::string_view path) const {
    for (const std::string& glob : m_rules.excludes) {
        const bool byPath = glob.find('/') != std::string::npos;
        std::string text(byPath ? path : name);
#ifdef _WIN32
        // No fnmatch: the same glob through the ignore files' matcher, over '/' separators.
        std::replace(text.begin(), text.end(), '\\', '/');
        if (IgnoreRules::WildMatch(glob, text)) {
            return true;
        }
#else
        if (::fnmatch(glob.c_str(), text.c_str(), byPath ? FNM_PATHNAME : 0) == 0) {
            return true;
        }
#endif
    }
    return false;
}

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
    Add(std::move(entry), false);
}

void EntryCollector::Add(std::string entry, bool walked) {
    if (m_seen.insert(PathKey(entry)).second) {
        m_entries.push_back(std::move(entry));
        m_walked.push_back(walked);
    }
}

bool EntryCollector::Matches(std::string_view name) const {
    if (static_cast<std::size_t>(m_filter) < kFilterTable.size()) {
        for (const std::string_view pattern :
             kFilterTable[static_cast<std::size_t>(m_filter)].patterns) {
            if (!pattern.empty() && MatchesPattern(pattern, name)) {
                return true;
            }
        }
    }
    const auto dot = name.rfind('.');
    return dot != std::string_view::npos && !m_extensions.empty() &&
           m_extensions.count(FoldCase(name.substr(dot + 1))) != 0;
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
        m_walkRoot = absolute;
        if (m_rules.ignoreFiles) {
            m_ignore.Start(absolute);
        }
        Walk(absolute, entryDir);
    } else {
        AddEntry(*entry);
    }
    return true;
}

void EntryCollector::Walk(const std::string& linuxDir, const std::string& entryDir) {
    if (m_rules.ignoreFiles) {
        m_ignore.Enter(linuxDir);
    }
    // The path below the walked folder, for --exclude globs that hold a slash.
    const std::size_t rootLength = m_walkRoot.size() + (m_walkRoot == "/" ? 0 : 1);
    std::vector<std::string> files;
    std::vector<std::string> subdirs;
    const auto wanted = [](const char* name) { return name[0] != '.'; };
    const auto take = [&](const FolderEntry& entry) {
        const std::string_view name = entry.name;
        // A link counts as the file it points to; a linked directory is not followed.
        const bool file = entry.kind == FolderEntry::Kind::regular && Matches(name);
        const bool folder = entry.kind == FolderEntry::Kind::directory && !entry.link;
        if (!file && !folder) {
            return;
        }
        const bool ignoring = m_rules.ignoreFiles && m_ignore.Active();
        if (!m_rules.excludes.empty() || ignoring) {
            const std::string path = JoinPath(linuxDir, name);
            if (Excluded(name, std::string_view(path).substr(std::min(rootLength, path.size()))) ||
                (ignoring && m_ignore.Ignored(path, folder))) {
                return;
            }
        }
        if (const char* why = WhyNameCannotStand(name)) {
            m_leftOut.push_back({JoinPath(linuxDir, name), why});
        } else if (file) {
            files.emplace_back(name);
        } else {
            subdirs.emplace_back(name);
        }
    };
    if (!ReadFolder(linuxDir, wanted, take)) {
        m_leftOut.push_back({linuxDir, std::string("cannot read folder: ") + std::strerror(errno)});
        if (m_rules.ignoreFiles) {
            m_ignore.Leave();
        }
        return;
    }
    std::sort(files.begin(), files.end(), NameLess);
    std::sort(subdirs.begin(), subdirs.end(), NameLess);
    for (const std::string& name : files) {
        Add(entryDir + name, true);
    }
    for (const std::string& name : subdirs) {
        Walk(JoinPath(linuxDir, name), entryDir + name + "\\");
    }
    if (m_rules.ignoreFiles) {
        m_ignore.Leave();
    }
}
