// SPDX-License-Identifier: MIT
// Process-wide state that form tests change and must put back: the drive map of the
// process and the working directory. Each guard restores what it found when it ends.
#pragma once

#include <unistd.h>

#include <filesystem>

#include "engine/DriveMap.h"

class ScopedDriveMap {
  public:
    // On Windows every drive of the system stands for itself; a test sees only the drives
    // it maps, as on Linux.
    ScopedDriveMap() : m_saved(DriveMap::Process()) {
#ifdef _WIN32
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            DriveMap::Process().Map(letter, "");
        }
#endif
    }
    ~ScopedDriveMap() {
        DriveMap::Process() = m_saved;
    }
    ScopedDriveMap(const ScopedDriveMap&) = delete;
    ScopedDriveMap& operator=(const ScopedDriveMap&) = delete;

  private:
    DriveMap m_saved;
};

class ScopedWorkingDirectory {
  public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& folder)
        : m_saved(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingDirectory() {
        std::error_code ec;
        std::filesystem::current_path(m_saved, ec);
    }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

  private:
    std::filesystem::path m_saved;
};
