/*
 * Turns an attribute mask and a drive-form wildcard pattern into the sorted entries of a list or
 * combo box. ListDirectory gathers the drives, splits the pattern, resolves its folder through the
 * drive map, then reads, filters and sorts; the two Dir methods pass the entries one by one to
 * their control's backend. A folder that cannot be resolved or opened adds nothing, but drive
 * entries asked for still appear.
 */
#include "DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "engine/DriveMap.h"
#include "platform/ComboBox.h"
#include "platform/ListBox.h"
#include "platform/NoCase.h"
#include "platform/Wildcard.h"

namespace {

enum class Kind { Regular, Directory, Other };

// What an entry of an open folder is; links count as what they lead to.
Kind KindOf(int folder, const dirent& entry) {
    // The type from readdir saves a stat call for plain files and folders. Links and entries of
    // unknown type go on to fstatat, whose zero flags make it follow links.
    switch (entry.d_type) {
        case DT_REG:
            return Kind::Regular;
        case DT_DIR:
            return Kind::Directory;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return Kind::Other;
    }
    struct stat info {};
    if (::fstatat(folder, entry.d_name, &info, 0) != 0) {
        return Kind::Other;  // a dangling link, or gone since it was read
    }
    if (S_ISREG(info.st_mode)) {
        return Kind::Regular;
    }
    return S_ISDIR(info.st_mode) ? Kind::Directory : Kind::Other;
}

struct Folder {
    std::string linuxPath;
    bool driveRoot = false;
};

// The Linux folder that the directory part of a pattern names.
std::optional<Folder> ResolveFolder(std::string_view directory) {
    // With no directory part the process's current folder is listed; if getcwd fails it counts as
    // not being the root.
    if (directory.empty()) {
        char cwd[PATH_MAX];
        const bool atRoot = ::getcwd(cwd, sizeof cwd) != nullptr && std::strcmp(cwd, "/") == 0;
        return Folder{".", atRoot};
    }
    std::optional<std::string> path = DriveMap::Process().ToLinuxPath(directory);
    if (!path) {
        return std::nullopt;
    }
    return Folder{std::move(*path), directory.size() == 3};
}

// Sorts in NameLess order. Comparing the case-folded names bytewise, and the names themselves
// on a tie, is that order; folding each name once keeps the comparisons to memcmp.
void SortEntries(std::vector<std::string>& entries) {
    struct Keyed {
        std::string folded;
        std::string* entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (std::string& entry : entries) {
        keyed.push_back({FoldCase(entry), &entry});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int c = a.folded.compare(b.folded);
        return c != 0 ? c < 0 : *a.entry < *b.entry;
    });
    std::vector<std::string> sorted;
    sorted.reserve(entries.size());
    for (Keyed& k : keyed) {
        // The strings may be moved only after the sort, because the comparison reads them through
        // these pointers on a tie.
        sorted.push_back(std::move(*k.entry));
    }
    entries = std::move(sorted);
}

}  // namespace

std::vector<std::string> ListDirectory(unsigned attributes, std::string_view pattern) {
    std::vector<std::string> entries;
    const bool drives = (attributes & DDL_DRIVES) != 0;
    const bool directories = (attributes & DDL_DIRECTORY) != 0;
    const bool files = (attributes & DDL_EXCLUSIVE) == 0;
    // In a listing with bracketed entries, a file named "[x]" would pass for one of them.
    const bool bracketedFilesOut = drives || directories;

    if (drives) {
        for (char letter : DriveMap::Process().Letters()) {
            entries.push_back(std::string("[-") + letter + "-]");
        }
    }

    const std::size_t cut = pattern.rfind('\\');
    const std::string_view directory =
        cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1);
    const std::string_view wildcard =
        cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    const std::optional<Folder> folder = ResolveFolder(directory);
    if (folder && (files || directories)) {
        if (DIR* stream = ::opendir(folder->linuxPath.c_str())) {
            const int fd = ::dirfd(stream);
            while (const dirent* entry = ::readdir(stream)) {
                const char* name = entry->d_name;
                // The dot test drops the . and .. entries along with hidden files. A name holding
                // a backslash is left out because it would read as two path parts in drive form.
                if (name[0] == '.' || std::strchr(name, '\\') != nullptr ||
                    !MatchesPattern(wildcard, name)) {
                    continue;
                }
                const Kind kind = KindOf(fd, *entry);
                if (kind == Kind::Regular && files && !(bracketedFilesOut && name[0] == '[')) {
                    entries.emplace_back(name);
                } else if (kind == Kind::Directory && directories) {
                    entries.push_back(std::string("[") + name + "]");
                }
            }
            ::closedir(stream);
            // The loop skipped the parent, so it is added here, once the folder has opened, and
            // only if the wildcard matches it.
            if (directories && !folder->driveRoot && MatchesPattern(wildcard, "..")) {
                entries.emplace_back("[..]");
            }
        }
    }
    SortEntries(entries);
    return entries;
}

int CListBox::Dir(unsigned attributes, const char* pattern) {
    if (m_backend == nullptr) {
        return kError;
    }
    // Stays kError when the listing is empty; otherwise it ends as the backend's result for the
    // last entry added.
    int last = kError;
    for (const std::string& entry : ListDirectory(attributes, pattern)) {
        last = m_backend->AddString(entry);
    }
    return last;
}

int CComboBox::Dir(unsigned attributes, const char* pattern) {
    if (m_backend == nullptr) {
        return kError;
    }
    int last = kError;
    for (const std::string& entry : ListDirectory(attributes, pattern)) {
        last = m_backend->AddString(entry);
    }
    return last;
}
