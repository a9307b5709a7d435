// SPDX-License-Identifier: MIT
// The folder's entries through FindFirstFileEx, which gives each entry's attributes with
// its name, so nothing is looked up one by one.
#include <cerrno>
#include <cstring>

#include "FolderReader.h"
#include "engine/WindowsApi.h"

bool ReadFolder(const std::string& folder, const std::function<bool(const char* name)>& wanted,
                const std::function<void(const FolderEntry& entry)>& take) {
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') {
        pattern += '\\';
    }
    pattern += '*';
    WIN32_FIND_DATAA data{};
    const HANDLE find =
        ::FindFirstFileExA(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                           FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        // An empty folder still holds "." and ".."; only a drive root can hold nothing.
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            return true;
        }
        errno = error == ERROR_ACCESS_DENIED    ? EACCES
                : error == ERROR_DIRECTORY      ? ENOTDIR
                : error == ERROR_PATH_NOT_FOUND ? ENOENT
                                                : EIO;
        return false;
    }
    do {
        const char* name = data.cFileName;
        const DWORD attributes = data.dwFileAttributes;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 ||
            (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0 || !wanted(name)) {
            continue;
        }
        FolderEntry found{name, FolderEntry::Kind::regular, false};
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            found.kind = FolderEntry::Kind::directory;
        } else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
            found.kind = FolderEntry::Kind::other;
        }
        found.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        take(found);
    } while (::FindNextFileA(find, &data) != 0);
    ::FindClose(find);
    return true;
}
