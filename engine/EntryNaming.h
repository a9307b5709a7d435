// SPDX-License-Identifier: MIT
// EntryNaming: which name a folder's entry goes by where the program's 8-bit names cannot
// write every name (Windows, in the ANSI code page): its own, else its short name, else none,
// and the entry is left out and said so. Turning names into the code page is the caller's.
#pragma once

#include <functional>
#include <optional>
#include <string>

class EntryNaming {
  public:
    // The 8-bit form of a name, or none when the code page cannot write it.
    using Narrow = std::function<std::optional<std::string>(const std::wstring& name)>;

    // `shortName` is none where the volume keeps none (8.3 names turned off); a short name
    // that is the entry's own name gives nothing new.
    static std::optional<std::string> Choose(const std::wstring& own,
                                             const std::optional<std::wstring>& shortName,
                                             const Narrow& narrow) {
        if (std::optional<std::string> name = narrow(own)) {
            return name;
        }
        if (!shortName || shortName->empty() || *shortName == own) {
            return std::nullopt;
        }
        return narrow(*shortName);
    }
};
