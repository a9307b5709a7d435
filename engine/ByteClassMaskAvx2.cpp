// SPDX-License-Identifier: MIT
// The AVX2 build of the byte-class masks: the set is looked up by the two halves of each
// byte (one shuffle each), 32 bytes at a time. Only this file is compiled for AVX2, through a
// target attribute, and it runs only after the processor said it has AVX2.
#include <cstring>

#include "ByteClassMask.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KELMORA_HAVE_AVX2_MASK 1
#include <immintrin.h>
#endif

#if defined(KELMORA_HAVE_AVX2_MASK)

bool ByteClassAvx2Built() {
    return true;
}

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

struct Half {
    std::uint32_t special, text, lf, open, close;
};

// The tables and constants of one Load, kept in registers across its loop.
struct Lookup {
    __m256i low, high;          // the set, by the low and the high half of each byte
    __m256i kindLow, kindHigh;  // white space and brackets, the same way
    __m256i nibble, zero, lf, space, opens, closes;

    explicit Lookup(const ByteClassMask::Tables& tables)
        : low(_mm256_broadcastsi128_si256(
              _mm_load_si128(reinterpret_cast<const __m128i*>(tables.low.data())))),
          high(_mm256_broadcastsi128_si256(
              _mm_load_si128(reinterpret_cast<const __m128i*>(tables.high.data())))),
          // By the low half: TAB to CR (9 to 13) and LF 16, space (0x20) 32; "(" 1, ")" 2,
          // "[{" 4, "]}" 8. By the high half: 0 takes 16, 2 takes 32 and the round brackets,
          // 5 and 7 the square and curly ones.
          kindLow(_mm256_setr_epi8(32, 0, 0, 0, 0, 0, 0, 0, 1, 16 | 2, 16, 16 | 4, 16, 16 | 8, 0, 0,
                                   32, 0, 0, 0, 0, 0, 0, 0, 1, 16 | 2, 16, 16 | 4, 16, 16 | 8, 0,
                                   0)),
          kindHigh(_mm256_setr_epi8(16, 0, 32 | 3, 0, 0, 12, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0,
                                    32 | 3, 0, 0, 12, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0)),
          nibble(_mm256_set1_epi8(0x0F)),
          zero(_mm256_setzero_si256()),
          lf(_mm256_set1_epi8('\n')),
          space(_mm256_set1_epi8(16 | 32)),
          opens(_mm256_set1_epi8(1 | 4)),
          closes(_mm256_set1_epi8(2 | 8)) {}
};

inline std::uint32_t Bits(__m256i v) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}

template <bool kBrackets>
__attribute__((always_inline)) inline Half Load32(const char* p, const Lookup& t) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), t.nibble);
    const __m256i classes =
        _mm256_and_si256(_mm256_shuffle_epi8(t.low, v), _mm256_shuffle_epi8(t.high, hi));
    const __m256i kind =
        _mm256_and_si256(_mm256_shuffle_epi8(t.kindLow, v), _mm256_shuffle_epi8(t.kindHigh, hi));
    Half h{~Bits(_mm256_cmpeq_epi8(classes, t.zero)),
           Bits(_mm256_cmpeq_epi8(_mm256_and_si256(kind, t.space), t.zero)),
           Bits(_mm256_cmpeq_epi8(v, t.lf)), 0, 0};
    if constexpr (kBrackets) {
        h.open = ~Bits(_mm256_cmpeq_epi8(_mm256_and_si256(kind, t.opens), t.zero));
        h.close = ~Bits(_mm256_cmpeq_epi8(_mm256_and_si256(kind, t.closes), t.zero));
    }
    return h;
}

// Half a word of masks, bytes 32 `half` to 32 `half` + 31 of word `w` (the low half first).
inline void Store(std::uint64_t* words, std::size_t w, int half, std::uint32_t bits) {
    std::memcpy(reinterpret_cast<char*>(words + w) + 4 * half, &bits, sizeof bits);
}

template <bool kBrackets>
void Load(const ByteClassMask::Tables& tables, const char* data, std::size_t size,
          std::uint64_t* special, std::uint64_t* text, std::uint64_t* lf, std::uint64_t* open,
          std::uint64_t* close) {
    const Lookup t(tables);
    const std::size_t whole = size / 64;
    for (std::size_t w = 0; w < whole; ++w) {
        for (int half = 0; half < 2; ++half) {
            const Half h = Load32<kBrackets>(data + w * 64 + 32 * half, t);
            Store(special, w, half, h.special);
            Store(text, w, half, h.text);
            Store(lf, w, half, h.lf);
            if constexpr (kBrackets) {
                Store(open, w, half, h.open);
                Store(close, w, half, h.close);
            }
        }
    }
    const std::size_t n = size - whole * 64;
    if (n == 0) {
        return;
    }
    // The last bytes, padded; the bits past them are cut off.
    alignas(32) char tail[64];
    std::memcpy(tail, data + whole * 64, n);
    std::memset(tail + n, ' ', 64 - n);
    const Half a = Load32<kBrackets>(tail, t);
    const Half b = Load32<kBrackets>(tail + 32, t);
    const std::uint64_t valid = (std::uint64_t{1} << n) - 1;
    special[whole] = (a.special | std::uint64_t{b.special} << 32) & valid;
    text[whole] = (a.text | std::uint64_t{b.text} << 32) & valid;
    lf[whole] = (a.lf | std::uint64_t{b.lf} << 32) & valid;
    if constexpr (kBrackets) {
        open[whole] = (a.open | std::uint64_t{b.open} << 32) & valid;
        close[whole] = (a.close | std::uint64_t{b.close} << 32) & valid;
    }
}

}  // namespace

void LoadByteClassAvx2(const ByteClassMask::Tables& tables, const char* data, std::size_t size,
                       std::uint64_t* special, std::uint64_t* text, std::uint64_t* lf,
                       std::uint64_t* open, std::uint64_t* close) {
    if (open != nullptr) {
        Load<true>(tables, data, size, special, text, lf, open, close);
    } else {
        Load<false>(tables, data, size, special, text, lf, open, close);
    }
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

bool ByteClassAvx2Built() {
    return false;
}

// Never chosen without AVX2 in the build.
void LoadByteClassAvx2(const ByteClassMask::Tables&, const char*, std::size_t, std::uint64_t*,
                       std::uint64_t*, std::uint64_t*, std::uint64_t*, std::uint64_t*) {}

#endif
