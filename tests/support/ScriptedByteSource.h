// SPDX-License-Identifier: MIT
// ScriptedByteSource: bytes held in memory, handed to the text-mode reader as a file might
// hand them: in reads of at most `chunk` bytes, so that reads end anywhere, and, when asked,
// failing with EIO once `failAt` bytes have been given. The engine's MemoryByteSource gives
// all it can at once and never fails. It keeps a view: the caller keeps the bytes alive.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/ByteSource.h"

class ScriptedByteSource : public ByteSource {
  public:
    static constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

    explicit ScriptedByteSource(std::string_view bytes, std::size_t chunk = kWhole,
                                std::size_t failAt = kNever)
        : m_bytes(bytes), m_chunk(chunk == 0 ? 1 : chunk), m_failAt(failAt) {}

    std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
        if (m_pos >= m_failAt) {
            errno = EIO;
            return -1;
        }
        std::size_t n = std::min({capacity, m_chunk, m_bytes.size() - m_pos});
        if (m_failAt != kNever) {
            n = std::min(n, m_failAt - m_pos);
        }
        if (n > 0) {
            std::memcpy(buffer, m_bytes.data() + m_pos, n);
        }
        m_pos += n;
        return static_cast<std::ptrdiff_t>(n);
    }

  private:
    std::string_view m_bytes;
    std::size_t m_chunk;
    std::size_t m_failAt;
    std::size_t m_pos = 0;
};
