// SPDX-License-Identifier: MIT
// Where the settings file lives on POSIX, and the making of its folder.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/PosixPath.h"
#include "platform/settings/ProfileFile.h"

namespace {

// Makes `folder` and the folders on the way to it, for the user alone as the base
// directory rules ask. False when it is not there afterwards.
bool MakeFolders(const std::string& folder) {
    struct stat st {};
    // An empty folder counts as present, and an existing path succeeds only if it is a folder.
    if (folder.empty() || ::stat(folder.c_str(), &st) == 0) {
        return folder.empty() || S_ISDIR(st.st_mode);
    }
    // Starting at 1 skips the root slash. For "/home/ann/.config" it tries "/home", "/home/ann"
    // and then the whole path; parts already there give EEXIST and are passed over.
    for (std::string::size_type pos = 1; pos <= folder.size(); ++pos) {
        if (pos == folder.size() || folder[pos] == '/') {
            const std::string part = folder.substr(0, pos);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    // A plain file of that name gives EEXIST as well, so the result is checked once more.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string CProfileFile::SettingsFilePath(std::string_view programName,
                                           const EnvironmentLookup& getEnv) {
    const std::string_view stem = ProgramStem(programName);
    if (stem.empty()) {
        return {};
    }
    std::string folder;
    const char* configHome = getEnv ? getEnv("XDG_CONFIG_HOME") : nullptr;
    // A relative value is passed over, as it would make the place depend on the working directory.
    if (configHome != nullptr && configHome[0] == '/') {
        folder = WithoutTrailingSlashes(configHome);
    } else {
        const char* home = getEnv ? getEnv("HOME") : nullptr;
        if (home == nullptr || home[0] == '\0') {
            return {};
        }
        folder = WithoutTrailingSlashes(home);
        if (folder != "/") {
            folder += '/';
        }
        folder += ".config";
    }
    // The root already ends in a slash; adding one would give "//".
    if (folder != "/") {
        folder += '/';
    }
    folder += stem;
    folder += ".INI";
    return folder;
}

std::string CProfileFile::SettingsFilePath(std::string_view programName) {
    return SettingsFilePath(programName, [](const char* name) -> const char* {
        const char* value = ::getenv(name);
        if ((value == nullptr || value[0] == '\0') && std::string_view(name) == "HOME") {
            // Static, because the returned pointer must outlive this call while `buffer`, which
            // holds the entry's strings, does not. The next such lookup overwrites it.
            static std::string passwordHome;
            struct passwd entry {};
            struct passwd* found = nullptr;
            char buffer[4096];
            if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 &&
                found != nullptr && found->pw_dir != nullptr) {
                passwordHome = found->pw_dir;
                return passwordHome.c_str();
            }
        }
        // May still be null or empty here, which makes the caller return an empty path for HOME.
        return value;
    });
}

bool CProfileFile::MakeFolderFor(const std::string& path) {
    return MakeFolders(FolderOf(path));
}
