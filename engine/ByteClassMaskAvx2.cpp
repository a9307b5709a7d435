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

template <bool kBrackets>
__attribute__((always_inline)) inline Half Load32(const char* p, __m256i low, __m256i high) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
    std::uint32_t open = 0;
    std::uint32_t close = 0;
    if constexpr (kBrackets) {
        // The brackets by the two halves of each byte, as for the set: "(" 0x28 and ")" 0x29
        // by 1 and 2, "[{" 0x5B 0x7B by 4, "]}" 0x5D 0x7D by 8.
        const __m256i byLow = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 4, 0, 8, 0, 0, 0, 0,
                                               0, 0, 0, 0, 0, 0, 1, 2, 0, 4, 0, 8, 0, 0);
        const __m256i byHigh = _mm256_setr_epi8(0, 0, 3, 0, 0, 12, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0, 3, 0, 0, 12, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0);
        const __m256i kind =
            _mm256_and_si256(_mm256_shuffle_epi8(byLow, v), _mm256_shuffle_epi8(byHigh, hi));
        const __m256i zero = _mm256_setzero_si256();
        open = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_cmpeq_epi8(_mm256_and_si256(kind, _mm256_set1_epi8(5)), zero)));
        close = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_cmpeq_epi8(_mm256_and_si256(kind, _mm256_set1_epi8(10)), zero)));
    }
    const __m256i classes =
        _mm256_and_si256(_mm256_shuffle_epi8(low, v), _mm256_shuffle_epi8(high, hi));
    const __m256i none = _mm256_cmpeq_epi8(classes, _mm256_setzero_si256());
    const __m256i x = _mm256_sub_epi8(v, _mm256_set1_epi8('\t'));
    const __m256i ctl = _mm256_cmpeq_epi8(_mm256_min_epu8(x, _mm256_set1_epi8(4)), x);
    const __m256i space = _mm256_or_si256(ctl, _mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')));
    return {~static_cast<std::uint32_t>(_mm256_movemask_epi8(none)),
            ~static_cast<std::uint32_t>(_mm256_movemask_epi8(space)),
            static_cast<std::uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')))),
            open, close};
}

template <bool kBrackets>
void Load(const ByteClassMask::Tables& tables, const char* data, std::size_t size,
          std::uint64_t* special, std::uint64_t* text, std::uint64_t* lf, std::uint64_t* open,
          std::uint64_t* close) {
    const __m128i low128 = _mm_load_si128(reinterpret_cast<const __m128i*>(tables.low.data()));
    const __m128i high128 = _mm_load_si128(reinterpret_cast<const __m128i*>(tables.high.data()));
    const __m256i low = _mm256_broadcastsi128_si256(low128);
    const __m256i high = _mm256_broadcastsi128_si256(high128);
    const std::size_t words = (size + 63) / 64;
    alignas(32) char tail[64];
    for (std::size_t w = 0; w < words; ++w) {
        const char* p = data + w * 64;
        const std::size_t n = size - w * 64;
        if (n < 64) {
            std::memcpy(tail, p, n);
            std::memset(tail + n, ' ', 64 - n);  // cut off below
            p = tail;
        }
        const Half a = Load32<kBrackets>(p, low, high);
        const Half b = Load32<kBrackets>(p + 32, low, high);
        const std::uint64_t valid = n < 64 ? (std::uint64_t{1} << n) - 1 : ~std::uint64_t{0};
        special[w] = (a.special | std::uint64_t{b.special} << 32) & valid;
        text[w] = (a.text | std::uint64_t{b.text} << 32) & valid;
        lf[w] = (a.lf | std::uint64_t{b.lf} << 32) & valid;
        if constexpr (kBrackets) {
            open[w] = (a.open | std::uint64_t{b.open} << 32) & valid;
            close[w] = (a.close | std::uint64_t{b.close} << 32) & valid;
        }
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
