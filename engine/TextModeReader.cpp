// SPDX-License-Identifier: MIT
#include "TextModeReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// Turns raw bytes of a source into text-mode pieces inside one fixed buffer. Next looks for an LF
// in the unread bytes between m_pos and m_end, and calls Refill when they don't cover a full piece
// and the end isn't known. Refill moves those bytes to the front and reads behind them, so
// pointers from an earlier piece are then stale. Reset must name a source before the first Next.
constexpr std::size_t kCapacity = TextModeReader::kMaxLimit + 1 + TextModeReader::kBlockSize;
constexpr char kCtrlZ = 0x1A;
}  // namespace

std::ptrdiff_t FdByteSource::Read(char* buffer, std::size_t capacity) {
    // Spares the last system call: once the expected bytes have arrived and the last read came
    // back short, the end is reported at once. Without an expected size, read() itself has to
    // return 0.
    if (m_expected > 0 && m_short && m_got >= m_expected) {
        return 0;
    }
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, capacity);
        if (n >= 0 || errno != EINTR) {
            if (n > 0) {
                m_got += n;
            }
            m_short = n >= 0 && static_cast<std::size_t>(n) < capacity;
            return n;
        }
    }
}

TextModeReader::TextModeReader() : m_buffer(new char[kCapacity]) {}

void TextModeReader::Reset(ByteSource& source) {
    m_source = &source;
    m_pos = m_end = 0;
    m_bytesRead = 0;
    m_eof = m_error = m_sawNul = false;
}

void TextModeReader::Refill(std::size_t wanted) {
    char* const buf = m_buffer.get();
    if (m_pos > 0) {
        std::memmove(buf, buf + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_pos = 0;
    }
    // Even at the largest limit, at least kBlockSize bytes are free here, so a read never asks for
    // zero bytes and 0 can only mean the end.
    while (m_end < wanted && !m_eof && !m_error) {
        const std::ptrdiff_t n = m_source->Read(buf + m_end, kCapacity - m_end);
        if (n < 0) {
            m_error = true;
            break;
        }
        if (n == 0) {
            m_eof = true;
            break;
        }
        const auto got = static_cast<std::size_t>(n);
        std::size_t kept = got;
        if (const void* z = std::memchr(buf + m_end, kCtrlZ, got)) {
            kept = static_cast<std::size_t>(static_cast<const char*>(z) - (buf + m_end));
            m_eof = true;  // the Ctrl-Z and everything after it are never read
        }
        if (!m_sawNul && std::memchr(buf + m_end, '\0', kept) != nullptr) {
            m_sawNul = true;
        }
        m_bytesRead += kept;
        m_end += kept;
        if (m_eof) {
            break;
        }
    }
}

TextModeReader::Status TextModeReader::Next(const char*& data, std::size_t& size,
                                            std::size_t limit) {
    limit = std::clamp<std::size_t>(limit, 1, kMaxLimit);
    // A piece of `limit` characters may need one byte more: the LF of a closing CR LF.
    const std::size_t window = limit + 1;
    if (m_end - m_pos < window && !m_eof) {
        // A read that was interrupted and then repeated may leave its mark in errno; the caller
        // sees a change only on a real error.
        const int saved = errno;
        Refill(window);
        if (!m_error) {
            errno = saved;
        }
    }
    const std::size_t avail = m_end - m_pos;
    if (avail == 0) {
        return m_error ? Status::Error : Status::End;
    }
    char* const p = m_buffer.get() + m_pos;
    const std::size_t span = std::min(avail, window);
    if (auto* lf = static_cast<char*>(std::memchr(p, '\n', span))) {
        const auto len = static_cast<std::size_t>(lf - p) + 1;
        // Tested before the limit, because the CR is dropped: with limit 4, "abc", CR, LF is five
        // bytes but a piece of four.
        if (len >= 2 && lf[-1] == '\r') {
            lf[-1] = '\n';  // CR LF reads as one LF
            data = p;
            size = len - 1;
            m_pos += len;
            return Status::Piece;
        }
        // With limit 4, "abcd" and a bare LF don't fit: the piece is "abcd" and the LF comes alone
        // in the next one.
        if (len <= limit) {
            data = p;
            size = len;
            m_pos += len;
            return Status::Piece;
        }
    } else if (avail < window && !m_eof) {
        // Only a read error stops short of the window while the file goes on.
        return Status::Error;
    }
    data = p;
    size = std::min(avail, limit);
    m_pos += size;
    return Status::Piece;
}
