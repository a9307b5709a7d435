// SPDX-License-Identifier: MIT
// The AVX2 build of the line scan. Only this file is compiled for AVX2, through a target
// attribute on its functions rather than a compiler flag, so the rest of the program runs
// on any x86 processor; the scan is called only after the processor said it has AVX2.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "LineScan.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KELMORA_HAVE_AVX2_SCAN 1
#include <immintrin.h>
#endif

namespace linescan {

#if defined(KELMORA_HAVE_AVX2_SCAN)

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt")
#endif

namespace {
namespace avx2 {

struct Masks {
    std::uint64_t lf, trim, blank, slash, star, nul;
};

inline std::uint64_t Bits32(__m256i eq) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(eq));
}

struct Half {
    std::uint64_t lf, trim, blank, slash, star, nul;
};

__attribute__((always_inline)) inline Half Load32(const char* p) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i lf = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'));
    const __m256i blank = _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\t')),
                                          _mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')));
    const __m256i trim =
        _mm256_or_si256(_mm256_or_si256(blank, lf), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')));
    return {Bits32(lf),
            Bits32(trim),
            Bits32(blank),
            Bits32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('/'))),
            Bits32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('*'))),
            Bits32(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()))};
}

__attribute__((always_inline)) inline Masks Load64(const char* p) {
    const Half a = Load32(p);
    const Half b = Load32(p + 32);
    return {a.lf | b.lf << 32,       a.trim | b.trim << 32, a.blank | b.blank << 32,
            a.slash | b.slash << 32, a.star | b.star << 32, a.nul | b.nul << 32};
}

inline int PopCount(std::uint64_t m) {
    return __builtin_popcountll(m);
}

#include "LineScanKernel.inl"

}  // namespace avx2
}  // namespace

std::size_t ScanAvx2(const char* data, std::size_t size, bool mayHoldNul,
                     LineClassifier::Depth& depth, FileTally& tally) {
    return avx2::Scan(data, size, mayHoldNul, depth, tally);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

// Without AVX2 in this build the scan is never chosen; SSE2 stands in for it.
std::size_t ScanAvx2(const char* data, std::size_t size, bool mayHoldNul,
                     LineClassifier::Depth& depth, FileTally& tally) {
    return ScanSse2(data, size, mayHoldNul, depth, tally);
}

#endif

}  // namespace linescan
