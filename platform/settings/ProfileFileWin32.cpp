// SPDX-License-Identifier: MIT
// Where the settings file lives on Windows: "kelmora.INI" in the Windows directory, as the
// framework keeps it. Current Windows lets no standard user write there, and settings that
// cannot be written would be lost at every exit without a word; so where the Windows
// directory takes no file, the settings file is "%APPDATA%\Kelmora\kelmora.INI" instead,
// which is also read first whenever it is there. The first time, a settings file in the
// Windows directory is copied there, so that nothing it held is lost.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/WindowsApi.h"
#include "platform/settings/ProfileFile.h"

namespace {

bool IsSlash(char c) {
    return c == '\\' || c == '/';
}

std::string Joined(std::string folder, std::string_view name) {
    while (folder.size() > 3 && IsSlash(folder.back())) {
        folder.pop_back();
    }
    if (!IsSlash(folder.back())) {
        folder += '\\';
    }
    folder += name;
    return folder;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The folder takes a new file: one is made there and removed at once.
bool TakesFiles(const std::string& folder) {
    if (!IsFolder(folder)) {
        return false;
    }
    const std::string probe = Joined(folder, ".kelmora-probe.tmp");
    const HANDLE file =
        ::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(file);
    return true;
}

}  // namespace

std::string CProfileFile::SettingsFilePath(std::string_view programName,
                                           const EnvironmentLookup& getEnv) {
    const std::string_view stem = ProgramStem(programName);
    const char* windows = getEnv ? getEnv("windir") : nullptr;
    if (stem.empty() || windows == nullptr || windows[0] == '\0') {
        return {};
    }
    const std::string name = std::string(stem) + ".INI";
    const std::string inWindows = Joined(windows, name);
    const char* appData = getEnv("APPDATA");
    if (appData == nullptr || appData[0] == '\0') {
        return inWindows;
    }
    const std::string own = Joined(Joined(appData, "Kelmora"), name);
    if (IsFile(own) || TakesFiles(windows)) {
        return IsFile(own) ? own : inWindows;
    }
    // The Windows directory takes no file: the user's own folder from now on, starting
    // from what the Windows directory's file holds.
    if (IsFile(inWindows) && MakeFolderFor(own)) {
        ::CopyFileA(inWindows.c_str(), own.c_str(), TRUE);
    }
    return own;
}

std::string CProfileFile::SettingsFilePath(std::string_view programName) {
    return SettingsFilePath(programName, [](const char* name) -> const char* {
        static std::string windows;
        if (std::string_view(name) == "APPDATA") {
            return std::getenv("APPDATA");
        }
        if (std::string_view(name) != "windir") {
            return nullptr;
        }
        char buffer[MAX_PATH + 1];
        const UINT length = ::GetWindowsDirectoryA(buffer, sizeof buffer);
        if (length == 0 || length > MAX_PATH) {
            return nullptr;
        }
        windows.assign(buffer, length);
        return windows.c_str();
    });
}

bool CProfileFile::MakeFolderFor(const std::string& path) {
    std::string::size_type slash = path.find_last_of("\\/");
    if (slash == std::string::npos || slash < 3) {
        return true;  // a drive's root, or the working directory
    }
    const std::string folder = path.substr(0, slash);
    if (IsFolder(folder)) {
        return true;
    }
    for (std::string::size_type pos = 3; pos <= folder.size(); ++pos) {
        if (pos == folder.size() || IsSlash(folder[pos])) {
            const std::string part = folder.substr(0, pos);
            if (!IsFolder(part) && ::CreateDirectoryA(part.c_str(), nullptr) == 0 &&
                ::GetLastError() != ERROR_ALREADY_EXISTS) {
                errno = ::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
                return false;
            }
        }
    }
    if (!IsFolder(folder)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}
