// SPDX-License-Identifier: MIT
#include "ByteClassMask.h"

#include <cstring>

#include "engine/CpuFeatures.h"

#if defined(__SSE2__)
#define KELMORA_SSE2_MASK 1
#include <emmintrin.h>
#elif defined(__i386__) && (defined(__GNUC__) || defined(__clang__))
#define KELMORA_SSE2_MASK 2
#include <emmintrin.h>
#endif

// The AVX2 path lives in ByteClassMaskAvx2.cpp, compiled for that unit only.
void LoadByteClassAvx2(const ByteClassMask::Tables& tables, const char* data, std::size_t size,
                       std::uint64_t* special, std::uint64_t* text, std::uint64_t* lf,
                       std::uint64_t* open, std::uint64_t* close);
bool ByteClassAvx2Built();

namespace {

inline bool IsSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void LoadPlain(const std::array<bool, 256>& has, const char* data, std::size_t size,
               std::uint64_t* special, std::uint64_t* text, std::uint64_t* lf, std::uint64_t* open,
               std::uint64_t* close) {
    const std::size_t words = (size + 63) / 64;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t s = 0;
        std::uint64_t t = 0;
        std::uint64_t l = 0;
        std::uint64_t o = 0;
        std::uint64_t c = 0;
        const std::size_t n = size - w * 64 < 64 ? size - w * 64 : 64;
        const auto* p = reinterpret_cast<const unsigned char*>(data + w * 64);
        for (std::size_t i = 0; i < n; ++i) {
            s |= std::uint64_t{has[p[i]]} << i;
            t |= std::uint64_t{!IsSpace(p[i])} << i;
            l |= std::uint64_t{p[i] == '\n'} << i;
            o |= std::uint64_t{p[i] == '(' || p[i] == '[' || p[i] == '{'} << i;
            c |= std::uint64_t{p[i] == ')' || p[i] == ']' || p[i] == '}'} << i;
        }
        special[w] = s;
        text[w] = t;
        lf[w] = l;
        if (open != nullptr) {
            open[w] = o;
            close[w] = c;
        }
    }
}

#if defined(KELMORA_SSE2_MASK)
#if KELMORA_SSE2_MASK == 2
#pragma GCC push_options
#pragma GCC target("sse2")
#endif
template <bool kBrackets>
void LoadSse2(const ByteClassMask::Tables& tables, const char* data, std::size_t size,
              std::uint64_t* special, std::uint64_t* text, std::uint64_t* lf, std::uint64_t* open,
              std::uint64_t* close) {
    const std::size_t words = (size + 63) / 64;
    alignas(16) char tail[64];
    for (std::size_t w = 0; w < words; ++w) {
        const char* p = data + w * 64;
        const std::size_t n = size - w * 64;
        if (n < 64) {
            std::memcpy(tail, p, n);
            std::memset(tail + n, ' ', 64 - n);  // cut off below
            p = tail;
        }
        std::uint64_t s = 0;
        std::uint64_t t = 0;
        std::uint64_t l = 0;
        std::uint64_t o = 0;
        std::uint64_t c = 0;
        for (int q = 0; q < 4; ++q) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
            __m128i hit = _mm_setzero_si128();
            for (std::size_t i = 0; i < tables.count; ++i) {
                hit = _mm_or_si128(
                    hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(tables.list[i]))));
            }
            const __m128i x = _mm_sub_epi8(v, _mm_set1_epi8('\t'));
            const __m128i ctl = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(4)), x);
            const __m128i space = _mm_or_si128(ctl, _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
            s |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hit))} << (16 * q);
            t |= std::uint64_t{static_cast<unsigned>(~_mm_movemask_epi8(space)) & 0xFFFFu}
                 << (16 * q);
            l |= std::uint64_t{static_cast<unsigned>(
                     _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))))}
                 << (16 * q);
            if constexpr (kBrackets) {
                const auto is = [&](char b) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(b)); };
                const __m128i opens = _mm_or_si128(_mm_or_si128(is('('), is('[')), is('{'));
                const __m128i closes = _mm_or_si128(_mm_or_si128(is(')'), is(']')), is('}'));
                o |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(opens))} << (16 * q);
                c |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(closes))} << (16 * q);
            }
        }
        const std::uint64_t valid = n < 64 ? (std::uint64_t{1} << n) - 1 : ~std::uint64_t{0};
        special[w] = s & valid;
        text[w] = t & valid;
        lf[w] = l & valid;
        if constexpr (kBrackets) {
            open[w] = o & valid;
            close[w] = c & valid;
        }
    }
}
#if KELMORA_SSE2_MASK == 2
#pragma GCC pop_options
#endif
#endif

ByteClassMask::Path BestPath() {
    static const ByteClassMask::Path best =
        ByteClassMask::Available(ByteClassMask::Path::Avx2)   ? ByteClassMask::Path::Avx2
        : ByteClassMask::Available(ByteClassMask::Path::Sse2) ? ByteClassMask::Path::Sse2
                                                              : ByteClassMask::Path::Plain;
    return best;
}

}  // namespace

ByteClassMask::ByteClassMask() {
    Add('\n');
}

void ByteClassMask::Add(unsigned char c) {
    if (c >= 0x80 || m_has[c]) {
        return;
    }
    m_has[c] = true;
    m_tables.low[c & 15] |= static_cast<unsigned char>(1u << (c >> 4));
    m_tables.high[c >> 4] = static_cast<unsigned char>(1u << (c >> 4));
    m_tables.list[m_tables.count++] = c;
}

bool ByteClassMask::Available(Path path) {
    switch (path) {
        case Path::Plain:
            return true;
        case Path::Sse2: {
            static const bool sse2 = cpu::HasSse2();
            return sse2;
        }
        case Path::Avx2: {
            static const bool avx2 = ByteClassAvx2Built() && cpu::HasAvx2();
            return avx2;
        }
    }
    return false;
}

void ByteClassMask::Load(const char* data, std::size_t size, std::uint64_t* special,
                         std::uint64_t* text, std::uint64_t* lf, std::uint64_t* open,
                         std::uint64_t* close) const {
    Load(BestPath(), data, size, special, text, lf, open, close);
}

void ByteClassMask::Load(Path path, const char* data, std::size_t size, std::uint64_t* special,
                         std::uint64_t* text, std::uint64_t* lf, std::uint64_t* open,
                         std::uint64_t* close) const {
    if (open == nullptr || close == nullptr) {
        open = close = nullptr;
    }
    if (path == Path::Avx2 && Available(Path::Avx2)) {
        LoadByteClassAvx2(m_tables, data, size, special, text, lf, open, close);
        return;
    }
#if defined(KELMORA_SSE2_MASK)
    if (path != Path::Plain && Available(Path::Sse2)) {
        if (open != nullptr) {
            LoadSse2<true>(m_tables, data, size, special, text, lf, open, close);
        } else {
            LoadSse2<false>(m_tables, data, size, special, text, lf, open, close);
        }
        return;
    }
#endif
    LoadPlain(m_has, data, size, special, text, lf, open, close);
}
