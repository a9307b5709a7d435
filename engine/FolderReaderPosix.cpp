// SPDX-License-Identifier: MIT
// The folder's entries through readdir; a link or an entry of unknown type is looked up
// with fstatat in the open folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "FolderReader.h"

namespace {

FolderEntry::Kind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) {
        return FolderEntry::Kind::regular;
    }
    return S_ISDIR(mode) ? FolderEntry::Kind::directory : FolderEntry::Kind::other;
}

// What the entry leads to; other when it is gone or dangling.
FolderEntry::Kind Followed(int folder, const char* name) {
    struct stat info {};
    if (::fstatat(folder, name, &info, 0) != 0) {
        return FolderEntry::Kind::other;
    }
    return KindOfMode(info.st_mode);
}

}  // namespace

namespace {

// What the entry `name` of the open folder `fd` is, from its d_type when that tells; false
// when it is gone since it was read.
bool Classify(int fd, const char* name, unsigned char type, FolderEntry& found) {
    found = FolderEntry{name, FolderEntry::Kind::other, false};
    switch (type) {
        case DT_REG:
            found.kind = FolderEntry::Kind::regular;
            break;
        case DT_DIR:
            found.kind = FolderEntry::Kind::directory;
            break;
        case DT_LNK:
            found.link = true;
            found.kind = Followed(fd, name);
            break;
        case DT_UNKNOWN: {
            struct stat info {};
            if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                return false;
            }
            found.link = S_ISLNK(info.st_mode);
            found.kind = found.link ? Followed(fd, name) : KindOfMode(info.st_mode);
            break;
        }
        default:
            break;
    }
    return true;
}

bool Skipped(const char* name, const std::function<bool(const char* name)>& wanted) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || !wanted(name);
}

bool ReadStream(DIR* opened, const std::function<bool(const char* name)>& wanted,
                const std::function<void(const FolderEntry& entry)>& take) {
    std::unique_ptr<DIR, int (*)(DIR*)> stream(opened, ::closedir);
    if (!stream) {
        return false;
    }
    const int fd = ::dirfd(stream.get());
    while (const dirent* entry = ::readdir(stream.get())) {
        FolderEntry found{};
        if (!Skipped(entry->d_name, wanted) && Classify(fd, entry->d_name, entry->d_type, found)) {
            take(found);
        }
    }
    return true;
}

}  // namespace

bool ReadFolder(const std::string& folder, const std::function<bool(const char* name)>& wanted,
                const std::function<void(const FolderEntry& entry)>& take) {
    return ReadStream(::opendir(folder.c_str()), wanted, take);
}

bool ReadOpenFolder(int folderFd, const std::function<bool(const char* name)>& wanted,
                    const std::function<void(const FolderEntry& entry)>& take) {
#ifdef __linux__
    // The entries straight from the descriptor, a buffer at a time: no copy of it to open
    // a stream on, and nothing to rewind.
    alignas(8) char buffer[32 * 1024];
    for (;;) {
        const ssize_t got = ::getdents64(folderFd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            FolderEntry found{};
            if (!Skipped(entry->d_name, wanted) &&
                Classify(folderFd, entry->d_name, entry->d_type, found)) {
                take(found);
            }
        }
    }
#else
    // The stream owns a copy of the descriptor; both share one position, which starts at
    // the beginning for a folder opened for this.
    const int copy = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        return false;
    }
    DIR* stream = ::fdopendir(copy);
    if (stream == nullptr) {
        const int error = errno;
        ::close(copy);
        errno = error;
        return false;
    }
    ::rewinddir(stream);
    return ReadStream(stream, wanted, take);
#endif
}
