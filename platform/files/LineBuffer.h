// SPDX-License-Identifier: MIT
// The process's one line buffer: 2048 bytes that the counting run reads and formats into and
// that project open and printing fetch Results box lines into. Only user-interface commands
// use it, one at a time. PrepareLineFetch readies it for an edit control's line fetch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/CountingRun.h"

// The counting run's buffer and read limit: the same buffer serves both.
inline constexpr std::size_t kLineBufferBytes = kLineBufferSize;
inline constexpr std::uint16_t kLineFetchCapacity = kReadLimit;

inline char g_szLineBuffer[kLineBufferBytes];

// Zero-fills the buffer and puts the capacity 2047 in its first 16-bit word, so that the
// fetched line is always NUL-terminated.
inline void PrepareLineFetch(char* buffer) {
    std::memset(buffer, 0, kLineBufferBytes);
    const std::uint16_t capacity = kLineFetchCapacity;
    std::memcpy(buffer, &capacity, sizeof capacity);
}
