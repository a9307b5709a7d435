// SPDX-License-Identifier: MIT
// Takes every permission from a folder so that it cannot be listed, and says whether that
// worked: for root (or with CAP_DAC_OVERRIDE) the folder still reads, so a test calls it in
// an UnprivilegedChild, on a folder given to that child's user.
#pragma once

#include <filesystem>
#include <system_error>

inline bool MakeUnreadable(const std::filesystem::path& folder) {
    std::filesystem::permissions(folder, std::filesystem::perms::none);
    std::error_code ec;
    std::filesystem::directory_iterator listing(folder, ec);
    return static_cast<bool>(ec);
}
