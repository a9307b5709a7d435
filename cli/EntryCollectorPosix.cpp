// SPDX-License-Identifier: MIT
// Paths on POSIX: "/" separates, and an absolute path starts with it.
#include "EntryCollector.h"

#include <vector>

#include "platform/text/PathName.h"

std::string EntryCollector::MakeAbsolute(std::string_view path, std::string_view cwd) {
    std::vector<std::string_view> parts;
    const auto split = [&parts](std::string_view text) {
        while (!text.empty()) {
            const auto slash = text.find('/');
            const std::string_view part = text.substr(0, slash);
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
    std::string path = folder == "/" ? std::string() : folder;
    path += '/';
    path += name;
    return path;
}

const char* EntryCollector::WhyPathCannotStand(std::string_view path) {
    return WhyNameCannotStand(path);
}
