#include "EntryCollector.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "form/FilterTable.h"
#include "platform/text/NoCase.h"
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
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(linuxDir.c_str()), ::closedir);
    if (!dir) {
        m_unreadable.push_back(linuxDir);
        return;
    }
    const int dirFd = ::dirfd(dir.get());
    std::vector<std::string> files;
    std::vector<std::string> subdirs;
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string_view name = e->d_name;
        if (name.empty() || name[0] == '.' || name.find('\\') != std::string_view::npos) {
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
        if (type == DT_REG) {
            if (Matches(name)) {
                files.emplace_back(name);
            }
        } else if (type == DT_DIR) {
            subdirs.emplace_back(name);
        }
    }
    dir.reset();
    std::sort(files.begin(), files.end(), NameLess);
    std::sort(subdirs.begin(), subdirs.end(), NameLess);
    for (const std::string& name : files) {
        AddEntry(entryDir + name);
    }
    const std::string base = linuxDir == "/" ? std::string() : linuxDir;
    for (const std::string& name : subdirs) {
        Walk(base + "/" + name, entryDir + name + "\\");
    }
}
