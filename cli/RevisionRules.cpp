// SPDX-License-Identifier: MIT
#include "RevisionRules.h"

#include <climits>
#include <cstring>

#include "platform/text/PathName.h"

namespace {

#ifdef NAME_MAX
constexpr std::size_t kNameMax = NAME_MAX;
#else
constexpr std::size_t kNameMax = 255;
#endif
#ifdef PATH_MAX
constexpr std::size_t kPathMax = PATH_MAX;
#else
constexpr std::size_t kPathMax = 4096;
#endif

}  // namespace

RevisionRules::RevisionRules(const EntryCollector& collector,
                             const std::vector<std::string>& excludes, std::size_t rootLength)
    : m_collector(collector),
      m_excludes(!excludes.empty()),
      m_dependsOnPath(false),
      m_rootLength(rootLength) {
    // A pattern with a slash before its last character is matched against the path below
    // the walked folder; any other against the name alone.
    for (const std::string& glob : excludes) {
        const std::size_t slash = glob.find('/');
        if (slash != std::string::npos && slash + 1 < glob.size()) {
            m_dependsOnPath = true;
        }
    }
}

TreeRules::Decision RevisionRules::Decide(std::string_view name, std::string_view path,
                                          GitRepository::EntryKind kind) const {
    // Hidden names are left out, as a walk leaves them out; a submodule's folder is empty in
    // a checkout that did not ask for it.
    if (name.empty() || name[0] == '.' || kind == GitRepository::EntryKind::Submodule) {
        return {};
    }
    const bool folder = kind == GitRepository::EntryKind::Folder;
    if (!folder && !m_collector.Matches(name)) {
        return {};
    }
    if (m_excludes && m_collector.Excluded(path, folder)) {
        return {};
    }
    if (const char* why = WhyNameCannotStand(name)) {
        return {Take::LeftOut, why};
    }
    // What a checkout could not write on this system is left out and named too.
    if (name.size() > kNameMax || m_rootLength + 1 + path.size() >= kPathMax) {
        return {Take::LeftOut, "File name too long"};
    }
    return {folder ? Take::Folder : Take::File, nullptr};
}
