// SPDX-License-Identifier: MIT
// A test of what only POSIX has (FIFOs, device nodes, permission bits, root, symbolic links
// as the program follows them) starts with KELMORA_POSIX_ONLY("what"): on Windows it is
// skipped with that reason, not left out, so the report shows what did not run there.
// KELMORA_WINDOWS_ONLY is the same the other way round.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define KELMORA_POSIX_ONLY(what) GTEST_SKIP() << "needs POSIX: " << (what)
#else
#define KELMORA_POSIX_ONLY(what) static_cast<void>(what)
#endif

#ifdef _WIN32
#define KELMORA_WINDOWS_ONLY(what) static_cast<void>(what)
#else
#define KELMORA_WINDOWS_ONLY(what) GTEST_SKIP() << "needs Windows: " << (what)
#endif
