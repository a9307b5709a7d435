// Takes every permission from a folder so that it cannot be listed, and says whether that
// worked: for root (or with CAP_DAC_OVERRIDE) the folder still reads, and the test skips.
#pragma once

#include <dirent.h>

#include <filesystem>

inline bool MakeUnreadable(const std::filesystem::path& folder) {
    std::filesystem::permissions(folder, std::filesystem::perms::none);
    if (DIR* stream = ::opendir(folder.c_str())) {
        ::closedir(stream);
        return false;
    }
    return true;
}
