// SPDX-License-Identifier: MIT
#include "FileIo.h"

#include "engine/InstalledService.h"

namespace {

// Keeps no state of its own, so one shared instance can serve every caller when nothing is
// installed.
FileIo g_plainIo;

}  // namespace

FileIo& FileIo::Process() {
    FileIo* io = InstalledService<FileIo>::Get();
    return io != nullptr ? *io : g_plainIo;
}

FileIo* FileIo::Install(FileIo* io) {
    return InstalledService<FileIo>::Install(io);
}
