// SPDX-License-Identifier: MIT
// The folder's entries through FindFirstFileExW, which gives each entry's attributes with
// its name, so nothing is looked up one by one. The program's names are 8-bit in the ANSI
// code page: a name the code page cannot write is given by its short name, which opens the
// same file; where the volume keeps no short name that the code page can write, the entry is
// handed on marked unwritable, so that a walk can say it left it out.
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "FolderReader.h"
#include "engine/EntryNaming.h"
#include "engine/WindowsApi.h"

namespace {

std::wstring Widen(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int n =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) {
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                              n);
    }
    return wide;
}

// `name` in the ANSI code page; none when the code page has no character for one of its.
std::optional<std::string> Narrow(const std::wstring& name) {
    const bool utf8 = ::GetACP() == CP_UTF8;  // writes every name; takes no flags
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    const int n = ::WideCharToMultiByte(CP_ACP, flags, name.c_str(), -1, nullptr, 0, nullptr,
                                        utf8 ? nullptr : &lossy);
    if (n <= 1 || lossy) {
        return std::nullopt;
    }
    std::string narrow(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, flags, name.c_str(), -1, narrow.data(), n, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(n - 1));
    return narrow;
}

// `name` as the code page shows it, '?' standing for what it cannot write: fit for a message.
std::string Shown(const std::wstring& name) {
    const int n = ::WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) {
        return "?";
    }
    std::string shown(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, shown.data(), n, nullptr, nullptr);
    shown.resize(static_cast<std::size_t>(n - 1));
    return shown;
}

// The last name of the entry's short path; none where the volume keeps no short names.
std::optional<std::wstring> ShortName(const std::wstring& folder, const wchar_t* name) {
    const std::wstring path = folder + name;
    const DWORD n = ::GetShortPathNameW(path.c_str(), nullptr, 0);
    if (n == 0) {
        return std::nullopt;
    }
    std::wstring shortPath(n, L'\0');
    const DWORD written = ::GetShortPathNameW(path.c_str(), shortPath.data(), n);
    if (written == 0 || written >= n) {
        return std::nullopt;
    }
    shortPath.resize(written);
    const std::size_t cut = shortPath.find_last_of(L"\\/");
    return cut == std::wstring::npos ? shortPath : shortPath.substr(cut + 1);
}

// The entry's name as the program writes it: its own, or else its short name; else its name
// as shown, and false.
bool EntryName(const std::wstring& folder, const wchar_t* name, std::string& narrow) {
    const std::wstring own(name);
    std::optional<std::string> chosen = Narrow(own);
    if (!chosen) {
        chosen = EntryNaming::Choose(own, ShortName(folder, name), Narrow);
    }
    narrow = chosen ? std::move(*chosen) : Shown(own);
    return chosen.has_value();
}

}  // namespace

bool ReadFolder(const std::string& folder, const std::function<bool(const char* name)>& wanted,
                const std::function<void(const FolderEntry& entry)>& take) {
    std::wstring wideFolder = Widen(folder);
    if (!wideFolder.empty() && wideFolder.back() != L'\\' && wideFolder.back() != L'/') {
        wideFolder += L'\\';
    }
    const std::wstring pattern = wideFolder + L'*';
    WIN32_FIND_DATAW data{};
    const HANDLE find =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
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
    std::string name;
    do {
        const DWORD attributes = data.dwFileAttributes;
        if (std::wcscmp(data.cFileName, L".") == 0 || std::wcscmp(data.cFileName, L"..") == 0 ||
            (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) {
            continue;
        }
        const bool writable = EntryName(wideFolder, data.cFileName, name);
        if (!wanted(name.c_str())) {
            continue;
        }
        FolderEntry found{name.c_str(), FolderEntry::Kind::regular, false};
        found.unwritable = !writable;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            found.kind = FolderEntry::Kind::directory;
        } else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
            found.kind = FolderEntry::Kind::other;
        }
        found.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        take(found);
    } while (::FindNextFileW(find, &data) != 0);
    ::FindClose(find);
    return true;
}
