// SPDX-License-Identifier: MIT
#include "IgnoreRules.h"

#include <sys/stat.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/RegularFile.h"
#ifdef KELMORA_HAVE_GIT
#include "repo/WorkingTree.h"
#endif

namespace {

bool ReadText(const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

#ifndef _WIN32
// The text of the regular file `name` in an open folder; a FIFO or a device there is not
// waited for, and without `followLink` a symbolic link is not read (git applies nothing from
// a .gitignore that is a link).
bool ReadTextAt(int folderFd, const char* name, bool followLink, std::string& text) {
    const int fd = OpenRegularFileAt(folderFd, name, nullptr, followLink);
    if (fd < 0) {
        return false;
    }
    text.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ::close(fd);
            return got == 0;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}
#endif

std::string Parent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string Join(const std::string& folder, std::string_view name) {
    return (folder == "/" ? std::string() : folder) + "/" + std::string(name);
}

// The repository's git folder for a ".git" entry: the folder itself, or the one a ".git"
// file names (a worktree); its shared part, where info/exclude lives, is named by commondir.
std::string CommonGitFolder(const std::string& dotGit, bool isFolder) {
    std::string gitDir = dotGit;
    if (!isFolder) {
        std::string text;
        if (!ReadText(dotGit, text) || text.rfind("gitdir: ", 0) != 0) {
            return {};
        }
        gitDir = text.substr(8);
        while (!gitDir.empty() && (gitDir.back() == '\n' || gitDir.back() == '\r')) {
            gitDir.pop_back();
        }
        if (!gitDir.empty() && gitDir[0] != '/') {
            gitDir = Join(Parent(dotGit), gitDir);
        }
    }
    std::string common;
    if (ReadText(gitDir + "/commondir", common)) {
        while (!common.empty() && (common.back() == '\n' || common.back() == '\r')) {
            common.pop_back();
        }
        return common.empty() || common[0] == '/' ? common : gitDir + "/" + common;
    }
    return gitDir;
}

// A bracket expression at p[0] == '['; `end` is set past it. False when it does not match
// (or is not closed, in which case the '[' is taken literally by the caller).
bool MatchClass(std::string_view p, std::size_t& end, char c, bool& closed) {
    std::size_t i = 1;
    bool negated = false;
    if (i < p.size() && (p[i] == '!' || p[i] == '^')) {
        negated = true;
        ++i;
    }
    bool matched = false;
    bool first = true;
    const auto u = static_cast<unsigned char>(c);
    while (i < p.size() && (first || p[i] != ']')) {
        first = false;
        if (p[i] == '[' && i + 1 < p.size() && p[i + 1] == ':') {
            const auto close = p.find(":]", i + 2);
            if (close != std::string_view::npos) {
                const std::string_view name = p.substr(i + 2, close - i - 2);
                const bool in =
                    (name == "alnum" && std::isalnum(u)) || (name == "alpha" && std::isalpha(u)) ||
                    (name == "blank" && (c == ' ' || c == '\t')) ||
                    (name == "cntrl" && std::iscntrl(u)) || (name == "digit" && std::isdigit(u)) ||
                    (name == "graph" && std::isgraph(u)) || (name == "lower" && std::islower(u)) ||
                    (name == "print" && std::isprint(u)) || (name == "punct" && std::ispunct(u)) ||
                    (name == "space" && std::isspace(u)) || (name == "upper" && std::isupper(u)) ||
                    (name == "xdigit" && std::isxdigit(u));
                matched = matched || in;
                i = close + 2;
                continue;
            }
        }
        char low = p[i];
        if (low == '\\' && i + 1 < p.size()) {
            low = p[++i];
        }
        ++i;
        char high = low;
        if (i + 1 < p.size() && p[i] == '-' && p[i + 1] != ']') {
            high = p[i + 1];
            i += 2;
            if (high == '\\' && i < p.size()) {
                high = p[i++];
            }
        }
        if (u >= static_cast<unsigned char>(low) && u <= static_cast<unsigned char>(high)) {
            matched = true;
        }
    }
    closed = i < p.size();
    end = i + 1;
    return closed && c != '/' && matched != negated;
}

}  // namespace

namespace {

std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            return parts;
        }
        path.remove_prefix(slash + 1);
    }
}

// One token of a component pattern against one character: '?', a class, an escaped or a
// plain character. `length` is set to the token's length in the pattern.
bool TokenMatches(std::string_view p, char c, std::size_t& length) {
    if (p[0] == '?') {
        length = 1;
        return true;
    }
    if (p[0] == '[') {
        bool closed = false;
        const bool matched = MatchClass(p, length, c, closed);
        if (closed) {
            return matched;
        }
    }
    if (p[0] == '\\' && p.size() >= 2) {
        length = 2;
        return p[1] == c;
    }
    length = 1;
    return p[0] == c;
}

// A pattern of one path component against one name: '*' is any run of characters. Greedy,
// going back only to the last star, so the time stays bounded by the product of the lengths
// whatever the pattern.
bool ComponentMatches(std::string_view p, std::string_view t) {
    std::size_t pi = 0, ti = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (ti < t.size()) {
        std::size_t length = 0;
        if (pi < p.size() && p[pi] == '*') {
            while (pi < p.size() && p[pi] == '*') {
                ++pi;
            }
            starP = pi;
            starT = ti;
        } else if (pi < p.size() && TokenMatches(p.substr(pi), t[ti], length)) {
            pi += length;
            ++ti;
        } else if (starP != std::string_view::npos) {
            pi = starP;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') {
        ++pi;
    }
    return pi == p.size();
}

// Component patterns against path components; a "**" component spans any number of them.
bool ComponentsMatch(const std::vector<std::string_view>& p, std::size_t pEnd,
                     const std::vector<std::string_view>& t, std::size_t tEnd) {
    std::size_t pi = 0, ti = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (ti < tEnd) {
        if (pi < pEnd && p[pi] == "**") {
            starP = ++pi;
            starT = ti;
        } else if (pi < pEnd && ComponentMatches(p[pi], t[ti])) {
            ++pi;
            ++ti;
        } else if (starP != std::string_view::npos) {
            pi = starP;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < pEnd && p[pi] == "**") {
        ++pi;
    }
    return pi == pEnd;
}

}  // namespace

bool IgnoreRules::WildMatch(std::string_view pattern, std::string_view text) {
    const std::vector<std::string_view> p = Components(pattern);
    const std::vector<std::string_view> t = Components(text);
    if (p.size() > 1 && p.back() == "**") {
        // A final "/**" is everything below what comes before it, not that itself.
        for (std::size_t k = 1; k < t.size(); ++k) {
            if (ComponentsMatch(p, p.size() - 1, t, k)) {
                return true;
            }
        }
        return false;
    }
    return ComponentsMatch(p, p.size(), t, t.size());
}

struct IgnoreRules::Repository {
    std::string root;  // its working folder
    Frame exclude;     // info/exclude
    Frame excludesFile;
#ifdef KELMORA_HAVE_GIT
    std::unique_ptr<WorkingTree> tree;
#endif
};

IgnoreRules::IgnoreRules() = default;
IgnoreRules::~IgnoreRules() = default;

std::size_t IgnoreRules::AddPatternsTo(Frame& frame, std::string_view text) {
    // A byte-order mark is no part of the first pattern.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    std::size_t added = 0;
    while (!text.empty()) {
        const auto lf = text.find('\n');
        std::string line(text.substr(0, lf));
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Trailing spaces go, unless a backslash keeps one.
        while (!line.empty() && line.back() == ' ' &&
               !(line.size() >= 2 && line[line.size() - 2] == '\\')) {
            line.pop_back();
        }
        Pattern pattern;
        if (!line.empty() && line[0] == '!') {
            pattern.negated = true;
            line.erase(0, 1);
        }
        if (!line.empty() && line.back() == '/') {
            pattern.folderOnly = true;
            line.pop_back();
        }
        if (line.find('/') != std::string::npos) {
            pattern.anchored = true;
            if (line[0] == '/') {
                line.erase(0, 1);
            }
        }
        if (line.empty()) {
            continue;
        }
        pattern.glob = std::move(line);
        frame.patterns.push_back(std::move(pattern));
        ++added;
    }
    m_active += added;
    return added;
}

void IgnoreRules::AddPatterns(std::string_view text) {
    AddPatternsTo(m_frames.empty() ? m_loose : m_frames.back(), text);
}

void IgnoreRules::PushFrame(const std::string& base) {
    Frame frame;
    frame.base = base;
    if (!m_frames.empty()) {
        frame.repository = m_frames.back().repository;
        frame.ignored = m_frames.back().ignored;
    }
    m_frames.push_back(std::move(frame));
}

void IgnoreRules::ReadInto(const std::string& file, Frame& frame, bool followLink) {
    std::string text;
#ifndef _WIN32
    if (!followLink) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            return;
        }
    }
#else
    (void)followLink;
#endif
    if (ReadText(file, text)) {
        AddPatternsTo(frame, text);
    }
}

void IgnoreRules::ReadInto(int folderFd, const char* name, bool followLink) {
#ifndef _WIN32
    std::string text;
    if (ReadTextAt(folderFd, name, followLink, text)) {
        AddPatternsTo(m_frames.back(), text);
    }
#else
    (void)folderFd;
    (void)name;
    (void)followLink;
#endif
}

void IgnoreRules::StartRepository(const std::string& folder, const std::string& dotGit,
                                  bool isFolder) {
    auto repository = std::make_unique<Repository>();
    repository->root = folder;
    repository->exclude.base = folder;
    repository->excludesFile.base = folder;
    const std::string common = CommonGitFolder(dotGit, isFolder);
    if (!common.empty()) {
        ReadInto(common + "/info/exclude", repository->exclude);
    }
#ifdef KELMORA_HAVE_GIT
    repository->tree = WorkingTree::Open(folder);
    if (repository->tree && !repository->tree->ExcludesFile().empty()) {
        ReadInto(repository->tree->ExcludesFile(), repository->excludesFile);
    }
#endif
    m_repositories.push_back(std::move(repository));
    Frame& frame = m_frames.back();
    frame.repository = static_cast<int>(m_repositories.size()) - 1;
    frame.ownsRepository = true;
    frame.ignored = false;  // a repository of its own starts afresh
}

void IgnoreRules::Start(const std::string& folder) {
    m_frames.clear();
    m_repositories.clear();
    m_loose = {};
    m_active = 0;
    m_named = 0;
    // The folders above `folder`, from the root down: each may hold a repository, whose
    // ignore files apply from there, and a .ignore.
    std::vector<std::string> above;
    for (std::string at = folder; at != "/";) {
        at = Parent(at);
        above.push_back(at);
    }
    m_named = above.size() + 1;
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        Enter(*it);
    }
}

void IgnoreRules::Present::See(const char* name) {
    if (name[0] != '.') {
        return;
    }
    if (std::strcmp(name, ".git") == 0) {
        git = true;
    } else if (std::strcmp(name, ".gitignore") == 0) {
        gitignore = true;
    } else if (std::strcmp(name, ".ignore") == 0) {
        ignore = true;
    }
}

void IgnoreRules::Enter(const std::string& folder, int folderFd, const Present* present) {
    // A folder the patterns leave out is walked only for the files the index tracks in it;
    // the rest of it stays left out.
    // The walked folder itself, and those above it, are taken as named.
    const bool ignored = !m_frames.empty() && m_frames.size() >= m_named &&
                         !m_frames.back().ignored && m_active != 0 &&
                         Matched(folder, true, m_frames.back().repository);
    PushFrame(folder);
    if (ignored) {
        m_frames.back().ignored = true;
    }
    // A ".git" folder or file makes the folder a repository's working folder.
    struct stat st {};
    const std::string dotGit = Join(folder, ".git");
#ifndef _WIN32
    const bool found = folderFd >= 0
                           ? (present == nullptr || present->git) &&
                                 ::fstatat(folderFd, ".git", &st, AT_SYMLINK_NOFOLLOW) == 0
                           : ::lstat(dotGit.c_str(), &st) == 0;
#else
    const bool found = ::stat(dotGit.c_str(), &st) == 0;
#endif
    if (found && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) {
        StartRepository(folder, dotGit, S_ISDIR(st.st_mode));
    }
    Frame& frame = m_frames.back();
    const bool inRepository = frame.repository >= 0;
    if (folderFd >= 0) {
        if (inRepository && (present == nullptr || present->gitignore)) {
            ReadInto(folderFd, ".gitignore", /*followLink=*/false);
        }
        frame.gitPatterns = frame.patterns.size();
        if (present == nullptr || present->ignore) {
            ReadInto(folderFd, ".ignore", /*followLink=*/true);
        }
        return;
    }
    if (inRepository) {  // git reads it only inside a repository
        ReadInto(Join(folder, ".gitignore"), frame, /*followLink=*/false);
    }
    frame.gitPatterns = frame.patterns.size();
    ReadInto(Join(folder, ".ignore"), frame);
}

void IgnoreRules::Leave() {
    if (m_frames.empty()) {
        return;
    }
    Frame& frame = m_frames.back();
    m_active -= frame.patterns.size();
    if (frame.ownsRepository && !m_repositories.empty()) {
        m_active -= m_repositories.back()->exclude.patterns.size() +
                    m_repositories.back()->excludesFile.patterns.size();
        m_repositories.pop_back();
    }
    m_frames.pop_back();
}

bool IgnoreRules::Matched(std::string_view path, bool isFolder, int repository) const {
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // From the last pattern to `from`: true when one matches, with `ignored` set.
    const auto decide = [&](const Frame& frame, std::size_t from, bool& ignored) {
        if (frame.patterns.size() <= from || path.size() <= frame.base.size() ||
            path.substr(0, frame.base.size()) != frame.base) {
            return false;
        }
        std::string_view below = path.substr(frame.base.size());
        if (!below.empty() && below[0] == '/') {
            below.remove_prefix(1);
        }
        for (std::size_t i = frame.patterns.size(); i-- > from;) {
            const Pattern& pattern = frame.patterns[i];
            if (pattern.folderOnly && !isFolder) {
                continue;
            }
            if (WildMatch(pattern.glob, pattern.anchored ? below : name)) {
                ignored = !pattern.negated;
                return true;
            }
        }
        return false;
    };
    bool ignored = false;
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        // A .gitignore speaks only inside its own repository.
        if (decide(*it, it->repository == repository ? 0 : it->gitPatterns, ignored)) {
            return ignored;
        }
    }
    if (decide(m_loose, 0, ignored)) {
        return ignored;
    }
    if (repository < 0) {
        return false;
    }
    const Repository& owner = *m_repositories[static_cast<std::size_t>(repository)];
    if (decide(owner.exclude, 0, ignored)) {
        return ignored;
    }
    return decide(owner.excludesFile, 0, ignored) && ignored;
}

bool IgnoreRules::Ignored(std::string_view path, bool isFolder) const {
    const int repository = m_frames.empty() ? -1 : m_frames.back().repository;
#ifdef KELMORA_HAVE_GIT
    // What the index tracks is never left out, nor a folder that holds some of it.
    if (repository >= 0) {
        const Repository& owner = *m_repositories[static_cast<std::size_t>(repository)];
        if (owner.tree && path.size() > owner.root.size() + 1 &&
            path.substr(0, owner.root.size()) == owner.root) {
            std::string_view below = path.substr(owner.root.size());
            below.remove_prefix(below[0] == '/' ? 1 : 0);
            if (owner.tree->Tracked(below) || (isFolder && owner.tree->TracksBelow(below))) {
                return false;
            }
        }
    }
#endif
    if (!m_frames.empty() && m_frames.back().ignored) {
        return true;
    }
    return Matched(path, isFolder, repository);
}
