// SPDX-License-Identifier: MIT
#include "WorkingTree.h"

#include <git2.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Reads a git repository once through libgit2 and then answers questions about it from memory.
// Open gathers the paths of the index into a sorted list and settles which excludes file applies;
// the two queries are binary searches on that list and never go back to the repository. The
// libgit2 handles sit in a local Freed, so each return after its creation releases them, config
// and index before the repository they came from. A handle that was not opened stays null, which
// the free functions accept.
struct Freed {
    git_repository* repository = nullptr;
    git_index* index = nullptr;
    git_config* config = nullptr;
    ~Freed() {
        git_config_free(config);
        git_index_free(index);
        git_repository_free(repository);
    }
};

// Where git looks for the user's excludes file when core.excludesFile names none.
std::string DefaultExcludesFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/git/ignore";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::string(home) + "/.config/git/ignore";
    }
    return {};
}

}  // namespace

std::unique_ptr<WorkingTree> WorkingTree::Open(const std::string& folder) {
    // Set up once for the process (the library counts its users) and never shut down.
    static const bool ready = git_libgit2_init() > 0;
    if (!ready) {
        return nullptr;
    }
    Freed git;
    // Without NO_SEARCH, libgit2 would climb to the parent folders, and a subfolder would open a
    // repository whose paths start at another root.
    if (git_repository_open_ext(&git.repository, folder.c_str(), GIT_REPOSITORY_OPEN_NO_SEARCH,
                                nullptr) != 0) {
        return nullptr;
    }
    std::unique_ptr<WorkingTree> tree(new WorkingTree);
    // An index that cannot be read does not fail Open: the list stays empty and both queries
    // answer false.
    if (git_repository_index(&git.index, git.repository) == 0) {
        const std::size_t count = git_index_entrycount(git.index);
        tree->m_tracked.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (const git_index_entry* entry = git_index_get_byindex(git.index, i)) {
                tree->m_tracked.emplace_back(entry->path);
            }
        }
        // The index may be ordered without regard to case, while the searches compare bytes, so
        // the list needs its own sort.
        std::sort(tree->m_tracked.begin(), tree->m_tracked.end());
    }
    git_buf path{};
    if (git_repository_config_snapshot(&git.config, git.repository) == 0 &&
        git_config_get_path(&path, git.config, "core.excludesfile") == 0) {
        tree->m_excludesFile.assign(path.ptr, path.size);
    } else {
        // Reached when the configuration cannot be read as well as when it has no such entry.
        tree->m_excludesFile = DefaultExcludesFile();
    }
    git_buf_dispose(&path);
    return tree;
}

bool WorkingTree::Tracked(std::string_view path) const {
    return std::binary_search(m_tracked.begin(), m_tracked.end(), path);
}

bool WorkingTree::TracksBelow(std::string_view path) const {
    std::string prefix(path);
    prefix += '/';
    // Paths sharing the prefix stand together in the sorted list, so testing the first one not
    // less than it is enough. With "lib.txt" and "lib/a.c" tracked, "lib" becomes "lib/" and the
    // search lands on "lib/a.c"; the slash keeps "lib.txt" from counting.
    const auto it = std::lower_bound(m_tracked.begin(), m_tracked.end(), prefix);
    return it != m_tracked.end() && it->compare(0, prefix.size(), prefix) == 0;
}
