// SPDX-License-Identifier: MIT
#include "platform/settings/RecentFileList.h"

#include <utility>

#include "platform/commands/CommandIds.h"
#include "platform/settings/ProfileFile.h"
#include "platform/text/NoCase.h"

namespace {

constexpr std::string_view kSettingsSection = "Settings";
constexpr std::string_view kPreviewPagesKey = "PreviewPages";

// Numbers start at 1 while list indexes start at 0, so callers pass index + 1: entry 0 is stored
// as File1.
std::string EntryKey(int number) {
    return "File" + std::to_string(number);
}

// A file name as the menu shows it: whole up to the longest shown, else its beginning,
// "..." and its end.
std::string ShownName(std::string_view name) {
    constexpr std::size_t kLongest = CRecentFileList::kMaxNameLength;
    if (name.size() <= kLongest) {
        return std::string(name);
    }
    // With kLongest at 64, 61 characters remain beside the dots: kEnd is 30 and kBegin 31, and 31
    // + 3 + 30 gives exactly 64. The odd character goes to the beginning.
    constexpr std::size_t kEnd = (kLongest - 3) / 2;
    constexpr std::size_t kBegin = kLongest - 3 - kEnd;
    std::string shown(name.substr(0, kBegin));
    shown += "...";
    shown += name.substr(name.size() - kEnd);
    return shown;
}

}  // namespace

// A size below 1 becomes 1, so a list that Add finds full has at least one entry to pop.
CRecentFileList::CRecentFileList(int size) : m_size(size < 1 ? 1 : size) {}

const std::string& CRecentFileList::operator[](int index) const {
    // Static, because the function returns a reference that must outlive the call when the index
    // is out of range.
    static const std::string kNone;
    return index >= 0 && index < GetCount() ? m_names[static_cast<std::size_t>(index)] : kNone;
}

void CRecentFileList::Add(std::string_view path) {
    if (path.empty()) {
        return;
    }
    const int found = Find(path);
    if (found >= 0) {
        m_names.erase(m_names.begin() + found);
    } else if (GetCount() >= m_size) {
        // Only a path new to the list pushes out the oldest entry; a repeated one has just freed
        // its own place. Either way the insertion below leaves at most m_size entries.
        m_names.pop_back();
    }
    m_names.insert(m_names.begin(), std::string(path));
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < GetCount()) {
        m_names.erase(m_names.begin() + index);
    }
}

int CRecentFileList::Find(std::string_view path) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (EqualNoCase(m_names[static_cast<std::size_t>(i)], path)) {
            return i;
        }
    }
    return -1;
}

void CRecentFileList::ReadList(const CProfileFile& profile) {
    m_names.clear();
    for (int number = 1; number <= m_size; ++number) {
        std::string name = profile.GetProfileString(kSection, EntryKey(number));
        // Of entries that differ only in case, the lowest-numbered one stays. A skipped value
        // leaves no hole: with File1 empty, File2 becomes entry 0.
        if (!name.empty() && name.size() <= kMaxPathLength && Find(name) < 0) {
            m_names.push_back(std::move(name));
        }
    }
}

void CRecentFileList::WriteList(CProfileFile& profile) const {
    std::vector<std::pair<std::string, std::string>> wanted;
    for (int i = 0; i < GetCount(); ++i) {
        wanted.emplace_back(EntryKey(i + 1), m_names[static_cast<std::size_t>(i)]);
    }
    const std::vector<std::pair<std::string, std::string>> present = profile.GetSection(kSection);
    // An empty list matches only when the section is absent; a section present without keys still
    // has to be deleted.
    bool same =
        present.size() == wanted.size() && (!wanted.empty() || !profile.HasSection(kSection));
    for (std::size_t i = 0; same && i < wanted.size(); ++i) {
        // Keys compare without regard to case but values exactly, so a path whose spelling alone
        // changed is written again.
        same =
            EqualNoCase(present[i].first, wanted[i].first) && present[i].second == wanted[i].second;
    }
    if (same) {
        return;
    }
    // Deleting first clears keys that the new list no longer reaches, such as File4 after a list
    // of four shrinks to three.
    profile.DeleteSection(kSection);
    for (const auto& [key, name] : wanted) {
        // A name the file cannot hold (one with a line end in it) is left out.
        profile.WriteProfileString(kSection, key, name);
    }
}

std::string CRecentFileList::GetDisplayName(int index, std::size_t maxLength) const {
    return AbbreviatePath((*this)[index], maxLength);
}

std::string CRecentFileList::GetMenuText(int index) const {
    std::string text(1, '&');
    text += std::to_string(index + 1);
    text += ' ';
    // Doubling happens after the path is shortened, so the display limit counts the characters of
    // the path and the finished text may be longer.
    for (const char c : GetDisplayName(index)) {
        if (c == '&') {
            text += "&&";
        } else {
            text += c == '\t' ? ' ' : c;
        }
    }
    return text;
}

std::vector<CRecentFileList::MenuEntry> CRecentFileList::GetMenuEntries() const {
    std::vector<MenuEntry> entries;
    if (IsEmpty()) {
        // The placeholder borrows the first entry's command, but IndexOfCommand still answers -1
        // for it because the list is empty.
        entries.push_back({std::string(kPlaceholderText), ID_FILE_MRU_FILE1, false});
        return entries;
    }
    for (int i = 0; i < GetCount(); ++i) {
        entries.push_back({GetMenuText(i), ID_FILE_MRU_FILE1 + static_cast<unsigned>(i), true});
    }
    return entries;
}

int CRecentFileList::IndexOfCommand(unsigned id) const {
    if (id < ID_FILE_MRU_FILE1) {
        return -1;
    }
    const unsigned index = id - ID_FILE_MRU_FILE1;
    // GetMenuEntries numbers the commands consecutively, so the offset is the index: with three
    // entries, offset 2 gives 2 and offset 3 gives -1.
    return index < static_cast<unsigned>(GetCount()) ? static_cast<int>(index) : -1;
}

std::string CRecentFileList::AbbreviatePath(std::string_view path, std::size_t maxLength) {
    if (path.size() <= maxLength) {
        return std::string(path);
    }
    const std::string_view::size_type lastSlash = path.rfind('/');
    if (lastSlash == std::string_view::npos) {
        return ShownName(path);  // a bare name: no folders to leave out
    }
    const std::string_view name = path.substr(lastSlash + 1);
    const std::string_view root = path.front() == '/' ? "/" : "";
    // The folders between the root and the name, cut away from the front one at a time.
    std::string_view rest = path.substr(root.size());
    // The whole path is already too long, so a folder goes before the first length test. For
    // "/home/u/work/acme/src/report.kmr" (32 characters) and a limit of 30, dropping "home/" gives
    // 1 + 4 + 26 = 31, and dropping "u/" gives 29, so "/.../work/acme/src/report.kmr" is returned.
    while (true) {
        const std::string_view::size_type slash = rest.find('/');
        if (slash == std::string_view::npos) {
            break;  // only the name is left
        }
        rest.remove_prefix(slash + 1);
        const std::size_t length = root.size() + 4 + rest.size();  // "..." and '/'
        if (length <= maxLength) {
            return std::string(root) + ".../" + std::string(rest);
        }
    }
    // This result is bounded by kMaxNameLength, not maxLength, so it can be longer than the
    // caller's limit.
    return ShownName(name);
}

int ReadPreviewPages(const CProfileFile& profile) {
    return profile.GetProfileInt(kSettingsSection, kPreviewPagesKey, 0);
}

void WritePreviewPages(CProfileFile& profile, int pages) {
    if (pages != 0) {
        profile.WriteProfileInt(kSettingsSection, kPreviewPagesKey, pages);
    }
}
