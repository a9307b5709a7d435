// SPDX-License-Identifier: MIT
// SaveTarget: the system's side of CSaveFile, the one way the programs write a file. Open
// resolves what the path names once and chooses how to write it: a regular file (or the
// regular file a link leads to) is replaced from a temporary file in its folder, which
// carries the file's owner, mode and extended attributes and is renamed over it only by
// Commit, and only while the name still names the file Open found; a FIFO or a device is
// opened and written directly, never unlinked; a folder is refused; a file whose owner or
// attributes a replacement could not keep, or that the user may write in a folder they may
// not, is written in place. Every result is 0, the errno value of the call that failed, or
// kNameChanged; naming the file and raising are CSaveFile's. What every system shares is in
// SaveTarget.cpp; each system has its own file for the rest (SaveTargetPosix.cpp,
// SaveTargetWin32.cpp).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class SaveTarget {
  public:
    // The result when the target's name was given to another file (or a new file was made
    // under it) while the save went on: nothing is replaced. No errno value is this one.
    static constexpr int kNameChanged = 0x4b4d0001;
    // The words for a result: the system's for an errno value, ours for kNameChanged.
    static std::string Describe(int reason);

    enum class Kind {
        none,     // not open
        replace,  // a temporary file, renamed over the target (or made it) on Commit
        direct,   // a FIFO or a device: the bytes go straight to it
        inPlace,  // the file itself, rewritten and cut to the new length on Commit
    };

    SaveTarget();
    // Discards what Commit has not finished.
    ~SaveTarget();
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;

    // Prepares writing `path`; the target itself is not changed yet (but for direct
    // writing, which changes it as the bytes come).
    int Open(const std::string& path);
    // Writes all of `count` bytes.
    int Write(const void* bytes, std::size_t count);
    // Flushes the bytes to the disk and puts them in the target's place. After a failure
    // the temporary file is gone and the target is as it was (for in-place writing, as
    // far as the bytes went); where the name no longer names the file Open found, the
    // result is kNameChanged and neither file is touched.
    int Commit();
    // Drops the temporary file; the target stays as it was. Never fails.
    void Discard();

    Kind GetKind() const;
    // The temporary file's path while it has a name (an unnamed one has none).
    std::string GetTemporaryPath() const;

  private:
    // What the system's side keeps besides the descriptor: the temporary file, the folder.
    struct System;
    struct SystemDeleter {
        void operator()(System* system) const;
    };

    // The system's side. OpenOnSystem sets m_kind and m_fd; CommitReplace flushes the
    // temporary file and puts it in place; CutToLength ends an in-place file after the
    // bytes written; DropSystem lets go of what the system's side holds (m_fd is closed).
    static System* NewSystem();
    int OpenOnSystem(const std::string& path);
    int CommitReplace();
    int CutToLength(std::size_t length);
    void DropSystem();
    std::string SystemTemporaryPath() const;

    Kind m_kind = Kind::none;
    int m_fd = -1;
    std::string m_held;  // direct and in-place writing: the bytes Commit writes
    std::unique_ptr<System, SystemDeleter> m_system;
};
