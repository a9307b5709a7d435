#include "EntryCollector.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "form/FilterTable.h"
#include "platform/text/NoCase.h"
#include "platform/text/PathName.h"
#include "platform/text/Wildcard.h"

EntryCollector::EntryCollector(const DriveMap& drives, int filter, std::string workingDirectory)
    : m_drives(drives), m_filter(filter), m_cwd(std::move(workingDirectory)) {}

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
        AddEntry(entryDir + name);
    }
    for (const std::string& name : subdirs) {
        Walk(base + "/" + name, entryDir + name + "\\");
    }
}
