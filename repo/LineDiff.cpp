// SPDX-License-Identifier: MIT
#include "LineDiff.h"

#include <git2.h>

#include <cstring>
#include <memory>

// Tells how two versions of a file differ by handing both buffers to libgit2 as one patch and
// reading its line totals. A binary or an identical pair is answered first, without a diff. A NUL
// at offset 7,999 still makes a side binary; one at offset 8,000 does not.
bool LineDiff::IsBinary(std::string_view bytes) {
    return std::memchr(bytes.data(), '\0', std::min<std::size_t>(bytes.size(), 8000)) != nullptr;
}

bool LineDiff::Count(std::string_view before, std::string_view after, Stat& stat,
                     std::string& error) {
    stat = Stat{};
    if (IsBinary(before) || IsBinary(after)) {
        stat.binary = true;
        return true;
    }
    if (before == after) {
        return true;
    }
    // A function-local static, so the library is started once, on the first pair that needs a
    // diff, even when several threads arrive together.
    static const bool initialised = git_libgit2_init() > 0;
    (void)initialised;
    git_diff_options options;
    git_diff_options_init(&options, GIT_DIFF_OPTIONS_VERSION);
    // Binary or not is told above, as git tells it; libgit2's own test looks further.
    options.flags = GIT_DIFF_FORCE_TEXT;
    options.context_lines = 0;
    git_patch* made = nullptr;
    if (git_patch_from_buffers(&made, before.data(), before.size(), "a", after.data(), after.size(),
                               "b", &options) != 0) {
        const git_error* e = git_error_last();
        error = std::string("cannot compare the versions: ") +
                (e != nullptr && e->message != nullptr ? e->message : "unknown trouble");
        return false;
    }
    // Owns the patch from here on, so it is freed when the function returns.
    const std::unique_ptr<git_patch, void (*)(git_patch*)> patch(made, git_patch_free);
    size_t context = 0, added = 0, removed = 0;
    git_patch_line_stats(&context, &added, &removed, patch.get());
    stat.added = static_cast<std::int64_t>(added);
    stat.removed = static_cast<std::int64_t>(removed);
    return true;
}
