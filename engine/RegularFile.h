// SPDX-License-Identifier: MIT
// Opening a file for counting: read-only, and only when it is a regular file (or a link to
// one), so that a FIFO, a device or a directory fails at once instead of blocking or reading
// forever. What is read from it is left to the caller.
#pragma once

#include <cstdint>

// The descriptor, or -1 with errno set (EISDIR for a directory, ENXIO for any other kind
// of file that is not a regular one). `size`, when given, receives the file's size at the
// open, which a reader may take as a hint of where the end is.
int OpenRegularFile(const char* linuxPath, std::int64_t* size = nullptr);
// The same for a path relative to an open folder (POSIX systems only); without
// `followLink`, a symbolic link at `path` fails with ELOOP.
int OpenRegularFileAt(int folderFd, const char* path, std::int64_t* size = nullptr,
                      bool followLink = true);
