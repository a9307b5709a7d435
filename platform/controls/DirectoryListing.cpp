// SPDX-License-Identifier: MIT
#include "DirectoryListing.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/DriveMap.h"
#include "engine/FolderReader.h"
#include "platform/controls/ControlBackends.h"
#include "platform/text/NoCase.h"
#include "platform/text/PathName.h"
#include "platform/text/Wildcard.h"

namespace {

struct Folder {
    std::string linuxPath;
    bool driveRoot = false;
};

// The Linux folder that the directory part of a pattern names.
std::optional<Folder> ResolveFolder(std::string_view directory) {
    if (directory.empty()) {
        char cwd[PATH_MAX];
        // "/", or a Windows drive's root ("C:\\").
        const bool atRoot = ::getcwd(cwd, sizeof cwd) != nullptr &&
                            (std::strcmp(cwd, "/") == 0 || (IsDriveForm(cwd) && cwd[3] == '\0'));
        return Folder{".", atRoot};
    }
    std::optional<std::string> path = DriveMap::Process().ToLinuxPath(directory);
    if (!path) {
        return std::nullopt;
    }
    return Folder{std::move(*path), directory.size() == 3};
}

// On Linux a leading dot hides a name; on Windows the folder reader leaves out what the
// system marks hidden, and a name such as ".editorconfig" is a plain file.
bool HiddenByName(const char* name) {
#ifdef _WIN32
    (void)name;
    return false;
#else
    return name[0] == '.';
#endif
}

// The entries found so far, their texts end to end in one buffer, with a case-folded copy
// beside it for sorting.
class EntryBuffer {
  public:
    void Add(std::string_view text) { Add("", text, ""); }
    void Add(std::string_view before, std::string_view text, std::string_view after) {
        const auto offset = static_cast<std::uint32_t>(m_texts.size());
        m_texts.append(before).append(text).append(after);
        m_spans.push_back({offset, static_cast<std::uint32_t>(m_texts.size() - offset)});
    }

    // In EntryLess order: the case-folded texts compared bytewise (a folder's "[name]" without
    // its closing bracket), the texts themselves on a tie. Folding the buffer once keeps the
    // comparisons to memcmp over contiguous memory.
    std::vector<std::string> Sorted() {
        std::string folded = m_texts;
        for (char& c : folded) {
            c = FoldChar(c);
        }
        const auto view = [](const std::string& buffer, const Span& span) {
            return std::string_view(buffer).substr(span.offset, span.length);
        };
        std::sort(m_spans.begin(), m_spans.end(), [&](const Span& a, const Span& b) {
            const int c = EntrySortKey(view(folded, a)).compare(EntrySortKey(view(folded, b)));
            return c != 0 ? c < 0 : view(m_texts, a) < view(m_texts, b);
        });
        std::vector<std::string> entries;
        entries.reserve(m_spans.size());
        for (const Span& span : m_spans) {
            entries.emplace_back(view(m_texts, span));
        }
        return entries;
    }

  private:
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::string m_texts;
    std::vector<Span> m_spans;
};

}  // namespace

std::vector<std::string> ListDirectory(unsigned attributes, std::string_view pattern) {
    EntryBuffer entries;
    const bool drives = (attributes & DDL_DRIVES) != 0;
    const bool directories = (attributes & DDL_DIRECTORY) != 0;
    const bool files = (attributes & DDL_EXCLUSIVE) == 0;
    // In a listing with bracketed entries, a file named "[x]" would pass for one of them.
    const bool bracketedFilesOut = drives || directories;

    if (drives) {
        for (char letter : DriveMap::Process().Letters()) {
            entries.Add("[-", std::string_view(&letter, 1), "-]");
        }
    }

    const std::size_t cut = pattern.rfind('\\');
    const std::string_view directory =
        cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1);
    const std::string_view wildcard =
        cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    const std::optional<Folder> folder = ResolveFolder(directory);
    if (folder && (files || directories)) {
        const auto wanted = [&](const char* name) {
            return !HiddenByName(name) && WhyNameCannotStand(name) == nullptr &&
                   MatchesPattern(wildcard, name);
        };
        const auto take = [&](const FolderEntry& entry) {
            if (entry.unwritable) {
                return;  // what cannot be opened is not offered
            }
            if (entry.kind == FolderEntry::Kind::regular && files &&
                !(bracketedFilesOut && entry.name[0] == '[')) {
                entries.Add(entry.name);
            } else if (entry.kind == FolderEntry::Kind::directory && directories) {
                entries.Add("[", entry.name, "]");
            }
        };
        if (ReadFolder(folder->linuxPath, wanted, take)) {
            if (directories && !folder->driveRoot && MatchesPattern(wildcard, "..")) {
                entries.Add("[..]");
            }
        }
    }
    return entries.Sorted();
}

namespace {

// Adds the listing's entries to a list or combo box backend; the index of the last one.
template <class Backend>
int AddListing(Backend& backend, unsigned attributes, const char* pattern) {
    int last = kError;
    for (const std::string& entry : ListDirectory(attributes, pattern)) {
        last = backend.AddString(entry);
    }
    return last;
}

}  // namespace

int ListBoxBackend::Dir(unsigned attributes, const char* pattern) {
    return AddListing(*this, attributes, pattern);
}

int ComboBoxBackend::Dir(unsigned attributes, const char* pattern) {
    return AddListing(*this, attributes, pattern);
}
