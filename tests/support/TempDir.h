// SPDX-License-Identifier: MIT
// A temporary folder for one test, removed with everything in it at the end, with helpers
// to make the kinds of entries a listing meets: files, folders, links and FIFOs.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

class TempDir {
  public:
    TempDir() {
#ifdef _WIN32
        // No mkdtemp: a new folder of a random name, made exclusively by create_directory.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const auto path =
                std::filesystem::temp_directory_path() / ("kelmora-" + std::to_string(random()));
            if (std::filesystem::create_directory(path)) {
                m_path = path;
            }
        }
        if (m_path.empty()) {
            std::abort();
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "kelmora-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_path = pattern;
#endif
    }
    ~TempDir() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 m_path, std::filesystem::directory_options::skip_permission_denied, ec)) {
            if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
            }
        }
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const {
        return m_path;
    }
    // The path of `name` in the folder, and the names the folder holds.
    std::string File(const std::string& name) const {
        return (m_path / name).string();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Writes `bytes` to the file `name` (folders on the way are made) and returns its path.
    std::filesystem::path Write(const std::string& name, std::string_view bytes = "") const {
        const std::filesystem::path file = m_path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::filesystem::path MakeDir(const std::string& name) const {
        std::filesystem::create_directories(m_path / name);
        return m_path / name;
    }
    // Makes a FIFO; false where the system has none (Windows).
    bool MakeFifo(const std::string& name) const {
#ifdef _WIN32
        static_cast<void>(name);
        return false;
#else
        if (::mkfifo((m_path / name).c_str(), 0600) != 0) {
            std::abort();
        }
        return true;
#endif
    }
    // Makes a symbolic link; false where the system would not make one.
    bool MakeLink(const std::string& name, const std::string& target) const {
        std::error_code ec;
        std::filesystem::create_symlink(target, m_path / name, ec);
        return !ec;
    }

  private:
    std::filesystem::path m_path;
};

// The bytes of `file`, and `bytes` written as the whole of `file`.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The files in `folder`, hidden ones too, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
