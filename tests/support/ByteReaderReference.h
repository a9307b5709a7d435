// SPDX-License-Identifier: MIT
// The plain reference for the block reader: text mode one byte at a time, as the C run
// time's getc and fgets see a file. Kept simple on purpose; the block reader must agree
// with it on every input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ByteReaderReference {
  public:
    explicit ByteReaderReference(std::string_view bytes) : m_bytes(bytes) {}

    // The next character as text mode reads it, or -1 at the end.
    int GetChar() {
        if (m_pos >= m_bytes.size() || m_bytes[m_pos] == '\x1A') {
            m_pos = m_bytes.size();
            return -1;
        }
        const char c = m_bytes[m_pos++];
        if (c == '\r' && m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') {
            ++m_pos;
            return '\n';
        }
        return static_cast<unsigned char>(c);
    }

    // fgets(buffer, limit + 1): up to `limit` characters, through the next LF.
    bool ReadPiece(std::string& piece, std::size_t limit) {
        piece.clear();
        while (piece.size() < limit) {
            const int c = GetChar();
            if (c < 0) {
                break;
            }
            piece += static_cast<char>(c);
            if (c == '\n') {
                break;
            }
        }
        return !piece.empty();
    }

    static std::vector<std::string> AllPieces(std::string_view bytes, std::size_t limit) {
        ByteReaderReference reader(bytes);
        std::vector<std::string> pieces;
        std::string piece;
        while (reader.ReadPiece(piece, limit)) {
            pieces.push_back(piece);
        }
        return pieces;
    }

  private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};
