// SPDX-License-Identifier: MIT
// SaveTarget: the system's side of CSaveFile, the one way the programs write a file. Open
// looks at what the path names and chooses how to write it: a regular file (or the regular
// file a link leads to) is replaced from a temporary file in its folder, renamed over it
// only by Commit; a FIFO or a device is opened and written directly, never unlinked; a
// folder is refused; a file the user may write in a folder they may not is written in
// place. Every result is 0 or the errno value of the call that failed; naming the file and
// raising are CSaveFile's. Each system has its own implementation of this header
// (SaveTargetPosix.cpp, SaveTargetWin32.cpp).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class SaveTarget {
  public:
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
    // far as the bytes went).
    int Commit();
    // Drops the temporary file; the target stays as it was. Never fails.
    void Discard();

    Kind GetKind() const;
    // The temporary file's path while it has a name (an unnamed one has none).
    std::string GetTemporaryPath() const;

  private:
    struct State;
    std::unique_ptr<State> m_state;
};
