// SPDX-License-Identifier: MIT
// IgnoreRules: the patterns of .gitignore, .ignore, info/exclude and the user's excludes
// file, applied to the names a walk meets as git applies them. Each repository the walk
// meets (a ".git" folder or file: a nested repository or a submodule too) has rules of its
// own: its .gitignore files, its info/exclude and the excludes file its configuration names
// apply inside it only, never across into a repository within it or from one around it, and
// a file its index tracks is never left out (nor a folder holding one). .ignore files apply
// everywhere below their folder, outside repositories too, those of the folders above the
// walked one included. The deepest folder's file speaks first, and within one folder the
// last matching pattern wins (.ignore after .gitignore, so it wins); info/exclude, then the
// excludes file, speak last. A byte-order mark starts no pattern; a .gitignore that is a
// symbolic link is not read, as git reads none. A pattern may be negated (!), anchored by a
// slash, limited to folders by a trailing slash, and use *, ?, [...] and ** as wildmatch
// does. A folder that is left out is not walked, so nothing below it comes back, unless the
// index tracks a file in it. Walking is the caller's.
//
// A library was not taken for the matching: libgit2's ignore API needs a repository, and
// these rules also serve .ignore files and folders outside any repository. What the index
// tracks is read with libgit2 (WorkingTree), once per repository.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class WorkingTree;

class IgnoreRules {
  public:
    // Before a walk of `folder` (absolute, normalised): the rules of the folders above it (the
    // repositories that hold it, their ignore files down to it, and every .ignore).
    void Start(const std::string& folder);
    // The walk enters `folder`: its .gitignore and .ignore apply below it until Leave. With
    // `folderFd` (the folder as the walk opened it, POSIX systems only) they are read in that
    // folder, whatever its path now leads to.
    // Which of the names Enter looks for a folder holds, when the caller has read it.
    struct Present {
        bool git = false;
        bool gitignore = false;
        bool ignore = false;
        // Notes `name` if it is one of them.
        void See(const char* name);
    };
    void Enter(const std::string& folder, int folderFd = -1, const Present* present = nullptr);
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

    IgnoreRules();
    ~IgnoreRules();
    IgnoreRules(const IgnoreRules&) = delete;
    IgnoreRules& operator=(const IgnoreRules&) = delete;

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
        std::size_t gitPatterns = 0;  // the first ones, from .gitignore
        int repository = -1;          // the repository it is in, or -1
        bool ownsRepository = false;  // the folder of that repository's ".git"
        bool ignored = false;         // left out, but walked for the files the index tracks
    };
    struct Repository;
    void PushFrame(const std::string& base);
    // The patterns of one file's text, into `frame`; how many.
    std::size_t AddPatternsTo(Frame& frame, std::string_view text);
    void ReadInto(const std::string& file, Frame& frame, bool followLink = true);
    void ReadInto(int folderFd, const char* name, bool followLink);
    // The walk is at the working folder `folder` of a repository (`dotGit` its ".git").
    void StartRepository(const std::string& folder, const std::string& dotGit, bool isFolder);
    // What the patterns alone say of `path`, in the repository `repository` (or -1).
    bool Matched(std::string_view path, bool isFolder, int repository) const;

    std::vector<Frame> m_frames;                              // outermost first
    std::vector<std::unique_ptr<Repository>> m_repositories;  // outermost first
    std::size_t m_active = 0;  // patterns in m_frames and the repositories
    Frame m_loose;             // patterns added with no folder entered
    std::size_t m_named = 0;   // frames of the walked folder and those above it
};
