// SPDX-License-Identifier: MIT
#include "EntryCollector.h"

#ifndef _WIN32
#include <fnmatch.h>
#endif
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "cli/CountOptions.h"
#include "cli/IgnoreRules.h"
#include "engine/FolderReader.h"
#include "platform/text/NoCase.h"
#include "platform/text/PathName.h"
#include "platform/text/Wildcard.h"
#include "resources/FilterTable.h"

namespace {

// Every common extension of C and C++ sources, headers and modules: the cxx filter.
constexpr const char* kCxxExtensions[] = {"c",   "cc",  "cp",   "cpp", "cxx",  "c++",  "h",   "hh",
                                          "hp",  "hpp", "hxx",  "h++", "inl",  "ipp",  "tcc", "tpp",
                                          "txx", "ixx", "cppm", "ccm", "cxxm", "c++m", "mpp"};

}  // namespace

// A folder to be listed ahead of the walk.
struct EntryCollector::ListingTask {
    enum class State { Waiting, Reading, Taken, Done };
    Folder parent;  // holds the parent's descriptor while the task may use it
    std::string name;
    std::size_t rootLength = 0;
    State state = State::Waiting;
    Listing listing;
};

// Two threads that list folders ahead of the walk. The walk never waits for them: a listing
// that is not done when the walk needs it, the walk reads itself (a helper's late result is
// dropped), so a helper that has no processor costs nothing but its own work.
class EntryCollector::ListingHelpers {
  public:
    // Starts the helpers the system lets it start: with none, the walk reads every folder
    // itself.
    explicit ListingHelpers(const EntryCollector& collector) : m_collector(collector) {
        for (auto& thread : m_threads) {
            try {
                thread = std::thread([this] { Help(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    ~ListingHelpers() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_asked.notify_all();
        for (auto& thread : m_threads) {
            if (thread.joinable()) {
                thread.join();
            }
        }
    }
    ListingHelpers(const ListingHelpers&) = delete;
    ListingHelpers& operator=(const ListingHelpers&) = delete;

    std::shared_ptr<ListingTask> Ask(const Folder& parent, std::string name,
                                     std::size_t rootLength) {
        auto task = std::make_shared<ListingTask>();
        task->parent = parent;
        task->name = std::move(name);
        task->rootLength = rootLength;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(task);
        }
        m_asked.notify_one();
        return task;
    }

    // The listing of `task`: the helper's when it is done, else the walk reads the folder
    // itself rather than wait for a helper that may not have a processor.
    Listing Take(ListingTask& task) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (task.state == ListingTask::State::Done) {
            return std::move(task.listing);
        }
        task.state = ListingTask::State::Taken;
        lock.unlock();
        return m_collector.ListChild(task.parent, task.name, task.rootLength);
    }

  private:
    void Help() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_asked.wait(lock, [this] { return m_quit || !m_queue.empty(); });
            if (m_quit) {
                return;
            }
            const std::shared_ptr<ListingTask> task = std::move(m_queue.front());
            m_queue.pop_front();
            if (task->state != ListingTask::State::Waiting) {
                continue;  // the walk took it
            }
            task->state = ListingTask::State::Reading;
            lock.unlock();
            Listing listing = m_collector.ListChild(task->parent, task->name, task->rootLength);
            lock.lock();
            if (task->state == ListingTask::State::Reading) {
                task->listing = std::move(listing);
                task->state = ListingTask::State::Done;
                task->parent = {};  // a done task holds no descriptor of its parent
            }
        }
    }

    const EntryCollector& m_collector;
    std::mutex m_mutex;
    std::condition_variable m_asked;
    std::deque<std::shared_ptr<ListingTask>> m_queue;
    bool m_quit = false;
    std::array<std::thread, 2> m_threads;
};

// Threads that find out, ahead of the walk, which of a long list of operands are folders:
// one stat each, which would otherwise all be made one after another on the walk's thread.
// As with the listing helpers, the walk never waits: an answer that is not there when the
// walk needs it, the walk finds out itself.
class EntryCollector::OperandProbes {
  public:
    OperandProbes(const EntryCollector& collector, const std::vector<std::string>& operands)
        : m_collector(collector), m_operands(operands), m_answers(operands.size()) {
        for (auto& thread : m_threads) {
            thread = std::thread([this] { Probe(); });
        }
    }
    ~OperandProbes() {
        m_reached.store(m_operands.size(), std::memory_order_relaxed);
        for (auto& thread : m_threads) {
            thread.join();
        }
    }
    OperandProbes(const OperandProbes&) = delete;
    OperandProbes& operator=(const OperandProbes&) = delete;

    // The walk is at operand `index`: those before it need no answer.
    void Reached(std::size_t index) { m_reached.store(index, std::memory_order_relaxed); }

    // Whether operand `index`, opened as `path`, is a folder.
    bool IsFolder(std::size_t index, const std::string& path) const {
        switch (m_answers[index].load(std::memory_order_acquire)) {
            case Answer::folder:
                return true;
            case Answer::other:
                return false;
            default:
                return EntryCollector::IsFolder(path);
        }
    }

  private:
    enum class Answer : unsigned char { none, folder, other };

    void Probe() {
        for (;;) {
            const std::size_t i = m_next.fetch_add(1, std::memory_order_relaxed);
            if (i >= m_operands.size()) {
                return;
            }
            if (i < m_reached.load(std::memory_order_relaxed)) {
                continue;  // the walk is past it
            }
            const std::string& operand = m_operands[i];
            if (operand == "-" || IsDriveForm(operand)) {
                continue;
            }
            const bool folder = EntryCollector::IsFolder(
                m_collector.OpenPath(operand, MakeAbsolute(operand, m_collector.m_cwd)));
            m_answers[i].store(folder ? Answer::folder : Answer::other, std::memory_order_release);
        }
    }

    const EntryCollector& m_collector;
    const std::vector<std::string>& m_operands;
    std::vector<std::atomic<Answer>> m_answers;
    std::atomic<std::size_t> m_next{0};
    std::atomic<std::size_t> m_reached{0};
    std::array<std::thread, 2> m_threads;
};

EntryCollector::EntryCollector(const DriveMap& drives, int filter, std::string workingDirectory)
    : m_drives(drives), m_filter(filter), m_cwd(std::move(workingDirectory)) {
    // A working folder too deep for its path is the process's own: no other can be named.
    struct stat given {};
    struct stat own {};
    m_cwdIsOwn = ::stat(m_cwd.c_str(), &given) != 0 || ::stat(".", &own) != 0 ||
                 (given.st_dev == own.st_dev && given.st_ino == own.st_ino);
    if (m_filter == kFilterCxx) {
        for (const char* ext : kCxxExtensions) {
            m_extensions.insert(ext);
        }
    }
}

EntryCollector::~EntryCollector() = default;

void EntryCollector::SetWalkRules(WalkRules rules) {
    for (const std::string& ext : rules.extensions) {
        m_extensions.insert(FoldCase(ext));
    }
    // --exclude takes the patterns of an ignore file, relative to the walked folder; a
    // leading '#' or '!' is the name's own there.
    for (const std::string& glob : rules.excludes) {
        m_excludes.AddPatterns(glob[0] == '#' || glob[0] == '!' ? "\\" + glob : glob);
    }
    m_rules = std::move(rules);
}

bool EntryCollector::Excluded(std::string_view path, bool isFolder) const {
    std::string text(path);
#ifdef _WIN32
    std::replace(text.begin(), text.end(), '\\', '/');
#endif
    return m_excludes.Ignored(text, isFolder);
}

namespace {

// The error for an operand that cannot stand in a selection; always false.
bool CannotStand(std::string_view operand, const char* why, std::string& error) {
    error = '\'';
    error += EntryCollector::Shown(operand);
    error += "': ";
    error += why;
    return false;
}

}  // namespace

std::string EntryCollector::Shown(std::string_view path) {
    std::string shown;
    for (const char c : path) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else {
            shown += c;
        }
    }
    return shown;
}

void EntryCollector::AddEntry(std::string_view entry) {
    m_item.entry.assign(entry);
    m_item.native.clear();
    m_item.open.clear();
    m_item.folder.reset();
    m_item.walked = false;
#ifndef _WIN32
    if (std::optional<std::string> native = m_drives.ToLinuxPath(entry)) {
        m_item.native = std::move(*native);
        m_item.open = m_item.native;
    }
#endif
    Add(m_item);
}

void EntryCollector::Add(const CountEntry& item) {
    if (m_stopped) {
        return;
    }
    if (m_remember) {
        if (!m_seen.Insert(PathKey(item.entry))) {
            return;
        }
    } else if (m_seen.size() != 0 && m_seen.Contains(PathKey(item.entry))) {
        return;
    }
    if (!m_sink) {
        m_entries.push_back(item);
        m_entries.back().heldFd = -1;  // held only while it is handed on
    } else if (!m_sink(item)) {
        m_stopped = true;
    }
}

bool EntryCollector::Matches(std::string_view name) const {
    if (static_cast<std::size_t>(m_filter) < kFilterTable.size()) {
        for (const std::string_view pattern :
             kFilterTable[static_cast<std::size_t>(m_filter)].patterns) {
            if (!pattern.empty() && MatchesPattern(pattern, name)) {
                return true;
            }
        }
    }
    const auto dot = name.rfind('.');
    return dot != std::string_view::npos && !m_extensions.empty() &&
           m_extensions.count(FoldCase(name.substr(dot + 1))) != 0;
}

bool EntryCollector::CheckOperand(const std::string& operand, std::string& error) const {
    std::string absolute;
    std::string entry;
    return Resolve(operand, absolute, entry, error);
}

bool EntryCollector::Resolve(const std::string& operand, std::string& absolute, std::string& entry,
                             std::string& error) const {
    // An operand that cannot stand in a selection is the caller's mistake, not a file a
    // walk meets: it stops the run.
    if (IsDriveForm(operand)) {
        // The backslashes are the path's own; only a line end cannot stand in it.
        if (operand.find_first_of("\r\n") != std::string::npos) {
            return CannotStand(operand, WhyNameCannotStand("\n"), error);
        }
        absolute.clear();
        entry = operand;
        return true;
    }
    absolute = MakeAbsolute(operand, m_cwd);
    if (const char* why = WhyPathCannotStand(absolute)) {
        return CannotStand(operand, why, error);
    }
    std::optional<std::string> driveForm = m_drives.ToDriveForm(absolute);
    if (!driveForm) {
        error = "'" + operand + "': no drive stands for this folder";
        return false;
    }
    entry = std::move(*driveForm);
    return true;
}

bool EntryCollector::IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EntryCollector::AddOperand(const std::string& operand, std::string& error) {
    return AddOperand(operand, error, nullptr);
}

bool EntryCollector::AddOperand(const std::string& operand, std::string& error,
                                OperandProbes* probes, std::size_t index) {
    std::string absolute;
    std::string entry;
    if (!Resolve(operand, absolute, entry, error)) {
        return false;
    }
    if (absolute.empty()) {  // in drive form already
#ifdef _WIN32
        // On Windows a path in drive form is the system's own: a folder is walked.
        if (IsFolder(operand)) {
            absolute = MakeAbsolute(operand, m_cwd);
            entry = *m_drives.ToDriveForm(absolute);
            WalkOperand(absolute, absolute, std::move(entry));
            return true;
        }
#else
        // It stands as it is written; a folder it names is walked as the same folder in
        // native form would be.
        if (const std::optional<std::string> native = m_drives.ToLinuxPath(operand);
            native && IsFolder(*native)) {
            WalkOperand(*native, *native, std::move(entry));
            return true;
        }
#endif
        AddEntry(entry);
        return true;
    }
    // The operand is opened as the system resolves it ("link/../a.c" is what cat reads, and
    // a relative name works below a working folder deeper than a path can reach); the
    // report names it in drive form, from its text.
    std::string open = OpenPath(operand, absolute);
    const bool folder = probes != nullptr ? probes->IsFolder(index, open) : IsFolder(open);
    if (folder) {
        WalkOperand(absolute, open, std::move(entry));
        return true;
    }
    m_item.entry = std::move(entry);
    m_item.native = std::move(absolute);
    m_item.open = std::move(open);
    m_item.folder.reset();
    m_item.walked = false;
    Add(m_item);
    return true;
}

void EntryCollector::WalkOperand(const std::string& absolute, const std::string& open,
                                 std::string entryDir) {
    if (entryDir.back() != '\\') {
        entryDir += '\\';
    }
    m_walkRoot = absolute;
    if (m_rules.ignoreFiles) {
        m_ignore.Start(absolute);
    }
    Listing root;
    root.folder.native = absolute;
    root.folder.entryDir = std::move(entryDir);
    if (!OpenRoot(open, root)) {
        m_leftOut.insert(m_leftOut.end(), std::make_move_iterator(root.leftOut.begin()),
                         std::make_move_iterator(root.leftOut.end()));
        return;
    }
    Walk(std::move(root));
}

void EntryCollector::AddOperands(const std::vector<std::string>& operands, bool moreFollow) {
    // With helpers allowed and many operands, whether each is a folder is asked ahead of
    // the walk, on threads of their own.
    std::unique_ptr<OperandProbes> probes;
    if (m_readAhead != 0 && operands.size() >= kProbedOperands) {
        probes = std::make_unique<OperandProbes>(*this, operands);
    }
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const std::string& operand = operands[i];
        if (m_stopped) {
            return;
        }
        if (probes) {
            probes->Reached(i);
        }
        RememberForLater(moreFollow || i + 1 < operands.size());
        if (operand == "-") {
            AddEntry(operand);
            continue;
        }
        std::string error;
        AddOperand(operand, error, probes.get(), i);  // checked by the caller
    }
}

void EntryCollector::List(Listing& listing, std::size_t rootLength,
                          const std::function<void(const IgnoreRules::Present&)>* enter) const {
    const Folder& folder = listing.folder;
    const std::string& linuxDir = folder.native;
    std::vector<std::string>& files = listing.files;
    std::vector<std::string>& subdirs = listing.subdirs;
    const auto wanted = [](const char* name) { return name[0] != '.'; };
    const auto take = [&](const FolderEntry& entry) {
        const std::string_view name = entry.name;
        // A link counts as the file it points to; a linked directory is not followed.
        const bool file = entry.kind == FolderEntry::Kind::regular && Matches(name);
        const bool isFolder = entry.kind == FolderEntry::Kind::directory && !entry.link;
        // A name the filter takes that is no file to count (a FIFO, a device, a link that
        // leads nowhere) is left out with its reason, not in silence.
        const bool other = entry.kind == FolderEntry::Kind::other && Matches(name);
        if (!file && !isFolder && !other) {
            return;
        }
        const bool ignoring = m_rules.ignoreFiles && m_ignore.Active();
        if (!m_rules.excludes.empty() || ignoring) {
            const std::string path = JoinPath(linuxDir, name);
            if (Excluded(std::string_view(path).substr(std::min(rootLength, path.size())),
                         isFolder) ||
                (ignoring && m_ignore.Ignored(path, isFolder))) {
                return;
            }
        }
        if (entry.unwritable) {
            listing.leftOut.push_back(
                {JoinPath(linuxDir, name), "its name cannot be written in the code page"});
        } else if (const char* why = WhyNameCannotStand(name)) {
            listing.leftOut.push_back({JoinPath(linuxDir, name), why});
        } else if (other) {
            const bool leadsNowhere = entry.link && LeadsNowhere(folder, entry.name);
            listing.leftOut.push_back({JoinPath(linuxDir, name), leadsNowhere
                                                                     ? "a link that leads nowhere"
                                                                     : "not a regular file"});
        } else if (file) {
            files.emplace_back(name);
        } else {
            subdirs.emplace_back(name);
        }
    };
    bool ok = true;
    if (enter == nullptr) {
        ReadEntries(folder, wanted, take, ok);
    } else {
        // Read whole, then filtered once the rules of the folder are known.
        IgnoreRules::Present present;
        struct Read {
            std::string name;
            FolderEntry::Kind kind;
            bool link;
            bool unwritable;
        };
        std::vector<Read> read;
        ReadEntries(
            folder,
            [&](const char* name) {
                present.See(name);
                return wanted(name);
            },
            [&](const FolderEntry& entry) {
                read.push_back({entry.name, entry.kind, entry.link, entry.unwritable});
            },
            ok);
        (*enter)(present);
        for (const Read& entry : read) {
            take(FolderEntry{entry.name.c_str(), entry.kind, entry.link, entry.unwritable});
        }
    }
    if (!ok) {
        listing.leftOut.push_back(
            {linuxDir, std::string("cannot read folder: ") + std::strerror(errno)});
        files.clear();
        subdirs.clear();
        return;
    }
    // NameLess orders every name, so a name that a changing folder gave twice stands twice
    // in a row and is taken once: the entries of one walk never repeat each other.
    std::sort(files.begin(), files.end(), NameLess);
    files.erase(std::unique(files.begin(), files.end()), files.end());
    std::sort(subdirs.begin(), subdirs.end(), NameLess);
    subdirs.erase(std::unique(subdirs.begin(), subdirs.end()), subdirs.end());
}

EntryCollector::Listing EntryCollector::ListChild(const Folder& parent, const std::string& name,
                                                  std::size_t rootLength) const {
    Listing listing;
    if (OpenChild(parent, name, listing)) {
        List(listing, rootLength);
    }
    return listing;
}

// The path below the walked folder starts this far into a path, for --exclude globs that
// hold a slash.
std::size_t EntryCollector::RootLength() const {
    // A root that ends in its separator ("/", "C:\\") has it counted already.
    const bool separatorLast =
        !m_walkRoot.empty() && (m_walkRoot.back() == '/' || m_walkRoot.back() == '\\');
    return m_walkRoot.size() + (separatorLast ? 0 : 1);
}

void EntryCollector::Walk(Listing listing) {
    if (m_stopped) {
        return;
    }
    if (m_rules.ignoreFiles) {
#ifndef _WIN32
        // The folder's listing says which ignore files it holds: only those are opened.
        const std::function<void(const IgnoreRules::Present&)> enter =
            [&](const IgnoreRules::Present& present) {
                m_ignore.Enter(listing.folder.native, Handle(listing.folder), &present);
            };
        List(listing, RootLength(), &enter);
#else
        m_ignore.Enter(listing.folder.native, Handle(listing.folder));
        List(listing, RootLength());
#endif
    } else {
        List(listing, RootLength());
    }
    WalkListed(std::move(listing));
    if (m_rules.ignoreFiles) {
        m_ignore.Leave();
    }
}

void EntryCollector::WalkListed(Listing listing) {
    m_leftOut.insert(m_leftOut.end(), std::make_move_iterator(listing.leftOut.begin()),
                     std::make_move_iterator(listing.leftOut.end()));
    if (!listing.opened) {
        return;
    }
    Folder& folder = listing.folder;
    m_item.folder = folder.record;
    m_item.heldFd = Handle(folder);
    m_item.walked = true;
    for (const std::string& name : listing.files) {
        m_item.entry.assign(folder.entryDir);
        m_item.entry += name;
        m_item.native = JoinPath(folder.native, name);
        // Without a folder opened by the walk (on Windows), the path itself is opened.
        if (folder.record) {
            m_item.open.assign(name);
        } else {
            m_item.open = m_item.native;
        }
        Add(m_item);
    }
    m_item.folder.reset();
    m_item.heldFd = -1;
    const std::vector<std::string>& subdirs = listing.subdirs;
    // Ignore files are read as the walk enters each folder, so their listings are not read
    // ahead; nor are those of a deep walk, which holds few folders open.
    if (m_readAhead == 0 || m_rules.ignoreFiles || folder.depth >= kReadAheadDepth) {
        for (const std::string& name : subdirs) {
            if (m_stopped || !Reopen(folder)) {
                return;
            }
            Listing child;
            const bool opened = OpenChild(folder, name, child);
            if (folder.depth >= kHeldDepth) {
                folder.fd.reset();  // opened again for the next sub-folder
            }
            if (opened) {
                Walk(std::move(child));
            } else {
                WalkListed(std::move(child));  // names what was left out
            }
        }
        return;
    }
    // The listings of the next few sub-folders are read ahead by the helpers, in the order
    // they will be walked, while the entries of this one are handed on.
    if (!m_helpers) {
        m_helpers = std::make_unique<ListingHelpers>(*this);
    }
    std::deque<std::shared_ptr<ListingTask>> ahead;
    std::size_t asked = 0;
    for (std::size_t i = 0; i < subdirs.size(); ++i) {
        for (; asked < subdirs.size() && asked < i + m_readAhead; ++asked) {
            ahead.push_back(m_helpers->Ask(folder, subdirs[asked], RootLength()));
        }
        if (m_stopped) {
            return;
        }
        Listing next = m_helpers->Take(*ahead.front());
        ahead.pop_front();
        WalkListed(std::move(next));
    }
}
