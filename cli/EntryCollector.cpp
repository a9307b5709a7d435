#include "EntryCollector.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "cli/CountOptions.h"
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
        const std::string text(byPath ? path : name);
        if (::fnmatch(glob.c_str(), text.c_str(), byPath ? FNM_PATHNAME : 0) == 0) {
            return true;
        }
    }
    return false;
}

std::string EntryCollector::MakeAbsolute(std::string_view path, std::string_view cwd) {
    std::vector<std::string_view> parts;
    const auto split = [&parts](std::string_view text) {
        while (!text.empty()) {
            const auto slash = text.find('/');
            const std::string_view part = text.substr(0, slash);
            if (part == "..") {
                if (!parts.empty()) {
                    parts.pop_back();
                }
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            if (slash == std::string_view::npos) {
                break;
            }
            text.remove_prefix(slash + 1);
        }
    };
    if (path.empty() || path[0] != '/') {
        split(cwd);
    }
    split(path);
    std::string result;
    for (const std::string_view part : parts) {
        result += '/';
        result += part;
    }
    return result.empty() ? "/" : result;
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
    if (const char* why = WhyNameCannotStand(absolute)) {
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
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(linuxDir.c_str()), ::closedir);
    if (!dir) {
        m_leftOut.push_back({linuxDir, std::string("cannot read folder: ") + std::strerror(errno)});
        return;
    }
    const std::string base = linuxDir == "/" ? std::string() : linuxDir;
    if (m_rules.ignoreFiles) {
        m_ignore.Enter(linuxDir);
    }
    // The path below the walked folder, for --exclude globs that hold a slash.
    const std::size_t rootLength = m_walkRoot == "/" ? 1 : m_walkRoot.size() + 1;
    const int dirFd = ::dirfd(dir.get());
    std::vector<std::string> files;
    std::vector<std::string> subdirs;
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string_view name = e->d_name;
        if (name.empty() || name[0] == '.') {
            continue;
        }
        unsigned char type = e->d_type;
        struct stat st {};
        if (type == DT_UNKNOWN) {
            if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;
            }
            type = S_ISREG(st.st_mode)   ? DT_REG
                   : S_ISDIR(st.st_mode) ? DT_DIR
                   : S_ISLNK(st.st_mode) ? DT_LNK
                                         : DT_UNKNOWN;
        }
        if (type == DT_LNK) {
            // A link counts as the file it points to; a linked directory is not followed.
            if (::fstatat(dirFd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) {
                continue;
            }
            type = DT_REG;
        }
        const bool wanted = (type == DT_REG && Matches(name)) || type == DT_DIR;
        if (!wanted) {
            continue;
        }
        const bool ignoring = m_rules.ignoreFiles && m_ignore.Active();
        if (!m_rules.excludes.empty() || ignoring) {
            const std::string path = base + "/" + std::string(name);
            if (Excluded(name, std::string_view(path).substr(std::min(rootLength, path.size()))) ||
                (ignoring && m_ignore.Ignored(path, type == DT_DIR))) {
                continue;
            }
        }
        if (const char* why = WhyNameCannotStand(name)) {
            m_leftOut.push_back({base + "/" + std::string(name), why});
        } else if (type == DT_REG) {
            files.emplace_back(name);
        } else {
            subdirs.emplace_back(name);
        }
    }
    dir.reset();
    std::sort(files.begin(), files.end(), NameLess);
    std::sort(subdirs.begin(), subdirs.end(), NameLess);
    for (const std::string& name : files) {
        Add(entryDir + name, true);
    }
    for (const std::string& name : subdirs) {
        Walk(base + "/" + name, entryDir + name + "\\");
    }
    if (m_rules.ignoreFiles) {
        m_ignore.Leave();
    }
}
