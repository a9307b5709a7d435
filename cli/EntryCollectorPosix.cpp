// SPDX-License-Identifier: MIT
// Paths on POSIX: "/" separates, and an absolute path starts with it. Folders are opened
// by descriptor, each in the one above it.
#include "EntryCollector.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/PosixPath.h"
#include "platform/text/PathName.h"

// Turns operands into absolute paths by text alone and opens folders for a walk by descriptor.
// OpenPath gives a path the system can open, OpenRoot opens a folder by path, and OpenChild opens
// a folder relative to its parent's descriptor. Both leave a shared Descriptor and a WalkFolder
// record (path, device, inode) in the Listing. Reopen uses that record to get back a folder that
// no longer holds its descriptor, so it has to succeed before ReadEntries, LeadsNowhere or
// OpenChild work on such a folder.
std::string EntryCollector::MakeAbsolute(std::string_view path, std::string_view cwd) {
    std::vector<std::string_view> parts;
    const auto split = [&parts](std::string_view text) {
        while (!text.empty()) {
            const auto slash = text.find('/');
            const std::string_view part = text.substr(0, slash);
            // The parts of cwd and path share one list, so ".." can climb out of cwd: "../x" from
            // "/home/u" gives "/home/x". At the root it drops nothing: "/a/../../b" gives "/b".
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

std::string EntryCollector::JoinPath(const std::string& folder, std::string_view name) {
    // The root already is the separator; emptying it gives "/src" instead of "//src".
    std::string path = folder == "/" ? std::string() : folder;
    path += '/';
    path += name;
    return path;
}

const char* EntryCollector::WhyPathCannotStand(std::string_view path) {
    return WhyNameCannotStand(path);
}

// Held by shared_ptr, so the close comes once, when the last Folder sharing the descriptor goes.
// It is built only from a descriptor that open or openat returned as valid.
EntryCollector::Descriptor::~Descriptor() {
    ::close(m_fd);
}

std::string EntryCollector::OpenPath(const std::string& operand,
                                     const std::string& absolute) const {
    (void)absolute;
    // With m_cwdIsOwn set, the operand stays relative and the system resolves it; otherwise m_cwd
    // is put in front: "a/../b" under "/w" becomes "/w/a/../b".
    if (m_cwdIsOwn || (!operand.empty() && operand[0] == '/')) {
        return WithoutTrailingSlashes(operand);
    }
    // Joined as text, so that the system resolves ".." after a link as it does from there.
    return WithoutTrailingSlashes(JoinPath(m_cwd, operand));
}

namespace {

// O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the descriptor
// from programs started by exec.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string CannotRead(int error) {
    return std::string("cannot read folder: ") + std::strerror(error);
}

}  // namespace

// The caller must have set listing.folder.native, which is used here only to report a failure.
// Links are followed, unlike in OpenChild.
bool EntryCollector::OpenRoot(const std::string& open, Listing& listing) const {
    Folder& folder = listing.folder;
    const int fd = ::open(open.c_str(), kFolderFlags);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        listing.leftOut.push_back({folder.native, CannotRead(error)});
        return false;
    }
    folder.fd = std::make_shared<Descriptor>(fd);
    folder.record = std::make_shared<WalkFolder>(WalkFolder{
        open, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
    listing.opened = true;
    return true;
}

bool EntryCollector::OpenChild(const Folder& parent, const std::string& name,
                               Listing& listing) const {
    Folder& folder = listing.folder;
    folder.native = JoinPath(parent.native, name);
    // Entry names use a backslash on every platform: "src\" and "lib" give "src\lib\".
    folder.entryDir = parent.entryDir + name + "\\";
    folder.depth = parent.depth + 1;
    std::string path = JoinPath(parent.record->path, name);
    // Its files are opened again by this path, which the system must be able to take.
    if (path.size() >= PATH_MAX) {
        // PATH_MAX counts the ending NUL, so a path of exactly that length is already too long.
        listing.leftOut.push_back({folder.native, CannotRead(ENAMETOOLONG)});
        return false;
    }
    // Not through a link: a folder that became one since it was listed is not followed,
    // as a link to a folder is not.
    const int fd = ::openat(Handle(parent), name.c_str(), kFolderFlags | O_NOFOLLOW);
    if (fd < 0) {
        // These two errors mean that the name is now a link or no folder at all, so it is passed
        // over without an entry in leftOut.
        if (errno != ELOOP && errno != ENOTDIR) {
            listing.leftOut.push_back({folder.native, CannotRead(errno)});
        }
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        listing.leftOut.push_back({folder.native, CannotRead(error)});
        return false;
    }
    folder.fd = std::make_shared<Descriptor>(fd);
    folder.record = std::make_shared<WalkFolder>(WalkFolder{std::move(path),
                                                            static_cast<std::uint64_t>(st.st_dev),
                                                            static_cast<std::uint64_t>(st.st_ino)});
    listing.opened = true;
    return true;
}

bool EntryCollector::Reopen(Folder& folder) {
    if (folder.fd) {
        return true;
    }
    // The path may lead to a different folder by now, so the descriptor is kept only if device and
    // inode match the record.
    const int fd = ::open(folder.record->path.c_str(), kFolderFlags);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 &&
        static_cast<std::uint64_t>(st.st_dev) == folder.record->device &&
        static_cast<std::uint64_t>(st.st_ino) == folder.record->inode) {
        folder.fd = std::make_shared<Descriptor>(fd);
        return true;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    m_leftOut.push_back({folder.native, "cannot read folder: it was moved while it was walked"});
    return false;
}

void EntryCollector::ReadEntries(const Folder& folder,
                                 const std::function<bool(const char* name)>& wanted,
                                 const std::function<void(const FolderEntry& entry)>& take,
                                 bool& ok) {
    ok = ReadOpenFolder(Handle(folder), wanted, take);
}

bool EntryCollector::LeadsNowhere(const Folder& folder, const std::string& name) {
    struct stat st {};
    // Flag 0 follows links, so a link whose target is gone gives true. So does any other failure
    // of the call.
    return ::fstatat(Handle(folder), name.c_str(), &st, 0) != 0;
}
