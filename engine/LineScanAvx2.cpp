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
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {
namespace avx2 {

struct Masks {
    std::uint64_t lf, trim, blank, slash, star, nul;
};

inline std::uint64_t Bits32(__m256i eq, unsigned shift) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(eq)))
           << shift;
}

inline Masks Load64(const char* p) {
    Masks m{0, 0, 0, 0, 0, 0};
    for (unsigned i = 0; i < 2; ++i) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
        const __m256i lf = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'));
        const __m256i blank = _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\t')),
                                              _mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')));
        const __m256i trim = _mm256_or_si256(_mm256_or_si256(blank, lf),
                                             _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')));
        m.lf |= Bits32(lf, 32 * i);
        m.trim |= Bits32(trim, 32 * i);
        m.blank |= Bits32(blank, 32 * i);
        m.slash |= Bits32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('/')), 32 * i);
        m.star |= Bits32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('*')), 32 * i);
        m.nul |= Bits32(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()), 32 * i);
    }
    return m;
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
