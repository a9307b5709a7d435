// SPDX-License-Identifier: MIT
#include "LineScan.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/BitCount.h"
#include "engine/CpuFeatures.h"

// SSE2 is there on every x86-64 processor. A 32-bit x86 build that does not assume it (the
// Windows one) still compiles the SSE2 scan, through a target attribute, and runs it when
// the processor has SSE2.
#if defined(__SSE2__)
#define KELMORA_SSE2_SCAN 1
#include <emmintrin.h>
#elif defined(__i386__) && (defined(__GNUC__) || defined(__clang__))
#define KELMORA_SSE2_SCAN 2
#include <emmintrin.h>
#endif

namespace linescan {

LineClassifier::Depth ClassifyByRules(const char* line, std::size_t size,
                                      LineClassifier::Depth depth, FileTally& tally) {
    LineClassifier classifier(depth);
    classifier.ClassifyLine(line, size, tally);
    return classifier.depth();
}

namespace {

// The plain build: the masks a byte at a time, for processors without a vector unit the
// scan knows.
namespace plain {

struct Masks {
    std::uint64_t lf, trim, blank, slash, star, nul;
};

// Without a population-count instruction to rely on: the bits summed in place.
using ::PopCount;

inline Masks Load64(const char* p) {
    Masks m{0, 0, 0, 0, 0, 0};
    for (unsigned i = 0; i < 64; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        switch (p[i]) {
            case '\n':
                m.lf |= bit;
                m.trim |= bit;
                break;
            case '\r':
                m.trim |= bit;
                break;
            case '\t':
            case ' ':
                m.trim |= bit;
                m.blank |= bit;
                break;
            case '/':
                m.slash |= bit;
                break;
            case '*':
                m.star |= bit;
                break;
            case '\0':
                m.nul |= bit;
                break;
            default:
                break;
        }
    }
    return m;
}

#include "LineScanKernel.inl"

}  // namespace plain

#if defined(KELMORA_SSE2_SCAN)
#if KELMORA_SSE2_SCAN == 2
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse2")
#endif
#endif
namespace sse2 {

struct Masks {
    std::uint64_t lf, trim, blank, slash, star, nul;
};

inline std::uint64_t Bits16(__m128i eq) {
    return static_cast<unsigned>(_mm_movemask_epi8(eq));
}

struct Quarter {
    std::uint64_t lf, trim, blank, slash, star, nul;
};

__attribute__((always_inline)) inline Quarter Load16(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i lf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
    const __m128i blank =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    const __m128i trim =
        _mm_or_si128(_mm_or_si128(blank, lf), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    return {Bits16(lf),
            Bits16(trim),
            Bits16(blank),
            Bits16(_mm_cmpeq_epi8(v, _mm_set1_epi8('/'))),
            Bits16(_mm_cmpeq_epi8(v, _mm_set1_epi8('*'))),
            Bits16(_mm_cmpeq_epi8(v, _mm_setzero_si128()))};
}

__attribute__((always_inline)) inline Masks Load64(const char* p) {
    const Quarter a = Load16(p);
    const Quarter b = Load16(p + 16);
    const Quarter c = Load16(p + 32);
    const Quarter d = Load16(p + 48);
    return {a.lf | b.lf << 16 | c.lf << 32 | d.lf << 48,
            a.trim | b.trim << 16 | c.trim << 32 | d.trim << 48,
            a.blank | b.blank << 16 | c.blank << 32 | d.blank << 48,
            a.slash | b.slash << 16 | c.slash << 32 | d.slash << 48,
            a.star | b.star << 16 | c.star << 32 | d.star << 48,
            a.nul | b.nul << 16 | c.nul << 32 | d.nul << 48};
}

inline int PopCount(std::uint64_t m) {
    return plain::PopCount(m);
}

#include "LineScanKernel.inl"

}  // namespace sse2
#if KELMORA_SSE2_SCAN == 2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
#endif

}  // namespace

std::size_t ScanPlain(const char* data, std::size_t size, bool mayHoldNul,
                      LineClassifier::Depth& depth, FileTally& tally) {
    return plain::Scan(data, size, mayHoldNul, depth, tally);
}

std::size_t ScanSse2(const char* data, std::size_t size, bool mayHoldNul,
                     LineClassifier::Depth& depth, FileTally& tally) {
#if defined(KELMORA_SSE2_SCAN)
    return sse2::Scan(data, size, mayHoldNul, depth, tally);
#else
    return plain::Scan(data, size, mayHoldNul, depth, tally);
#endif
}

bool Available(Path path) {
    switch (path) {
        case Path::Plain:
            return true;
        case Path::Sse2: {
            static const bool sse2 = cpu::HasSse2();
            return sse2;
        }
        case Path::Avx2: {
            static const bool avx2 = cpu::HasAvx2() && cpu::HasPopcnt();
            return avx2;
        }
    }
    return false;
}

Path Best() {
    static const Path best = Available(Path::Avx2)   ? Path::Avx2
                             : Available(Path::Sse2) ? Path::Sse2
                                                     : Path::Plain;
    return best;
}

Kernel KernelFor(Path path) {
    switch (path) {
        case Path::Avx2:
            if (Available(Path::Avx2)) {
                return &ScanAvx2;
            }
            [[fallthrough]];
        case Path::Sse2:
            if (Available(Path::Sse2)) {
                return &ScanSse2;
            }
            [[fallthrough]];
        case Path::Plain:
            break;
    }
    return &ScanPlain;
}

}  // namespace linescan

std::size_t LineClassifier::ClassifyLines(const char* data, std::size_t size, bool mayHoldNul,
                                          FileTally& tally) {
    static const linescan::Kernel kernel = linescan::KernelFor(linescan::Best());
    return kernel(data, size, mayHoldNul, m_depth, tally);
}
