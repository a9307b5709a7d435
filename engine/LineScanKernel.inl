// SPDX-License-Identifier: MIT
// The body of the line scan, shared by its builds. Included inside a namespace of its own by
// each build, after that build has defined
//     struct Masks { std::uint64_t lf, trim, blank, slash, star, nul; };
//     Masks Load64(const char* p);   // bit i stands for p[i]
//     int PopCount(std::uint64_t m);
// where `trim` marks TAB, LF, CR and space, `blank` TAB and space, `nul` the NUL bytes.
// Everything here is internal to the build that includes it.

using Depth = LineClassifier::Depth;

struct Counts {
    std::int64_t lines = 0;
    std::int64_t code = 0;
    std::int64_t comment = 0;
    std::int64_t both = 0;  // judged lines that are code and comment; a plain line is one
};

inline Depth Step(Depth depth, int delta) {
    using U = std::make_unsigned_t<Depth>;
    return static_cast<Depth>(static_cast<U>(static_cast<U>(depth) + static_cast<U>(delta)));
}

inline int LowBit(std::uint64_t m) {
    return __builtin_ctzll(m);
}
inline int HighBit(std::uint64_t m) {
    return 63 - __builtin_clzll(m);
}
// Bits 0 to n - 1, for n from 0 to 64.
inline std::uint64_t Below(unsigned n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}
// Bits 0 to i, for i from 0 to 63.
inline std::uint64_t UpTo(unsigned i) {
    return (std::uint64_t{2} << i) - 1;
}

// The masks of the `avail` bytes at p (fewer than 64), the rest marked as nothing.
inline Masks LoadTail(const char* p, std::size_t avail) {
    alignas(64) char block[64];
    std::memcpy(block, p, avail);
    std::memset(block + avail, 'x', 64 - avail);
    return Load64(block);
}

// What one judged line adds, and the depth after it.
struct Verdict {
    Depth depth;
    bool code;
    bool comment;
};

inline Verdict ByRules(const char* line, std::size_t size, Depth depth) {
    FileTally t;
    const Depth after = linescan::ClassifyByRules(line, size, depth, t);
    return {after, t.code != 0, t.comment != 0};
}

// The masks of a line of up to 128 bytes: two words, the first for bytes 0 to 63.
struct Bits128 {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    friend Bits128 operator&(Bits128 a, Bits128 b) { return {a.lo & b.lo, a.hi & b.hi}; }
    friend Bits128 operator|(Bits128 a, Bits128 b) { return {a.lo | b.lo, a.hi | b.hi}; }
    friend Bits128 operator~(Bits128 a) { return {~a.lo, ~a.hi}; }
};

// The few operations the line judge needs, for one word and for two.
inline bool Any(std::uint64_t m) {
    return m != 0;
}
inline bool Any(Bits128 m) {
    return (m.lo | m.hi) != 0;
}
inline std::uint64_t Shl1(std::uint64_t m) {
    return m << 1;
}
inline Bits128 Shl1(Bits128 m) {
    return {m.lo << 1, (m.hi << 1) | (m.lo >> 63)};
}
inline std::uint64_t Shr1(std::uint64_t m) {
    return m >> 1;
}
inline Bits128 Shr1(Bits128 m) {
    return {(m.lo >> 1) | (m.hi << 63), m.hi >> 1};
}
inline unsigned Lowest(std::uint64_t m) {
    return static_cast<unsigned>(LowBit(m));
}
inline unsigned Lowest(Bits128 m) {
    return m.lo != 0 ? static_cast<unsigned>(LowBit(m.lo))
                     : 64 + static_cast<unsigned>(LowBit(m.hi));
}
inline unsigned Highest(std::uint64_t m) {
    return static_cast<unsigned>(HighBit(m));
}
inline unsigned Highest(Bits128 m) {
    return m.hi != 0 ? 64 + static_cast<unsigned>(HighBit(m.hi))
                     : static_cast<unsigned>(HighBit(m.lo));
}
inline bool Test(std::uint64_t m, unsigned i) {
    return ((m >> i) & 1) != 0;
}
inline bool Test(Bits128 m, unsigned i) {
    return i < 64 ? Test(m.lo, i) : Test(m.hi, i - 64);
}
inline std::uint64_t ClearLowest(std::uint64_t m) {
    return m & (m - 1);
}
inline Bits128 ClearLowest(Bits128 m) {
    return m.lo != 0 ? Bits128{m.lo & (m.lo - 1), m.hi} : Bits128{0, m.hi & (m.hi - 1)};
}
// Bits 0 to n - 1.
template <class M>
M First(unsigned n);
template <>
inline std::uint64_t First<std::uint64_t>(unsigned n) {
    return Below(n);
}
template <>
inline Bits128 First<Bits128>(unsigned n) {
    return n <= 64 ? Bits128{Below(n), 0} : Bits128{~std::uint64_t{0}, Below(n - 64)};
}

struct LineMasks64 {
    std::uint64_t trim, blank, slash, star, nul;
};
struct LineMasks128 {
    Bits128 trim, blank, slash, star, nul;
};

inline Masks LoadAt(const char* p, std::size_t avail) {
    return avail >= 64 ? Load64(p) : LoadTail(p, avail);
}
inline LineMasks64 LoadLine(const char* p, std::size_t avail, std::uint64_t) {
    const Masks m = LoadAt(p, avail);
    return {m.trim, m.blank, m.slash, m.star, m.nul};
}
inline LineMasks128 LoadLine(const char* p, std::size_t avail, Bits128) {
    const Masks a = Load64(p);  // a line of more than 64 bytes lies within `avail`
    const Masks b = LoadAt(p + 64, avail - 64);
    return {
        {a.trim, b.trim}, {a.blank, b.blank}, {a.slash, b.slash}, {a.star, b.star}, {a.nul, b.nul}};
}

// One line of at most 64 (M one word) or 128 bytes (M two words) that holds a pair of slash
// and star characters or a NUL, judged from its masks. `avail` is how many bytes may be
// read from `line`.
template <bool kNul, class M>
inline Verdict JudgeLine(const char* line, std::size_t len, std::size_t avail, Depth depth) {
    const auto m = LoadLine(line, avail, M{});
    M valid = First<M>(static_cast<unsigned>(len));
    if (kNul) {
        if (const M nul = m.nul & valid; Any(nul)) {
            valid = First<M>(Lowest(nul));  // the text ends at its first NUL
        }
    }
    const M text = ~m.trim & valid;
    if (!Any(text)) {
        return {depth, false, false};  // blank
    }
    const unsigned last = Highest(text);
    const unsigned first = Lowest(~m.blank & valid);
    // s runs from `first` to `last`, both included.
    const M s = First<M>(last + 1) & ~First<M>(first);
    const M slash = m.slash & s;
    const M star = m.star & s;
    // Pairs, each marked at its second character.
    const M opens = star & Shl1(slash);
    const M closes = slash & Shl1(star);
    const M lineComments = slash & Shl1(slash);

    if (depth == 0) {
        const M starts = lineComments | opens;
        if (!Any(starts)) {
            return {depth, true, false};
        }
        const unsigned firstStart = Lowest(starts);
        if (Test(lineComments, firstStart)) {
            return {depth, firstStart - 1 > first, true};
        }
    }
    // The block-comment scan.
    M pairs = opens | closes;
    if (Any(pairs & Shl1(pairs))) {
        // Pairs that share a character ("/*/", "*/*"): left to right decides, byte by byte.
        return ByRules(line, len, depth);
    }
    if (last == first) {
        return {depth, false, true};
    }
    // The characters the pair loop judges one by one: s without its last character and
    // without the characters of the pairs.
    const M judged = ~m.blank & s & First<M>(last) & ~(pairs | Shr1(pairs));
    bool codeSeen = false;
    Depth d = depth;
    unsigned from = 0;
    while (Any(pairs)) {
        const unsigned at = Lowest(pairs);
        if (d == 0 && Any(judged & First<M>(at) & ~First<M>(from))) {
            codeSeen = true;
        }
        d = Step(d, Test(opens, at) ? +1 : -1);
        from = at + 1;
        pairs = ClearLowest(pairs);
    }
    if (d == 0) {
        if (Any(judged & ~First<M>(from))) {
            codeSeen = true;
        }
        const bool endsWithClose = Test(slash, last) && Test(star, last - 1);
        if (!endsWithClose) {
            codeSeen = true;
        }
    }
    return {d, codeSeen, true};
}

// Any line that holds a pair or a NUL, by its length.
template <bool kNul>
__attribute__((noinline)) Verdict Judge(const char* line, std::size_t len, std::size_t avail,
                                        Depth depth) {
    if (len <= 64) {
        return JudgeLine<kNul, std::uint64_t>(line, len, avail, depth);
    }
    if (len <= 128) {
        return JudgeLine<kNul, Bits128>(line, len, avail, depth);
    }
    return ByRules(line, len, depth);
}

// a - b - borrow over one word; `borrow` becomes the borrow out of it.
inline std::uint64_t SubBorrow(std::uint64_t a, std::uint64_t b, std::uint64_t& borrow) {
    std::uint64_t r;
    const bool out1 = __builtin_sub_overflow(a, b, &r);
    const bool out2 = __builtin_sub_overflow(r, borrow, &r);
    borrow = out1 || out2;
    return r;
}

// The LFs of a word whose lines hold a bit of `marks` (marks and LFs never share a bit).
// Subtracting the marks from the LFs borrows from the LF that ends each marked line, and
// from no other; a borrow out of the word is the line that goes on into the next one.
inline std::uint64_t MarkedLines(std::uint64_t lf, std::uint64_t marks, std::uint64_t& borrow) {
    return lf & ~SubBorrow(lf, marks, borrow);
}

template <bool kNul>
std::size_t ScanLines(const char* data, std::size_t size, Depth& depthRef, FileTally& tally) {
    Depth depth = depthRef;
    Counts counts;
    std::size_t lineStart = 0;
    // Whether the line that runs on into the next word holds a pair of slash and star
    // characters (or a NUL), and text that trimming keeps, as borrows.
    std::uint64_t pendingPair = 0;
    std::uint64_t pendingText = 0;
    std::uint64_t slashCarry = 0;
    std::uint64_t starCarry = 0;
    for (std::size_t base = 0; base < size; base += 64) {
        const std::size_t avail = size - base;
        const Masks m = avail >= 64 ? Load64(data + base) : LoadTail(data + base, avail);
        const std::uint64_t valid = Below(avail >= 64 ? 64u : static_cast<unsigned>(avail));
        const std::uint64_t slashBefore = (m.slash << 1) | slashCarry;
        const std::uint64_t starBefore = (m.star << 1) | starCarry;
        // Pairs, each marked at its second character; a NUL sends its line to the judge too.
        std::uint64_t judge = (m.slash & (slashBefore | starBefore)) | (m.star & slashBefore);
        if (kNul) {
            judge |= m.nul & valid;
        }
        slashCarry = m.slash >> 63;
        starCarry = m.star >> 63;
        const std::uint64_t lf = m.lf & valid;
        if (lf == 0) {
            SubBorrow(0, judge, pendingPair);
            SubBorrow(0, ~m.trim & valid, pendingText);
            if (base + 64 - lineStart > kPieceLimit) {
                break;  // no LF within a piece's reach
            }
            continue;
        }
        if (base + static_cast<unsigned>(LowBit(lf)) + 1 - lineStart > kPieceLimit) {
            break;  // a long line: the reader cuts it into pieces
        }
        const std::uint64_t judged = MarkedLines(lf, judge, pendingPair);
        const std::uint64_t withText = MarkedLines(lf, ~m.trim & valid, pendingText);
        // Lines without a pair: text is code outside a comment and comment inside one, so
        // they are counted in runs between the judged lines, at the depth of each run.
        const std::uint64_t plainText = withText & ~judged;
        std::uint64_t done = 0;  // the LFs dealt with
        for (std::uint64_t rest = judged; rest != 0; rest &= rest - 1) {
            const unsigned at = static_cast<unsigned>(LowBit(rest));
            const std::int64_t run = PopCount(plainText & Below(at) & ~done);
            if (depth == 0) {
                counts.code += run;
            } else {
                counts.comment += run;
            }
            const std::uint64_t lfBefore = lf & Below(at);
            const std::size_t start =
                lfBefore != 0 ? base + static_cast<unsigned>(HighBit(lfBefore)) + 1 : lineStart;
            const std::size_t len = base + at + 1 - start;
            const Verdict v = Judge<kNul>(data + start, len, size - start, depth);
            depth = v.depth;
            counts.code += v.code;
            counts.comment += v.comment;
            counts.both += v.code && v.comment;
            done = UpTo(at);
        }
        const std::int64_t run = PopCount(plainText & ~done);
        if (depth == 0) {
            counts.code += run;
        } else {
            counts.comment += run;
        }
        counts.lines += PopCount(lf);
        lineStart = base + static_cast<unsigned>(HighBit(lf)) + 1;
    }
    depthRef = depth;
    tally.lines += counts.lines;
    tally.code += counts.code;
    tally.comment += counts.comment;
    // Every line is blank, code, comment or both, and only judged lines can be both.
    tally.blank += counts.lines - counts.code - counts.comment + counts.both;
    return lineStart;
}

inline std::size_t Scan(const char* data, std::size_t size, bool mayHoldNul, Depth& depth,
                        FileTally& tally) {
    return mayHoldNul ? ScanLines<true>(data, size, depth, tally)
                      : ScanLines<false>(data, size, depth, tally);
}
