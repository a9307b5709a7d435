// SPDX-License-Identifier: MIT
#include "GitRepository.h"

#include <git2.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// libgit2 is set up once for the process and never shut down: its global state outlives
// every repository object, whatever order statics go in.
void InitialiseOnce() {
    // A function-local static is initialised once even when several threads arrive together, and
    // the late ones wait until the setup is done.
    static const bool done = [] {
        git_libgit2_init();
        // The object cache is shared by every repository of the process; a small one keeps
        // the counter's memory bounded when each thread has a repository of its own (blobs
        // are counted once each, so caching them buys nothing).
        git_libgit2_opts(GIT_OPT_SET_CACHE_MAX_SIZE, static_cast<ssize_t>(64) << 20);
        // The options travel as C variadic arguments, so each number is cast to the exact type
        // that libgit2 reads back; a plain int could be read at the wrong width.
        git_libgit2_opts(GIT_OPT_SET_CACHE_OBJECT_LIMIT, GIT_OBJECT_BLOB, static_cast<size_t>(0));
        git_libgit2_opts(GIT_OPT_SET_MWINDOW_MAPPED_LIMIT, static_cast<size_t>(512) << 20);
        return true;
    }();
    (void)done;
}

// Copies as many bytes as ObjectId holds, so its array must not be longer than the one in git_oid.
// ToGit relies on the same match.
ObjectId FromGit(const git_oid* oid) {
    ObjectId id;
    std::memcpy(id.bytes.data(), oid->id, id.bytes.size());
    return id;
}

git_oid ToGit(const ObjectId& id) {
    git_oid oid;
    std::memcpy(oid.id, id.bytes.data(), id.bytes.size());
    return oid;
}

// Turns "/home/x/.git/" into "/home/x/.git" so that further parts can be joined with a slash; the
// root "/" stays as it is. Null gives an empty string.
std::string WithoutFinalSlash(const char* path) {
    std::string text = path != nullptr ? path : "";
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

// Each libgit2 object is freed by the one deleter of its kind.
struct ObjectFree {
    // The overload is chosen by the pointer's type, so one deleter type serves every Owned<T>.
    void operator()(git_object* o) const { git_object_free(o); }
    void operator()(git_commit* o) const { git_commit_free(o); }
    void operator()(git_tree* o) const { git_tree_free(o); }
    void operator()(git_blob* o) const { git_blob_free(o); }
    void operator()(git_odb* o) const { git_odb_free(o); }
};
template <typename T>
using Owned = std::unique_ptr<T, ObjectFree>;

}  // namespace

// Takes over the handle, which the destructor frees. The git directory is kept because OpenAgain
// opens by it.
GitRepository::GitRepository(git_repository* repository) : m_repository(repository) {
    m_workdir = git_repository_is_bare(repository)
                    ? std::string()
                    : WithoutFinalSlash(git_repository_workdir(repository));
    m_gitdir = WithoutFinalSlash(git_repository_path(repository));
    // git writes the boundary of a shallow clone into "shallow", one id a line.
    std::ifstream shallow(m_gitdir + "/shallow");
    std::string line;
    // Without a "shallow" file the stream yields no line and the set stays empty, as for a full
    // clone. Lines that are too short or not hexadecimal are passed over.
    while (std::getline(shallow, line)) {
        git_oid oid;
        if (line.size() >= GIT_OID_HEXSZ &&
            git_oid_fromstrn(&oid, line.data(), GIT_OID_HEXSZ) == 0) {
            m_shallow.insert(FromGit(&oid));
        }
    }
}

GitRepository::~GitRepository() {
    git_repository_free(m_repository);
}

std::unique_ptr<GitRepository> GitRepository::Open(const std::string& path, std::string& error) {
    InitialiseOnce();
    // A path that is not there (a folder the revision holds and the working tree does not)
    // is looked for from the nearest folder above it that is.
    std::string from = path;
    std::error_code ec;
    // With only "/work" present, "/work/old/lib" is cut to "/work/old" and then to "/work". The
    // error_code form keeps a failed lookup from throwing.
    while (from.size() > 1 && !std::filesystem::is_directory(from, ec)) {
        const std::size_t slash = from.find_last_of('/');
        from = slash == 0 || slash == std::string::npos ? std::string("/") : from.substr(0, slash);
    }
    git_repository* repository = nullptr;
    // Without flags libgit2 goes on searching the parent folders, so any folder inside a working
    // tree will do. Its message is added only for errors outside the repository class, to which
    // the plain "not found" belongs.
    if (git_repository_open_ext(&repository, from.c_str(), 0, nullptr) != 0) {
        const git_error* e = git_error_last();
        error = "'" + path + "' is in no git repository" +
                (e != nullptr && e->message != nullptr && e->klass != GIT_ERROR_REPOSITORY
                     ? std::string(": ") + e->message
                     : std::string());
        return nullptr;
    }
    return std::unique_ptr<GitRepository>(new GitRepository(repository));
}

// Opens the known git directory directly, with no search upwards. The new object shares no libgit2
// handle with this one, which is what lets each counting thread read on its own.
std::unique_ptr<GitRepository> GitRepository::OpenAgain(std::string& error) const {
    git_repository* repository = nullptr;
    if (git_repository_open(&repository, m_gitdir.c_str()) != 0) {
        Failed("cannot open the repository '" + m_gitdir + "' again", error);
        return nullptr;
    }
    return std::unique_ptr<GitRepository>(new GitRepository(repository));
}

// Puts libgit2's last message behind `what` and returns false, so that a caller can return the
// call itself. That message is kept per thread and can be replaced by the next libgit2 call, so
// this must come right after the failure, on the same thread.
bool GitRepository::Failed(std::string_view what, std::string& error) const {
    const git_error* e = git_error_last();
    error = std::string(what);
    if (e != nullptr && e->message != nullptr && *e->message != '\0') {
        error += ": ";
        error += e->message;
    }
    return false;
}

bool GitRepository::ResolveCommit(const std::string& revision, ObjectId& commit,
                                  std::string& error) {
    git_object* found = nullptr;
    if (const int failed = git_revparse_single(&found, m_repository, revision.c_str());
        failed != 0) {
        // A name that leads nowhere is the user's; anything else is the store's trouble.
        if (failed == GIT_ENOTFOUND || failed == GIT_EINVALIDSPEC || failed == GIT_EAMBIGUOUS) {
            error = "unknown revision '" + revision + "'";
            return false;
        }
        return Failed("cannot read revision '" + revision + "'", error);
    }
    Owned<git_object> object(found);
    git_object* peeled = nullptr;
    // Follows an annotated tag to the commit it points at; a revision that leads to a tree or a
    // blob cannot be peeled and is refused.
    if (git_object_peel(&peeled, object.get(), GIT_OBJECT_COMMIT) != 0) {
        error = "'" + revision + "' names no commit";
        return false;
    }
    // Peeling hands out a reference of its own, even when the object was a commit already, so both
    // need an owner.
    Owned<git_object> owned(peeled);
    commit = FromGit(git_object_id(peeled));
    return true;
}

bool GitRepository::ReadCommit(const ObjectId& id, Commit& commit, std::string& error) {
    const git_oid oid = ToGit(id);
    git_commit* found = nullptr;
    if (git_commit_lookup(&found, m_repository, &oid) != 0) {
        return Failed("cannot read commit " + id.Hex(), error);
    }
    Owned<git_commit> owned(found);
    commit.id = id;
    commit.tree = FromGit(git_commit_tree_id(found));
    commit.time = git_commit_time(found);
    // Callers reuse one Commit for many reads, so the parents of the previous one must go first.
    commit.parents.clear();
    // The boundary of a shallow clone names parents that are not there.
    if (m_shallow.count(id) == 0) {
        const unsigned n = git_commit_parentcount(found);
        for (unsigned i = 0; i < n; ++i) {
            commit.parents.push_back(FromGit(git_commit_parent_id(found, i)));
        }
    }
    return true;
}

// Lists one level only; a folder's own entries take another call with its id. On failure `entries`
// keeps what it held.
bool GitRepository::ReadTree(const ObjectId& tree, std::vector<TreeEntry>& entries,
                             std::string& error) {
    const git_oid oid = ToGit(tree);
    git_tree* found = nullptr;
    if (git_tree_lookup(&found, m_repository, &oid) != 0) {
        return Failed("cannot read tree " + tree.Hex(), error);
    }
    Owned<git_tree> owned(found);
    const std::size_t n = git_tree_entrycount(found);
    entries.clear();
    entries.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const git_tree_entry* entry = git_tree_entry_byindex(found, i);
        TreeEntry item;
        // Copied into the item, since the name belongs to the tree, which is freed on return.
        item.name = git_tree_entry_name(entry);
        item.id = FromGit(git_tree_entry_id(entry));
        switch (git_tree_entry_filemode(entry)) {
            case GIT_FILEMODE_TREE:
                item.kind = EntryKind::Folder;
                break;
            case GIT_FILEMODE_LINK:
                item.kind = EntryKind::Link;
                break;
            case GIT_FILEMODE_COMMIT:
                // The id of such an entry is a commit of another repository, so it cannot be
                // expected in this store.
                item.kind = EntryKind::Submodule;
                break;
            default:
                // Plain and executable files both end up here.
                item.kind = EntryKind::File;
                break;
        }
        entries.push_back(std::move(item));
    }
    return true;
}

bool GitRepository::BlobSize(const ObjectId& blob, std::uint64_t& size, std::string& error) {
    git_odb* odb = nullptr;
    if (git_repository_odb(&odb, m_repository) != 0) {
        return Failed("cannot open the object store", error);
    }
    // The store is reference-counted: this drops the reference taken above, while the repository
    // keeps its own.
    Owned<git_odb> owned(odb);
    const git_oid oid = ToGit(blob);
    size_t length = 0;
    git_object_t type = GIT_OBJECT_INVALID;
    if (git_odb_read_header(&length, &type, odb, &oid) != 0) {
        return Failed("cannot read blob " + blob.Hex(), error);
    }
    // The header lookup finds an object of any type, so a commit or tree id has to be turned away
    // here.
    if (type != GIT_OBJECT_BLOB) {
        error = "object " + blob.Hex() + " is no blob";
        return false;
    }
    size = length;
    return true;
}

bool GitRepository::ReadBlob(const ObjectId& blob, std::string& content, std::string& error) {
    const git_oid oid = ToGit(blob);
    git_blob* found = nullptr;
    if (git_blob_lookup(&found, m_repository, &oid) != 0) {
        return Failed("cannot read blob " + blob.Hex(), error);
    }
    Owned<git_blob> owned(found);
    const auto* data = static_cast<const char*>(git_blob_rawcontent(found));
    // The bytes belong to the blob and must be copied before it is freed. Passing the length keeps
    // NUL bytes, which the binary test depends on.
    content.assign(data, static_cast<std::size_t>(git_blob_rawsize(found)));
    return true;
}
