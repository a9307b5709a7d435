// SPDX-License-Identifier: MIT
// ByteClassMask: a set of ASCII bytes and the bit masks of a block of text against it, 64
// bytes to a word: which bytes are in the set, and which are not white space, and on request
// where the brackets stand (for callers that keep a bracket depth). The masks come
// from the same vector units as the line scan (plain C++, SSE2, AVX2, the best one chosen
// once at run time). What the bytes mean is left to the caller.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class ByteClassMask {
  public:
    enum class Path { Plain, Sse2, Avx2 };
    static constexpr std::size_t kWords = 64;  // words of one Load: 4 KiB of text

    ByteClassMask();
    // Adds a byte below 0x80 to the set.
    void Add(unsigned char c);
    bool Has(unsigned char c) const { return m_has[c]; }

    // Masks of `size` bytes at `data` (at most 64 * kWords), one bit a byte, word i for the
    // bytes 64 i to 64 i + 63; the bits past `size` are clear. `special`: the byte is in the
    // set. `text`: the byte is not white space (space, TAB, LF, VT, FF, CR). `lf`: it is LF.
    // `open` and `close`, when given: the byte is one of "([{", one of ")]}".
    void Load(const char* data, std::size_t size, std::uint64_t* special, std::uint64_t* text,
              std::uint64_t* lf, std::uint64_t* open = nullptr,
              std::uint64_t* close = nullptr) const;
    // The same through one path, for tests.
    void Load(Path path, const char* data, std::size_t size, std::uint64_t* special,
              std::uint64_t* text, std::uint64_t* lf, std::uint64_t* open = nullptr,
              std::uint64_t* close = nullptr) const;
    static bool Available(Path path);

    // What the vector paths read (public for the build that holds them).
    struct Tables {
        alignas(32) std::array<unsigned char, 16> low;   // by the low four bits: the classes
        alignas(32) std::array<unsigned char, 16> high;  // by the high four bits
        std::array<unsigned char, 128> list;             // the members, for SSE2
        std::size_t count = 0;
    };

  private:
    std::array<bool, 256> m_has{};
    Tables m_tables{};
};
