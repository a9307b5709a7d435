// SPDX-License-Identifier: MIT
// Text of the program's 8-bit strings as characters: a text that is well-formed UTF-8 (as
// file names on Linux are) reads as UTF-8, any other byte by byte in the ANSI code page
// (Windows-1252). What the bytes are stays the caller's; these only read them.
#pragma once

#include <string>
#include <string_view>

namespace ansi_text {

// The code points of the ANSI code page's bytes 0x80 to 0x9F; the rest are Latin-1's own.
// The five unassigned bytes keep their own values, as the system's conversion does.
inline constexpr unsigned short kAnsiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The character of one byte of the ANSI code page.
inline char32_t AnsiToUnicode(unsigned char c) {
    return c >= 0x80 && c <= 0x9F ? char32_t{kAnsiHigh[c - 0x80]} : char32_t{c};
}

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF).
inline bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80                 ? 0
                          : c >= 0xC2 && c <= 0xDF ? 1
                          : c >= 0xE0 && c <= 0xEF ? 2
                          : c >= 0xF0 && c <= 0xF4 ? 3
                                                   : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0)) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) !=
                0x80) {
                return false;
            }
        }
        const unsigned char next = extra > 0 ? static_cast<unsigned char>(text[i + 1]) : 0;
        if ((c == 0xE0 && next < 0xA0) || (c == 0xED && next >= 0xA0) ||
            (c == 0xF0 && next < 0x90) || (c == 0xF4 && next >= 0x90)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The characters of a text: decoded as UTF-8 when `utf8`, otherwise byte by byte in the ANSI
// code page.
inline std::u32string DecodeText(std::string_view text, bool utf8) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!utf8 || c < 0x80) {
            out += AnsiToUnicode(c);
            ++i;
            continue;
        }
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        char32_t code = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            code = (code << 6) |
                   (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        out += code;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The byte of a character in the ANSI code page (as WinAnsiEncoding holds it), or -1 when
// it has none.
inline int UnicodeToAnsi(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<int>(c);
    }
    for (int i = 0; i < 32; ++i) {
        if (kAnsiHigh[i] == c) {
            return 0x80 + i;
        }
    }
    return -1;
}

}  // namespace ansi_text
