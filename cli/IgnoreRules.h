// SPDX-License-Identifier: MIT
// IgnoreRules: the patterns of .gitignore, .ignore and .git/info/exclude, applied to the
// names a walk meets as git applies them (.gitignore and info/exclude only inside a
// repository, .ignore everywhere): the deepest folder's file speaks first, and
// within one folder the last matching pattern wins (.ignore after .gitignore, so it wins);
// info/exclude speaks last. A pattern may be negated (!), anchored by a slash, limited to
// folders by a trailing slash, and use *, ?, [...] and ** as wildmatch does. A folder that
// is left out is not walked, so nothing below it comes back. Walking is the caller's.
//
// A library was not taken for this: libgit2's ignore API needs a repository, and these
// rules also serve .ignore files and folders outside any repository.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class IgnoreRules {
  public:
    // Before a walk of `folder` (absolute, normalised): the rules of the repository that
    // holds it, if any (its info/exclude and the ignore files of the folders above).
    void Start(const std::string& folder);
    // The walk enters `folder`: its .gitignore and .ignore apply below it until Leave. With
    // `folderFd` (the folder as the walk opened it, POSIX systems only) they are read in that
    // folder, whatever its path now leads to.
    void Enter(const std::string& folder, int folderFd = -1);
    void Leave();

    // Whether the rules leave out `path` (absolute, below the folder entered last).
    bool Ignored(std::string_view path, bool isFolder) const;
    // Whether any pattern applies at all where the walk is; false lets it skip asking.
    bool Active() const { return m_active != 0; }

    // The patterns of one ignore file's text, added to the innermost folder's rules; for
    // tests and for the files Enter reads.
    void AddPatterns(std::string_view text);

    // wildmatch with path names: '*' and '?' stop at '/', "**" between slashes spans
    // folders, [...] classes, backslash escapes. Its time is bounded by the product of the
    // lengths, so no pattern makes a walk hang.
    static bool WildMatch(std::string_view pattern, std::string_view text);

  private:
    struct Pattern {
        std::string glob;
        bool negated = false;
        bool folderOnly = false;
        bool anchored = false;  // matched against the path below the frame, not the name
    };
    struct Frame {
        std::string base;  // the folder the patterns are relative to
        std::vector<Pattern> patterns;
    };
    void PushFrame(const std::string& base);
    void ReadInto(const std::string& file);
    void ReadInto(int folderFd, const char* name, bool followLink);

    std::vector<Frame> m_frames;  // outermost first
    std::size_t m_active = 0;     // patterns in m_frames and m_exclude
    Frame m_exclude;              // the repository's info/exclude
    // Whether the walk is inside a repository (a ".git" at or above its folder): only there
    // are .gitignore files read, as git reads them; .ignore files apply everywhere.
    bool m_inRepository = true;
};
