// The body of the line scan, shared by its builds. Included inside a namespace of its own by
// each build, after that build has defined
//     struct Masks { std::uint64_t lf, trim, blank, slash, star, nul; };
//     Masks Load64(const char* p);   // bit i stands for p[i]
// where `trim` marks TAB, LF, CR and space, `blank` TAB and space, `nul` the NUL bytes.
// Everything here is internal to the build that includes it.

using Depth = LineClassifier::Depth;

struct Counts {
    std::int64_t lines = 0;
    std::int64_t code = 0;
    std::int64_t comment = 0;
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

inline void AddByRules(const char* line, std::size_t size, Depth& depth, Counts& counts) {
    FileTally t;
    linescan::ClassifyByRules(line, size, depth, t);
    counts.lines += t.lines;
    counts.code += t.code;
    counts.comment += t.comment;
}

// One line of at most 64 bytes that holds a pair of slash and star characters or a NUL,
// judged from its masks. `avail` is how many bytes may be read from `line`. The line has
// been counted already.
template <bool kNul>
inline void JudgeLine(const char* line, std::size_t len, std::size_t avail, Depth& depth,
                      Counts& counts) {
    const Masks m = avail >= 64 ? Load64(line) : LoadTail(line, avail);
    std::uint64_t valid = Below(static_cast<unsigned>(len));
    if (kNul) {
        if (const std::uint64_t nul = m.nul & valid) {
            valid = (nul & (~nul + 1)) - 1;  // the text ends at its first NUL
        }
    }
    const std::uint64_t text = ~m.trim & valid;
    if (text == 0) {
        return;  // blank
    }
    const unsigned last = static_cast<unsigned>(HighBit(text));
    const unsigned first = static_cast<unsigned>(LowBit(~m.blank & valid));
    // s runs from `first` to `last`, both included.
    const std::uint64_t s = UpTo(last) & ~Below(first);
    const std::uint64_t slash = m.slash & s;
    const std::uint64_t star = m.star & s;
    // Pairs, each marked at its second character.
    const std::uint64_t opens = star & (slash << 1);
    const std::uint64_t closes = slash & (star << 1);
    const std::uint64_t lineComments = slash & (slash << 1);

    if (depth == 0) {
        const std::uint64_t starts = lineComments | opens;
        if (starts == 0) {
            ++counts.code;
            return;
        }
        const std::uint64_t firstStart = starts & (~starts + 1);
        if (firstStart & lineComments) {
            ++counts.comment;
            if (static_cast<unsigned>(LowBit(firstStart)) - 1 > first) {
                ++counts.code;
            }
            return;
        }
    }
    // The block-comment scan.
    std::uint64_t pairs = opens | closes;
    if (pairs & (pairs << 1)) {
        // Pairs that share a character ("/*/", "*/*"): left to right decides, byte by byte.
        --counts.lines;
        AddByRules(line, len, depth, counts);
        return;
    }
    ++counts.comment;
    if (last == first) {
        return;
    }
    // The characters the pair loop judges one by one: s without its last character and
    // without the characters of the pairs.
    const std::uint64_t judged = ~m.blank & s & ~(std::uint64_t{1} << last) & ~(pairs | pairs >> 1);
    bool codeSeen = false;
    Depth d = depth;
    std::uint64_t from = ~std::uint64_t{0};
    while (pairs != 0) {
        const unsigned at = static_cast<unsigned>(LowBit(pairs));
        if (d == 0 && (judged & from & Below(at)) != 0) {
            codeSeen = true;
        }
        d = Step(d, (opens >> at) & 1 ? +1 : -1);
        from = ~UpTo(at);
        pairs &= pairs - 1;
    }
    if (d == 0) {
        if ((judged & from) != 0) {
            codeSeen = true;
        }
        const bool endsWithClose = ((slash >> last) & 1) != 0 && ((star >> (last - 1)) & 1) != 0;
        if (!endsWithClose) {
            codeSeen = true;
        }
    }
    depth = d;
    if (codeSeen) {
        ++counts.code;
    }
}

template <bool kNul>
std::size_t ScanLines(const char* data, std::size_t size, Depth& depthRef, FileTally& tally) {
    Depth depth = depthRef;
    Counts counts;
    std::size_t lineStart = 0;
    // What the line so far holds: a pair of slash and star characters, text that trimming
    // keeps, a NUL.
    std::uint64_t hasPair = 0;
    std::uint64_t hasText = 0;
    std::uint64_t hasNul = 0;
    std::uint64_t slashCarry = 0;
    std::uint64_t starCarry = 0;
    for (std::size_t base = 0; base < size; base += 64) {
        const std::size_t avail = size - base;
        const Masks m = avail >= 64 ? Load64(data + base) : LoadTail(data + base, avail);
        const std::uint64_t valid = Below(avail >= 64 ? 64u : static_cast<unsigned>(avail));
        const std::uint64_t slashBefore = (m.slash << 1) | slashCarry;
        const std::uint64_t starBefore = (m.star << 1) | starCarry;
        const std::uint64_t pairs = (m.slash & (slashBefore | starBefore)) | (m.star & slashBefore);
        slashCarry = m.slash >> 63;
        starCarry = m.star >> 63;
        const std::uint64_t text = ~m.trim & valid;
        const std::uint64_t nul = kNul ? (m.nul & valid) : 0;
        std::uint64_t lf = m.lf & valid;
        std::uint64_t from = ~std::uint64_t{0};
        while (lf != 0) {
            const unsigned at = static_cast<unsigned>(LowBit(lf));
            const std::uint64_t range = from & UpTo(at);
            hasPair |= pairs & range;
            hasText |= text & range;
            if (kNul) {
                hasNul |= nul & range;
            }
            const std::size_t end = base + at + 1;
            const std::size_t len = end - lineStart;
            if (len > kPieceLimit) {
                goto done;  // a long line: the reader cuts it into pieces
            }
            ++counts.lines;
            if ((hasPair | hasNul) == 0) {
                if (hasText != 0) {
                    if (depth == 0) {
                        ++counts.code;
                    } else {
                        ++counts.comment;
                    }
                }
            } else if (len <= 64) {
                JudgeLine<kNul>(data + lineStart, len, size - lineStart, depth, counts);
            } else {
                --counts.lines;
                AddByRules(data + lineStart, len, depth, counts);
            }
            lineStart = end;
            hasPair = hasText = hasNul = 0;
            from = ~UpTo(at);
            lf &= lf - 1;
        }
        hasPair |= pairs & from;
        hasText |= text & from;
        if (kNul) {
            hasNul |= nul & from;
        }
        if (base + 64 - lineStart > kPieceLimit) {
            break;  // no LF within a piece's reach
        }
    }
done:
    depthRef = depth;
    tally.lines += counts.lines;
    tally.code += counts.code;
    tally.comment += counts.comment;
    return lineStart;
}

inline std::size_t Scan(const char* data, std::size_t size, bool mayHoldNul, Depth& depth,
                        FileTally& tally) {
    return mayHoldNul ? ScanLines<true>(data, size, depth, tally)
                      : ScanLines<false>(data, size, depth, tally);
}
