// SPDX-License-Identifier: MIT
// Paths on Windows: either slash separates, an absolute path starts with a drive ("C:\"),
// and a path that names no drive ("\src" or "src") takes it from the working directory.
#include <sys/stat.h>

#include <vector>

#include "EntryCollector.h"
#include "platform/text/PathName.h"

namespace {

// Does the same work for Windows with full paths in place of descriptors: either slash is read,
// and a backslash is written. OpenRoot and OpenChild succeed without touching the disk; OpenChild
// only fills in the names of the child. A folder that cannot be read therefore shows first in
// ReadEntries, through ok. No descriptor or record is set here, so nothing in these methods may
// rely on them.
bool IsSlash(char c) {
    return c == '\\' || c == '/';
}

// What follows the colon does not matter, so "C:src" has a drive too although it is relative.
bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

}  // namespace

std::string EntryCollector::MakeAbsolute(std::string_view path, std::string_view cwd) {
    std::vector<std::string_view> parts;
    const auto split = [&parts](std::string_view text) {
        while (!text.empty()) {
            std::size_t slash = 0;
            while (slash < text.size() && !IsSlash(text[slash])) {
                ++slash;
            }
            const std::string_view part = text.substr(0, slash);
            if (part == "..") {
                if (!parts.empty()) {
                    parts.pop_back();
                }
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            // Without this stop, remove_prefix would be asked for one character more than the text
            // has.
            if (slash == text.size()) {
                break;
            }
            text.remove_prefix(slash + 1);
        }
    };
    // A path without a drive takes this one: "\src" from "D:\w" gives "D:\src". "C:" stands in
    // when cwd names no drive.
    std::string_view drive = HasDrive(cwd) ? cwd.substr(0, 2) : std::string_view("C:");
    const std::string_view cwdRest = HasDrive(cwd) ? cwd.substr(2) : cwd;
    if (HasDrive(path)) {
        // Setting bit 0x20 lowers an ASCII letter, so "C" and "c" compare equal. This has to come
        // before drive is replaced by that of the path.
        const bool sameDrive = (path[0] | 0x20) == (drive[0] | 0x20);
        drive = path.substr(0, 2);
        path.remove_prefix(2);
        // "D:src" is relative to the working directory only when that is on drive D.
        if (sameDrive && (path.empty() || !IsSlash(path[0]))) {
            // From "C:\w", "c:src" gives "c:\w\src", while "D:src" gives "D:\src" and "c:\src"
            // stays as it is.
            split(cwdRest);
        }
    } else if (path.empty() || !IsSlash(path[0])) {
        split(cwdRest);
    }
    split(path);
    std::string result(drive);
    for (const std::string_view part : parts) {
        result += '\\';
        result += part;
    }
    // A bare "C:" would mean the current folder of that drive; the backslash makes it the root.
    return parts.empty() ? result + '\\' : result;
}

std::string EntryCollector::JoinPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    // A drive root such as "C:\" already ends in a slash and must not get a second one.
    if (path.empty() || !IsSlash(path.back())) {
        path += '\\';
    }
    path += name;
    return path;
}

const char* EntryCollector::WhyPathCannotStand(std::string_view path) {
    // Only line breaks rule a path out here; the wording comes from WhyNameCannotStand, asked
    // about a newline. Null means that the path can stand.
    return path.find_first_of("\r\n") != std::string_view::npos ? WhyNameCannotStand("\n")
                                                                : nullptr;
}

// Windows has no links of the same kind to guard against here: folders are read by path,
// and no descriptor is held.
EntryCollector::Descriptor::~Descriptor() = default;

std::string EntryCollector::OpenPath(const std::string& operand,
                                     const std::string& absolute) const {
    (void)operand;
    return absolute;
}

bool EntryCollector::OpenRoot(const std::string& open, Listing& listing) const {
    (void)open;
    listing.opened = true;
    return true;
}

bool EntryCollector::OpenChild(const Folder& parent, const std::string& name,
                               Listing& listing) const {
    listing.folder.native = JoinPath(parent.native, name);
    listing.folder.entryDir = parent.entryDir + name + "\\";
    listing.folder.depth = parent.depth + 1;
    listing.opened = true;
    return true;
}

bool EntryCollector::Reopen(Folder& folder) {
    (void)folder;
    // There is nothing to get back, as ReadEntries goes by folder.native each time.
    return true;
}

void EntryCollector::ReadEntries(const Folder& folder,
                                 const std::function<bool(const char* name)>& wanted,
                                 const std::function<void(const FolderEntry& entry)>& take,
                                 bool& ok) {
    ok = ReadFolder(folder.native, wanted, take);
}

bool EntryCollector::LeadsNowhere(const Folder& folder, const std::string& name) {
    struct stat st {};
    // Any failure of stat counts, not only a missing target.
    return ::stat(JoinPath(folder.native, name).c_str(), &st) != 0;
}
