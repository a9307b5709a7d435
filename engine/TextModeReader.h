// SPDX-License-Identifier: MIT
// TextModeReader: reads a file the way text-mode ReadString with a limit sees it, in
// large blocks. CR LF reads as LF, every other CR stays, a Ctrl-Z byte ends the file, NUL
// passes unchanged, and each piece runs through the next LF but holds at most `limit`
// characters. Pieces are handed out in place, without a copy; opening files and deciding
// what a piece means are left to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ByteSource.h"

class TextModeReader {
  public:
    // The limit that ReadString(buffer, 2047) gives: 2046 characters and the NUL.
    static constexpr std::size_t kPieceLimit = 2046;
    // The largest limit a single piece may have.
    static constexpr std::size_t kMaxLimit = 64 * 1024;
    static constexpr std::size_t kBlockSize = 64 * 1024;

    enum class Status { Piece, End, Error };

    TextModeReader();
    explicit TextModeReader(ByteSource& source) : TextModeReader() { Reset(source); }
    TextModeReader(const TextModeReader&) = delete;
    TextModeReader& operator=(const TextModeReader&) = delete;

    // Starts over on another source; the buffer is kept.
    void Reset(ByteSource& source);

    // The next piece: `data` points into the reader's buffer and stays valid until the next
    // call. End when no character is left; Error after a read error (errno is kept).
    Status Next(const char*& data, std::size_t& size, std::size_t limit = kPieceLimit);

    // The bytes read and not yet handed out, in place: whole lines and the start of one.
    // A caller that takes some of them itself says how many with Skip.
    void Pending(const char*& data, std::size_t& size) const {
        data = m_buffer.get() + m_pos;
        size = m_end - m_pos;
    }
    // Takes `n` bytes of the pending ones, all of them whole lines that a piece would hold.
    void Skip(std::size_t n) { m_pos += n; }

    // False when no NUL byte was read since the last Reset: the pieces handed out so far
    // hold none, so a caller may skip looking for one.
    bool MayHoldNul() const { return m_sawNul; }

    // Raw bytes taken from the source so far (up to a Ctrl-Z, if the file holds one).
    std::uint64_t BytesRead() const { return m_bytesRead; }

  private:
    void Refill(std::size_t wanted);

    std::unique_ptr<char[]> m_buffer;
    ByteSource* m_source = nullptr;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::uint64_t m_bytesRead = 0;
    bool m_eof = false;
    bool m_error = false;
    bool m_sawNul = false;
};
