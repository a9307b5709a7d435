// SPDX-License-Identifier: MIT
// EntryCollector: turns operands into the entries of a selection, in drive form, in the
// order Add Files would add them. A file operand is one entry; a directory operand is walked
// (matching files of each level sorted by name without regard to case, then each
// sub-directory in the same order; hidden names left out, symlinked directories not
// followed). A path already collected is not added again; names that differ only in case
// are different files (PathName.h). A name that cannot stand in a path (a backslash, a CR or
// an LF) and a folder that cannot be read are left out, and each is recorded with its
// reason, so that the caller can tell. Walks may also take more extensions, leave out what
// .gitignore, .ignore and .git/info/exclude leave out (IgnoreRules) and names that match
// --exclude globs, as the filter leaves files out. The entries are kept for the caller, or
// handed on as they are found, so that counting can start while a walk goes on; either way
// only a compact record of the paths listed is kept to find duplicates (PathSet). On POSIX
// systems the walk goes by descriptors: each folder is opened in the one above it without
// following a link, what an entry is comes from the folder that was opened, and each entry
// carries the folder it was found in (CountEntry), so that nothing a neighbour swaps in
// between is taken for it. Counting the entries is left to others.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cli/CountEntry.h"
#include "cli/IgnoreRules.h"
#include "cli/PathSet.h"
#include "engine/DriveMap.h"
#include "engine/FolderReader.h"

class EntryCollector {
  public:
    // `filter` indexes kFilterNames (the filter table's five, then cxx).
    EntryCollector(const DriveMap& drives, int filter, std::string workingDirectory);
    ~EntryCollector();
    EntryCollector(const EntryCollector&) = delete;
    EntryCollector& operator=(const EntryCollector&) = delete;

    // Hands every entry found from now on to `sink` (with whether a walk found it) instead
    // of keeping it; when the sink returns false, the walk stops and nothing more is added.
    using Sink = std::function<bool(const CountEntry& entry)>;
    void HandTo(Sink sink) { m_sink = std::move(sink); }

    // The checks of AddOperand that need no file system: false, with a message in `error`,
    // when the operand cannot stand in a selection at all (a name that drive form cannot
    // write), so that a caller can refuse a list before it counts anything.
    bool CheckOperand(const std::string& operand, std::string& error) const;

    // What walks take beyond the filter, and what they leave out.
    struct WalkRules {
        std::vector<std::string> extensions;  // without the dot
        std::vector<std::string> excludes;    // globs of names, or of paths when holding '/'
        bool ignoreFiles = false;             // honour .gitignore, .ignore, info/exclude
    };
    void SetWalkRules(WalkRules rules);

    // The filter's and --exclude's verdicts alone, for walks of what is not on disk (the
    // tree of a revision): whether a walk takes the file `name`, and whether --exclude leaves
    // out `path` (below the walked folder, names split by '/').
    bool Matches(std::string_view name) const;
    bool Excluded(std::string_view path, bool isFolder) const;

    // Adds what one operand names. False, with a message in `error`, when the operand cannot
    // stand in a selection at all (a name that drive form cannot write).
    bool AddOperand(const std::string& operand, std::string& error);

    // Adds what each operand names, in order, "-" standing for standard input; each is
    // checked already (CheckOperand). Only the entries of the last need not be remembered,
    // unless `moreFollow`.
    void AddOperands(const std::vector<std::string>& operands, bool moreFollow = false);

    // Adds one entry that is already in drive form, unless it is there.
    void AddEntry(std::string_view entry);

    // Whether the entries added from now on must be remembered, so that a later operand does
    // not add them again (true unless told otherwise). The entries of one walk never repeat
    // each other, so those of the last operand need not be kept.
    void RememberForLater(bool remember) { m_remember = remember; }

    // How many folders a walk lists ahead of the one it hands on, on two threads of their
    // own (0, the default: none, everything on the caller's thread; ignore files are read on
    // the walk's own thread always). When it is not 0, AddOperands also finds out on threads
    // of its own which of a long list of operands are folders. The entries and their order
    // are the same.
    void ReadAhead(std::size_t folders) { m_readAhead = folders; }

    // The entries kept (none when they are handed to a sink).
    const std::vector<CountEntry>& entries() const { return m_entries; }
    // True once a sink has asked for no more entries.
    bool stopped() const { return m_stopped; }
    // What was left out, beyond the filter and the hidden names: a folder that could not be
    // read (or whose path is too long), a name that cannot stand in a path.
    struct LeftOut {
        std::string path;  // the Linux path, or the operand as given
        std::string reason;
    };
    const std::vector<LeftOut>& leftOut() const { return m_leftOut; }

    // `path` as a message shows it on one line: CR and LF written as \r and \n.
    static std::string Shown(std::string_view path);

    // "/a/./b/../c" relative to `cwd`, made absolute without looking at the file system
    // (on Windows "C:\\a\\.\\b\\..\\c", either slash, from the drive of `cwd` when it
    // names none).
    static std::string MakeAbsolute(std::string_view path, std::string_view cwd);
    // `name` in the folder `folder`, in the system's form.
    static std::string JoinPath(const std::string& folder, std::string_view name);
    // Why the system's path `path` cannot stand in a selection, or nullptr when it can: on
    // Linux a name in it holds a backslash or a line end; on Windows, where the backslash
    // separates names, it holds a line end.
    static const char* WhyPathCannotStand(std::string_view path);

  private:
    // An open folder, closed when the last holder lets it go (POSIX systems only).
    class Descriptor {
      public:
        explicit Descriptor(int fd) : m_fd(fd) {}
        ~Descriptor();
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int get() const { return m_fd; }

      private:
        int m_fd;
    };
    // A folder on the walk: its path as text (what messages show and the rules match), its
    // entries' start in drive form, and (on POSIX systems) how the walk opened it.
    struct Folder {
        std::string native;
        std::string entryDir;  // ends in a backslash
        std::shared_ptr<WalkFolder> record;
        std::shared_ptr<Descriptor> fd;  // while the walk needs it
        std::size_t depth = 0;
    };
    // One folder's matching files and sub-folders, sorted, and what it left out.
    struct Listing {
        Folder folder;
        bool opened = false;  // false: nothing to walk (left out, or no longer a folder)
        std::vector<std::string> files;
        std::vector<std::string> subdirs;
        std::vector<LeftOut> leftOut;
    };
    struct ListingTask;
    class ListingHelpers;
    class OperandProbes;
    // A walk deeper than this lets go of each folder's descriptor while it walks below it,
    // and opens the folder again by its path for the next sub-folder, so that a deep tree
    // holds few descriptors; below this depth no listing is read ahead.
    static constexpr std::size_t kHeldDepth = 64;
    static constexpr std::size_t kReadAheadDepth = 16;
    static int Handle(const Folder& folder) { return folder.fd ? folder.fd->get() : -1; }
    // From this many operands on, AddOperands asks ahead which are folders.
    static constexpr std::size_t kProbedOperands = 64;

    // The checks of CheckOperand; on success `entry` is the operand in drive form and
    // `absolute` its Linux path (empty when the operand was in drive form already).
    bool Resolve(const std::string& operand, std::string& absolute, std::string& entry,
                 std::string& error) const;
    bool AddOperand(const std::string& operand, std::string& error, OperandProbes* probes,
                    std::size_t index = 0);
    // What the system opens for an operand (`absolute`: the same as text): the operand as
    // written, from the working folder the collector was given.
    std::string OpenPath(const std::string& operand, const std::string& absolute) const;
    static bool IsFolder(const std::string& path);
    // Walks the folder operand opened as `open`, at `absolute`, whose entries start with
    // `entryDir`.
    void WalkOperand(const std::string& absolute, const std::string& open, std::string entryDir);

    // Opens the folder an operand names, following links as the system does.
    bool OpenRoot(const std::string& open, Listing& listing) const;
    // Opens the sub-folder `name` of `parent`, not through a link; false when it cannot be
    // opened (left out, with its reason) or is no longer a folder.
    bool OpenChild(const Folder& parent, const std::string& name, Listing& listing) const;
    // The parent's descriptor again, after a deep walk let it go; false (left out) when its
    // path no longer reaches the folder the walk read.
    bool Reopen(Folder& folder);
    // Reads the open folder of `listing` (`rootLength`: of the walked folder's path and its
    // slash). Without ignore files it touches nothing of the collector that changes, so it
    // may run on any thread.
    // With `enter`, the folder is read whole first, and `enter` told which of the ignore
    // files it holds before its entries are filtered.
    void List(Listing& listing, std::size_t rootLength,
              const std::function<void(const IgnoreRules::Present&)>* enter = nullptr) const;
    // Opens and reads the sub-folder `name` of `parent`.
    Listing ListChild(const Folder& parent, const std::string& name, std::size_t rootLength) const;
    static void ReadEntries(const Folder& folder,
                            const std::function<bool(const char* name)>& wanted,
                            const std::function<void(const FolderEntry& entry)>& take, bool& ok);
    static bool LeadsNowhere(const Folder& folder, const std::string& name);
    std::size_t RootLength() const;
    // Enters, lists and walks the folder `listing` has opened.
    void Walk(Listing listing);
    void WalkListed(Listing listing);
    void Add(const CountEntry& entry);

    const DriveMap& m_drives;
    int m_filter;
    std::string m_cwd;
    bool m_cwdIsOwn = true;  // m_cwd is this process's working folder
    std::vector<CountEntry> m_entries;
    WalkRules m_rules;
    std::unordered_set<std::string> m_extensions;  // folded
    IgnoreRules m_ignore;
    IgnoreRules m_excludes;  // the --exclude patterns, below the walked folder
    std::string m_walkRoot;  // the folder operand being walked
    PathSet m_seen;          // PathKey of every entry that a later operand might add again
    bool m_remember = true;
    std::size_t m_readAhead = 0;
    CountEntry m_item;  // the entry being added, its capacity kept from file to file
    Sink m_sink;
    bool m_stopped = false;
    std::vector<LeftOut> m_leftOut;
    std::unique_ptr<ListingHelpers> m_helpers;
};
