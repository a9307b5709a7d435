// SPDX-License-Identifier: MIT
#include "LanguageClassifier.h"

#include "engine/BitCount.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "ByteClassMask.h"
#include "LanguageRules.h"
#include "LanguageTable.h"

namespace {

enum Kind { kCode, kComment, kStringText };

inline bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// ASCII only, whatever the locale: the same text always counts the same.
inline bool IsLetter(char c) {
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}
inline bool IsNameChar(char c) {
    return IsLetter(c) || static_cast<unsigned char>(c - '0') < 10 || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
inline char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline bool StartsWith(const char* data, std::size_t pos, std::size_t end, std::string_view token) {
    if (end - pos < token.size()) {
        return false;
    }
    if (!token.empty() && data[pos] != token[0]) {
        return false;
    }
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (data[pos + i] != token[i]) {
            return false;
        }
    }
    return true;
}
bool StartsWithNoCase(const char* data, std::size_t pos, std::size_t end, std::string_view token) {
    if (end - pos < token.size()) {
        return false;
    }
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (Lower(data[pos + i]) != Lower(token[i])) {
            return false;
        }
    }
    return true;
}

bool AnyText(const char* data, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (!IsSpace(data[i])) {
            return true;
        }
    }
    return false;
}

// The first `token` in [from, to), or nullptr: its first byte by memchr, then the rest
// compared, so a short closer costs no search set-up on every line.
const char* FindToken(const char* from, const char* to, std::string_view token) {
    const std::size_t n = token.size();
    if (n == 0) {
        return from <= to ? from : nullptr;  // nothing to find: it stands where the search does
    }
    if (to - from < static_cast<std::ptrdiff_t>(n)) {
        return nullptr;
    }
    if (n > 1 && token[n - 1] == '/') {
        // "*/": by its slash, for a star often starts each line of the comment it closes.
        for (const char* p = from + (n - 1); p < to;) {
            const void* hit = std::memchr(p, '/', static_cast<std::size_t>(to - p));
            if (hit == nullptr) {
                return nullptr;
            }
            const char* last = static_cast<const char*>(hit);
            if (std::memcmp(last - (n - 1), token.data(), n - 1) == 0) {
                return last - (n - 1);
            }
            p = last + 1;
        }
        return nullptr;
    }
    while (to - from >= static_cast<std::ptrdiff_t>(n)) {
        const void* hit =
            std::memchr(from, token[0], static_cast<std::size_t>(to - from) - (n - 1));
        if (hit == nullptr) {
            return nullptr;
        }
        const char* at = static_cast<const char*>(hit);
        if (std::memcmp(at + 1, token.data() + 1, n - 1) == 0) {
            return at;
        }
        from = at + 1;
    }
    return nullptr;
}

std::size_t FindLf(const char* data, std::size_t pos, std::size_t end) {
    const void* lf = std::memchr(data + pos, '\n', end - pos);
    return lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : end;
}

// Bytes of the UTF-8 character that starts with `lead`; 1 for a byte that starts none.
std::size_t CharLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead < 0xF0 ? 3 : 1;
    }
    if (lead >= 0xC2) {
        return 2;
    }
    return 1;
}

// Whether an LF (or CR LF) follows at `pos`.
bool LineEndsAt(const char* data, std::size_t pos, std::size_t end) {
    return pos < end &&
           (data[pos] == '\n' || (data[pos] == '\r' && pos + 1 < end && data[pos + 1] == '\n'));
}

// A closing token: `head`, `count` times `fill`, then `tail` (GCC 12 warns wrongly on the
// same built with operator+).
std::string Closer(std::string_view head, std::size_t count, char fill, std::string_view tail) {
    std::string s;
    s.reserve(head.size() + count + tail.size());
    s.append(head);
    s.append(count, fill);
    s.append(tail);
    return s;
}

// The first `close` or LF at or after `pos` (or `end`), and which: looked for in windows
// that double, so that many short strings on one long line cost their own length only.
std::size_t CloserOrLf(const char* data, std::size_t pos, std::size_t end, std::string_view close,
                       bool& closes) {
    closes = false;
    std::size_t window = 64;
    for (std::size_t from = pos; from < end; from += window, window *= 2) {
        const std::size_t to = std::min(end, from + window);
        const void* lf = std::memchr(data + from, '\n', to - from);
        const std::size_t limit =
            lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data)
                          : std::min(end, to + close.size() - 1);
        if (const char* found = FindToken(data + from, data + limit, close); found != nullptr) {
            closes = true;
            return static_cast<std::size_t>(found - data);
        }
        if (lf != nullptr) {
            return limit;
        }
        if (to == end) {
            break;
        }
    }
    return end;
}

// Whether the byte at `at` is one of `bytes`.
bool FollowedByOneOf(const char* data, std::size_t at, std::size_t end, std::string_view bytes) {
    return !bytes.empty() && at < end && bytes.find(data[at]) != std::string_view::npos;
}

// reStructuredText's ".." at `q`: 0 where it starts no comment (a directive "name::", a
// target "_", a footnote or citation "[", a substitution "|", or no white space after it),
// 1 where it does, 2 where nothing follows it on its line (an empty comment).
int RstComment(const char* data, std::size_t q, std::size_t end) {
    std::size_t i = q + 2;
    if (i < end && !IsSpace(data[i])) {
        return 0;
    }
    while (i < end && (data[i] == ' ' || data[i] == '\t')) {
        ++i;
    }
    if (i >= end || data[i] == '\n' || LineEndsAt(data, i, end)) {
        return 2;
    }
    if (data[i] == '_' || data[i] == '[' || data[i] == '|') {
        return 0;
    }
    for (; i < end && !IsSpace(data[i]); ++i) {
        if (data[i] == ':' && i + 1 < end && data[i + 1] == ':' &&
            (i + 2 >= end || IsSpace(data[i + 2]))) {
            return 0;
        }
    }
    return 1;
}

// The bracket that closes `open`, or `open` itself where it is none.
char Closing(char open);

// The longest run of backticks, dashes or brackets that a form's closer repeats: a longer
// one is text (or, for Raku's #`, closed by its first 17), so a closer is found in a
// short search.
constexpr std::size_t kLongestRun = 16;

// Whether only spaces, tabs and CRs stand from `pos` to the line's end.
bool EndsLine(const char* data, std::size_t pos, std::size_t end) {
    while (pos < end && (data[pos] == ' ' || data[pos] == '\t' || data[pos] == '\r')) {
        ++pos;
    }
    return pos >= end || data[pos] == '\n';
}

}  // namespace

struct LanguageClassifier::Lex {
    const LanguageRules* rules = nullptr;
    int slot = 0;
    Mode mode = Mode::Code;
    // The construct being read.
    std::int64_t depth = 0;  // Nested: how deep
    int block = -1;          // Nested: which block comment
    std::string close;       // Search, String: what ends it
    bool closeIsComment = false;
    bool multiLine = false;
    bool escapes = false;
    bool doubled = false;
    bool escapedLf = false;            // String: an escaped LF lets a one-line string go on
    bool closerEscapes = false;        // String: the closer before ' $ or \ is text (Nix)
    bool litComment = false;           // Literal: its text is comment (Raku's #`( ))
    bool continued = false;            // LineComment: goes on to the next line
    bool ampersand = false;            // String: a line ending in "&" goes on
    std::int64_t indent = -1;          // LineComment: the lines indented deeper go on with it
    bool blankEnds = false;            // LineComment: a blank line ends it (no body yet)
    std::size_t blockLine = SIZE_MAX;  // LineBlock: where its opening line starts
    // HTML: an opening script or style tag not yet closed by its ">".
    int tag = 0;  // 1 script, 2 style
    std::size_t tagStart = 0;
    // Doc strings.
    std::int64_t brackets = 0;
    bool joinNext = false;  // the line ends in a backslash
    bool joined = false;    // this line goes on from the one before
    Doc doc = Doc::None;
    bool docFailed = false;
    std::int64_t docLines = 0;
    bool inTag = false;  // HTML: inside a start tag, where quotes hold attribute values
    // Here-documents named on this line, and the one being read.
    std::vector<Heredoc> heredocs;
    std::size_t here = 0;
    // Literal: a delimited form (Perl's and Raku's quote-like operators, Ruby's and Crystal's
    // percent literals, Groovy's slashy strings).
    char litOpen = 0;
    char litClose = 0;
    std::int64_t litDepth = 0;
    int litParts = 0;           // parts still to close (s/a/b/ has two)
    bool litAwait = false;      // waits for the opener of its next part (s{a} {b})
    bool litEscapes = false;    // a backslash escapes the next character
    bool litSlashOnly = false;  // "\/" is the one escape
    std::vector<Interpolation> interpolation;
    std::vector<TemplatePart> parts;  // Template: the strings and holes open
};

// Of the lines that a word's LFs `ends` end after its first, how many are blank, its text
// being `tx`. One is where the last byte of text or LF before its LF is an LF: adding 1 just
// above each LF carries through the bytes that are neither, up to the next that is, for all
// of them at once.
inline std::int64_t BlankLinesAfterFirst(std::uint64_t tx, std::uint64_t ends) {
    const std::uint64_t marks = tx | ends;
    const std::uint64_t next = (~marks + (ends << 1)) & marks;
    return PopCount(next & ends & (ends - 1));
}

// The brackets of one word of masks applied, in order, to a depth that never goes below 0.
// Where that is plain from the counts, they are enough; otherwise the bits are walked, by a
// step without a branch, for whether a bracket opens or closes is no pattern a branch can
// learn.
inline void AddBrackets(std::int64_t& depth, std::uint64_t open, std::uint64_t close) {
    if ((open | close) == 0) {
        return;
    }
    const std::int64_t closes = PopCount(close);
    std::int64_t d = depth;
    // Where the depth covers every closer, or every opener stands before the first closer
    // (f(x), a[b[i]]), the counts are enough.
    if ((d >= closes) | (open < (close & (~close + 1)))) {
        depth = std::max<std::int64_t>(d + PopCount(open) - closes, 0);
        return;
    }
    for (std::uint64_t all = open | close; all != 0; all &= all - 1) {
        const std::int64_t up = (open & all & (~all + 1)) != 0 ? 1 : 0;
        d += up - ((1 - up) & (d > 0 ? 1 : 0));
    }
    depth = d;
}

// The masks of the text around the scan, 4 KiB at a time; with `brackets`, where the
// brackets stand too, for a scan that keeps their depth without stopping at each.
struct LanguageClassifier::Window {
    static constexpr std::size_t kSpan = 64 * ByteClassMask::kWords;
    const char* data;
    std::size_t end;
    const ByteClassMask& set;
    bool brackets;
    std::size_t base = SIZE_MAX - kSpan;  // covers nothing: every pos - base is kSpan or more
    std::uint64_t special[ByteClassMask::kWords];
    std::uint64_t text[ByteClassMask::kWords];
    std::uint64_t lf[ByteClassMask::kWords];
    std::uint64_t open[ByteClassMask::kWords];
    std::uint64_t close[ByteClassMask::kWords];

    Window(const char* d, std::size_t e, const ByteClassMask& s, bool b)
        : data(d), end(e), set(s), brackets(b) {}

    // The lines that end in [from, to) (to at most `end`), from the masks: how many, whether
    // the first one holds text from `from` on, how many of the others hold any, where the
    // last one starts, and whether the text after it up to `to` holds any. With
    // `untilOther`, `to` moves down to the first byte of the set other than LF, if one
    // stands before it.
    struct Lines {
        std::int64_t lines = 0;
        bool firstText = false;
        std::int64_t texted = 0;
        std::size_t lastStart = 0;
        bool tailText = false;
        std::size_t to = 0;
    };
    template <bool untilOther>
    Lines LinesIn(std::size_t from, std::size_t to) {
        Lines run;
        bool partText = false;  // on the line not yet ended
        for (std::size_t pos = from; pos < to;) {
            Cover(pos);
            const std::size_t w = (pos - base) >> 6;
            const std::size_t wordStart = base + w * 64;
            std::uint64_t range = ~std::uint64_t{0} << (pos & 63);
            if (to - wordStart < 64) {
                range &= (std::uint64_t{1} << (to - wordStart)) - 1;
            }
            std::uint64_t other = 0;
            if constexpr (untilOther) {
                other = special[w] & ~lf[w] & range;
                range &= (other & (~other + 1)) - 1;
            }
            std::uint64_t tx = text[w] & range;
            const std::uint64_t ends = lf[w] & range;
            if (ends != 0) {
                const std::uint64_t firstUpTo = (std::uint64_t{2} << __builtin_ctzll(ends)) - 1;
                const bool lineText = partText || (tx & firstUpTo) != 0;
                if (run.lines == 0) {
                    run.firstText = lineText;
                } else {
                    run.texted += lineText ? 1 : 0;
                }
                run.lines += PopCount(ends);
                run.texted += PopCount(ends) - 1 - BlankLinesAfterFirst(tx, ends);
                const unsigned last = 63 - static_cast<unsigned>(__builtin_clzll(ends));
                run.lastStart = wordStart + last + 1;
                tx &= ~((std::uint64_t{2} << last) - 1);
                partText = false;
            }
            partText = partText || tx != 0;
            if (other != 0) {
                to = wordStart + static_cast<unsigned>(__builtin_ctzll(other));
                break;
            }
            pos = wordStart + 64;
        }
        run.tailText = partText;
        run.to = to;
        return run;
    }

    // Makes the masks cover `pos` (below `end`), loading them from its word on.
    void Cover(std::size_t pos) {
        if (pos - base >= kSpan) {          // below base too, by the wrap
            base = pos & ~std::size_t{63};  // from its word on: no going back and forth
            set.Load(data + base, std::min(kSpan, end - base), special, text, lf,
                     brackets ? open : nullptr, brackets ? close : nullptr);
        }
    }

    // The first byte of the set at or after `pos` (or `end`); `sawText` tells whether a
    // byte that is not white space stands before it. With `depth`, the brackets before it
    // are applied to *depth.
    std::size_t Next(std::size_t pos, bool& sawText, std::int64_t* depth = nullptr) {
        sawText = false;
        while (pos < end) {
            Cover(pos);
            std::size_t w = (pos - base) >> 6;
            std::uint64_t from = ~std::uint64_t{0} << static_cast<unsigned>(pos & 63);
            for (;;) {
                const std::uint64_t sp = special[w] & from;
                const std::uint64_t tx = text[w] & from;
                if (sp != 0) {
                    const unsigned at = static_cast<unsigned>(__builtin_ctzll(sp));
                    const std::uint64_t before = (std::uint64_t{1} << at) - 1;
                    if ((tx & before) != 0) {
                        sawText = true;
                    }
                    if (depth != nullptr) {
                        AddBrackets(*depth, open[w] & from & before, close[w] & from & before);
                    }
                    const std::size_t found = base + w * 64 + at;
                    return found < end ? found : end;
                }
                if (tx != 0) {
                    sawText = true;
                }
                if (depth != nullptr) {
                    AddBrackets(*depth, open[w] & from, close[w] & from);
                }
                from = ~std::uint64_t{0};
                if (++w == ByteClassMask::kWords || base + w * 64 >= end) {
                    break;
                }
            }
            pos = base + w * 64;
        }
        return end;
    }
};

void LanguageClassifier::Count(const char* data, std::size_t size, int language,
                               std::vector<Part>& parts) {
    parts.clear();
    m_data = data;
    m_size = size;
    m_parts = &parts;
    m_line = Line{};
    const LanguageTable& table = LanguageTable::Get();
    if (language < 0 || static_cast<std::size_t>(language) >= table.size()) {
        return;
    }
    Lex lx;
    lx.rules = &table.rules(language);
    lx.slot = SlotFor(language);
    Scan(lx, InterpreterLine(lx), size);
    Finish(lx, true);
    // An embedded part that holds no line of its own is not reported.
    parts.erase(std::remove_if(parts.begin() + 1, parts.end(),
                               [](const Part& p) { return p.tally.lines == 0; }),
                parts.end());
}

std::size_t LanguageClassifier::InterpreterLine(Lex& lx) {
    // A "#!" that starts the text names its interpreter: the line is comment, whatever the
    // language's comments. Rust's "#![attribute]" is no such line.
    if (m_size < 2 || m_data[0] != '#' || m_data[1] != '!' || (m_size > 2 && m_data[2] == '[')) {
        return 0;
    }
    Mark(lx, kComment, 0);
    const std::size_t lf = FindLf(m_data, 0, m_size);
    if (lf >= m_size) {
        return m_size;
    }
    EndLine(lx);
    m_line.start = lf + 1;
    return lf + 1;
}

int LanguageClassifier::SlotFor(int language) {
    for (std::size_t i = 0; i < m_parts->size(); ++i) {
        if ((*m_parts)[i].language == language) {
            return static_cast<int>(i);
        }
    }
    m_parts->push_back(Part{language, FileTally{}});
    return static_cast<int>(m_parts->size() - 1);
}

std::size_t LanguageClassifier::FirstText() {
    if (m_line.first == SIZE_MAX) {
        std::size_t i = m_line.start;
        while (i < m_size && IsSpace(m_data[i])) {
            ++i;
        }
        m_line.first = i;
    }
    return m_line.first;
}

void LanguageClassifier::Mark(Lex& lx, int kind, std::size_t) {
    if (kind == kCode && m_line.code && lx.doc == Doc::None) {
        return;  // the usual case: more code on a code line
    }
    if (!m_line.text) {
        m_line.text = true;
        if (m_line.owner < 0) {
            m_line.owner = lx.slot;
        }
    }
    switch (kind) {
        case kCode:
            m_line.code = true;
            if (lx.doc == Doc::Closed) {
                lx.docFailed = true;
            }
            break;
        case kComment:
            m_line.comment = true;
            break;
        case kStringText:
            if (lx.doc == Doc::Open) {
                m_line.doc = true;
            } else {
                m_line.code = true;
                if (lx.doc == Doc::Closed) {
                    lx.docFailed = true;
                }
            }
            break;
        default:
            break;
    }
}

void LanguageClassifier::EndLine(Lex& lx) {
    Line line = m_line;
    m_line = Line{};
    std::vector<Part>& parts = *m_parts;
    if (lx.doc == Doc::Open) {
        // The string that may be a doc string runs on: its lines wait for its end.
        if (line.text && line.owner == lx.slot && !line.code && !line.comment) {
            ++lx.docLines;
            return;
        }
        if (!line.text) {
            FileTally& t = parts[static_cast<std::size_t>(lx.slot)].tally;
            ++t.lines;
            ++t.blank;
            return;
        }
        lx.doc = Doc::Closed;  // something else on its lines: not a doc string
        lx.docFailed = true;
    }
    if (lx.doc == Doc::Closed) {
        const bool asComment = !lx.docFailed;
        FileTally& d = parts[static_cast<std::size_t>(lx.slot)].tally;
        d.lines += lx.docLines;
        (asComment ? d.comment : d.code) += lx.docLines;
        if (line.doc) {
            (asComment ? line.comment : line.code) = true;
        }
        lx.doc = Doc::None;
        lx.docLines = 0;
        lx.docFailed = false;
    }
    const int owner = line.owner >= 0 ? line.owner : lx.slot;
    FileTally& t = parts[static_cast<std::size_t>(owner)].tally;
    ++t.lines;
    if (!line.text) {
        ++t.blank;
        return;
    }
    if (line.doc && !line.code && !line.comment) {
        line.code = true;
    }
    if (line.code || !line.comment) {
        ++t.code;
    }
    if (line.comment) {
        ++t.comment;
    }
}

void LanguageClassifier::Finish(Lex& lx, bool wholeFile) {
    if (lx.doc == Doc::Open) {
        lx.doc = Doc::Closed;  // an unterminated doc string ends with the text
    }
    if (wholeFile) {
        if (m_line.start < m_size) {
            EndLine(lx);
        } else if (lx.doc == Doc::Closed) {
            FileTally& d = (*m_parts)[static_cast<std::size_t>(lx.slot)].tally;
            d.lines += lx.docLines;
            (lx.docFailed ? d.code : d.comment) += lx.docLines;
            lx.doc = Doc::None;
        }
        return;
    }
    if (lx.doc == Doc::Closed) {
        // An embedded part ends inside a line: what waited is settled now.
        FileTally& d = (*m_parts)[static_cast<std::size_t>(lx.slot)].tally;
        d.lines += lx.docLines;
        (lx.docFailed ? d.code : d.comment) += lx.docLines;
        if (m_line.doc) {
            (lx.docFailed ? m_line.code : m_line.comment) = true;
            m_line.doc = false;
        }
        lx.doc = Doc::None;
        lx.docLines = 0;
    }
}

void LanguageClassifier::Scan(Lex& lx, std::size_t pos, std::size_t end) {
    Window win(m_data, end, lx.rules->stops(), lx.rules->Has(Language::kDocStrings));
    if (pos == m_line.start) {
        pos = AtLineStart(lx, pos, end);
    }
    while (pos < end) {
        switch (lx.mode) {
            case Mode::Code:
                pos = StepCode(lx, win, pos, end);
                break;
            case Mode::Nested:
                pos = StepNested(lx, win, pos, end);
                break;
            case Mode::String:
                pos = StepString(lx, win, pos, end);
                break;
            case Mode::Search:
                pos = StepSearch(lx, win, pos, end);
                break;
            case Mode::LineComment:
                pos = StepLineComment(lx, pos, end);
                break;
            case Mode::LineBlock:
                pos = StepLineBlock(lx, win, pos, end);
                break;
            case Mode::Heredoc:
                pos = StepHeredoc(lx, win, pos, end);
                break;
            case Mode::Literal:
                pos = StepLiteral(lx, pos, end);
                break;
            case Mode::Interpolated:
                pos = StepInterpolated(lx, pos, end);
                break;
            case Mode::Template:
                pos = StepTemplate(lx, pos, end);
                break;
        }
    }
}

std::size_t LanguageClassifier::NewLine(Lex& lx, std::size_t lf, std::size_t end) {
    EndLine(lx);
    const std::size_t next = lf + 1;
    m_line.start = next;
    switch (lx.mode) {
        case Mode::Code:
            lx.joined = lx.joinNext;
            lx.joinNext = false;
            if (lx.here < lx.heredocs.size()) {
                lx.mode = Mode::Heredoc;
                return next;
            }
            break;
        case Mode::LineComment:
            if (lx.continued) {
                lx.continued = false;
                return next;
            }
            if (lx.indent >= 0) {
                std::size_t i = next;
                while (i < end && (m_data[i] == ' ' || m_data[i] == '\t')) {
                    ++i;
                }
                if (i >= end || m_data[i] == '\n' || LineEndsAt(m_data, i, end)) {
                    if (!lx.blankEnds) {
                        return next;  // a blank line inside the block
                    }
                } else if (static_cast<std::int64_t>(i - next) > lx.indent) {
                    lx.blankEnds = false;
                    return next;
                }
                lx.indent = -1;
            }
            lx.mode = Mode::Code;
            lx.joined = false;
            if (lx.here < lx.heredocs.size()) {
                lx.mode = Mode::Heredoc;
                return next;
            }
            break;
        case Mode::Search:
            if (!lx.multiLine) {
                lx.mode = Mode::Code;  // a one-line string left open ends with its line
                break;
            }
            return next;
        default:
            return next;
    }
    return AtLineStart(lx, next, end);
}

std::size_t LanguageClassifier::AtLineStart(Lex& lx, std::size_t pos, std::size_t end) {
    if (lx.mode != Mode::Code || pos >= end) {
        return pos;
    }
    const LanguageRules& rules = *lx.rules;
    if (rules.columnComments()) {
        for (const LanguageRules::LineComment& c : rules.lineComments()) {
            if (c.column == 0) {
                continue;
            }
            const std::size_t at = pos + c.column - 1;
            if (at < end && std::memchr(m_data + pos, '\n', at - pos) == nullptr &&
                StartsWith(m_data, at, end, c.token)) {
                Mark(lx, kComment, pos);
                lx.mode = Mode::LineComment;
                return pos;
            }
        }
    }
    if (rules.lineStartBlocks()) {
        for (const LanguageRules::BlockComment& b : rules.blockComments()) {
            bool opens = false;
            if (b.kind == LanguageRules::BlockKind::Pod) {
                opens = m_data[pos] == '=' && pos + 1 < end && IsLetter(m_data[pos + 1]);
            } else if (b.kind == LanguageRules::BlockKind::LineStart) {
                opens = StartsWith(m_data, pos, end, b.open) &&
                        (pos + b.open.size() >= end || !IsNameChar(m_data[pos + b.open.size()]));
            }
            if (opens) {
                lx.mode = Mode::LineBlock;
                lx.close = b.close;
                lx.closeIsComment = !b.text;
                lx.blockLine = pos;
                return pos;
            }
        }
    }
    if (rules.lineStartStrings() && lx.heredocs.empty()) {
        OpenHelpText(lx, pos, end);
    }
    if (rules.Has(Language::kFences)) {
        return TryFence(lx, pos, end);
    }
    if (rules.Has(Language::kRecipes) && m_data[pos] == '\t') {
        return RecipeLine(lx, pos, end);
    }
    return pos;
}

bool LanguageClassifier::AfterEquals(std::size_t q) const {
    std::size_t i = q;
    while (i > m_line.start && (m_data[i - 1] == ' ' || m_data[i - 1] == '\t')) {
        --i;
    }
    return i > 0 && m_data[i - 1] == '=';
}

std::size_t LanguageClassifier::RecipeLine(Lex& lx, std::size_t pos, std::size_t end) {
    // A recipe line is the shell's, not make's: its quotes hide a "#", and a "#" that starts
    // a word is the shell's comment. It is read alone, by the shell's rules, as the file's
    // own language.
    const LanguageTable& table = LanguageTable::Get();
    static const int shell = table.Find("Bourne Shell");
    const std::size_t lf = FindLf(m_data, pos, end);
    if (shell < 0) {
        return pos;
    }
    Lex sub;
    sub.rules = &table.rules(shell);
    sub.slot = lx.slot;
    Scan(sub, pos, lf);
    Finish(sub, false);
    return lf;
}

inline void LanguageClassifier::EnterCommentSearch(Lex& lx, const std::string& close) {
    lx.mode = Mode::Search;
    lx.close = close;
    lx.closeIsComment = true;
    lx.multiLine = true;
}

// Whether the quick block comment of the byte at `q` opens there.
inline bool QuickBlockAt(const LanguageRules& rules, std::size_t q, std::size_t end,
                         const char* data) {
    const int b = rules.quickBlock(data[q]);
    return b >= 0 && q + 1 < end &&
           data[q + 1] == rules.blockComments()[static_cast<std::size_t>(b)].open[1];
}

template <bool plainStarts, bool docs>
std::size_t LanguageClassifier::QuickLines(Lex& lx, Window& win, std::size_t pos, std::size_t end,
                                           bool& atStart, bool& atBlock) {
    // The usual code of most languages, read a word of masks at a time: whole lines counted
    // from their LFs and text, and at the stops the cases the byte alone decides (a line
    // comment, a short string on its line, an escape) read here. At the first stop that needs
    // more, the state is handed back to the full scan, which goes on from there.
    const LanguageRules& rules = *lx.rules;
    atStart = false;
    atBlock = false;
    std::int64_t lines = 0;
    std::int64_t texted = 0;  // lines that hold anything
    std::int64_t code = 0;
    std::int64_t comment = 0;
    // The line being read.
    bool text = m_line.text;
    bool lineCode = m_line.code;
    bool lineComment = m_line.comment;
    std::size_t lineStart = m_line.start;
    std::size_t first = m_line.first;
    bool joined = lx.joined;
    bool joinNext = lx.joinNext;
    std::size_t stop = end;
    while (pos < end) {
        win.Cover(pos);
        const std::size_t wordStart = pos & ~std::size_t{63};  // the window starts at a word
        const std::size_t w = (wordStart - win.base) >> 6;
        const std::uint64_t from = ~std::uint64_t{0} << (pos & 63);
        const std::uint64_t lfs = win.lf[w] & from;
        const std::uint64_t other = win.special[w] & from & ~lfs;
        const std::uint64_t before = (other & (~other + 1)) - 1;  // all of it when no stop
        std::uint64_t upToStart = ~std::uint64_t{0};  // up to a line start that may open a block
        if constexpr (!plainStarts) {
            for (std::uint64_t e = lfs & before; e != 0; e &= e - 1) {
                const unsigned at = static_cast<unsigned>(__builtin_ctzll(e));
                const std::size_t next = wordStart + at + 1;
                if (next < end && rules.startByte(m_data[next])) {
                    upToStart = (std::uint64_t{2} << at) - 1;
                    atStart = true;
                    break;
                }
            }
        }
        std::uint64_t tx = win.text[w] & from & before & upToStart;
        std::uint64_t ends = lfs & before & upToStart;
        if constexpr (docs) {
            AddBrackets(lx.brackets, win.open[w] & from & before & upToStart,
                        win.close[w] & from & before & upToStart);
        }
        if (ends != 0) {
            // The line that was open ends at the first LF, with what it held before.
            unsigned at = static_cast<unsigned>(__builtin_ctzll(ends));
            std::uint64_t upTo = (std::uint64_t{2} << at) - 1;
            if ((tx & upTo) != 0) {
                text = true;
                lineCode = true;
            }
            ++lines;
            texted += text ? 1 : 0;
            code += text && (lineCode || !lineComment) ? 1 : 0;
            comment += text && lineComment ? 1 : 0;
            lineStart = wordStart + at + 1;
            const std::uint64_t rest = ends & (ends - 1);
            joined = joinNext && rest == 0;  // a line after the next starts afresh
            joinNext = false;
            if (rest != 0) {
                // Those after it hold code or nothing.
                const std::int64_t more = PopCount(rest);
                const std::int64_t texts = more - BlankLinesAfterFirst(tx, ends);
                lines += more;
                texted += texts;
                code += texts;
                at = 63 - static_cast<unsigned>(__builtin_clzll(rest));
                upTo = (std::uint64_t{2} << at) - 1;
                lineStart = wordStart + at + 1;
            }
            tx &= ~upTo;
            text = false;
            lineCode = false;
            lineComment = false;
            first = SIZE_MAX;
            if (atStart) {
                stop = lineStart;  // the full scan looks at its start
                break;
            }
        }
        if (tx != 0) {
            text = true;
            lineCode = true;
        }
        if (other == 0) {
            pos = wordStart + 64;
            continue;
        }
        const std::size_t q = wordStart + static_cast<unsigned>(__builtin_ctzll(other));
        if (q >= end) {
            break;
        }
        const char c = m_data[q];
        unsigned action = rules.quick(c);
        if ((action & LanguageRules::kQuickGuard) != 0) {
            std::size_t p = q;
            while (p > lineStart && (m_data[p - 1] == ' ' || m_data[p - 1] == '\t')) {
                --p;
            }
            if (p > lineStart && IsLetter(m_data[p - 1])) {
                stop = q;  // maybe an operator's word
                break;
            }
            action &= ~LanguageRules::kQuickGuard;
        }
        switch (action) {
            case LanguageRules::kQuickCode:
                text = true;
                lineCode = true;
                pos = q + 1;
                continue;
            case LanguageRules::kQuickEscape:
                text = true;
                lineCode = true;
                if (q + 1 < end && m_data[q + 1] != '\n' && !LineEndsAt(m_data, q + 1, end)) {
                    pos = q + 2;
                } else {
                    pos = q + 1;
                    joinNext = true;
                }
                continue;
            case LanguageRules::kQuickJoin:
                if (LineEndsAt(m_data, q + 1, end)) {
                    joinNext = true;
                }
                text = true;
                lineCode = true;
                pos = q + 1;
                continue;
            case LanguageRules::kQuickLine: {
                const std::string& token = rules.lineComments()[rules.quickIndex(c)].token;
                if (token.size() == 2 && (q + 1 >= end || m_data[q + 1] != token[1])) {
                    if (QuickBlockAt(rules, q, end, m_data)) {
                        atBlock = true;
                    }
                    break;
                }
                // To the line's end, unless a backslash there carries it on.
                const std::size_t after = q + token.size();
                std::size_t lf = after;
                while (lf < end) {
                    win.Cover(lf);
                    const std::size_t lw = (lf - win.base) >> 6;
                    const std::uint64_t m = win.lf[lw] & (~std::uint64_t{0} << (lf & 63));
                    if (m != 0) {
                        lf = win.base + lw * 64 + static_cast<unsigned>(__builtin_ctzll(m));
                        break;
                    }
                    lf = win.base + lw * 64 + 64;
                }
                if (lf >= end) {
                    text = true;
                    lineComment = true;
                    pos = end;
                    continue;
                }
                if (rules.Has(Language::kContinuation)) {
                    std::size_t b = lf;
                    if (b > after && m_data[b - 1] == '\r') {
                        --b;
                    }
                    if (b > after && m_data[b - 1] == '\\') {
                        break;
                    }
                }
                text = true;
                lineComment = true;
                pos = lf;
                continue;
            }
            case LanguageRules::kQuickQuote: {
                const LanguageRules::StringForm& form = rules.strings()[rules.quickIndex(c)];
                if (!form.longer.empty() &&
                    (!form.longerDoubled || (q + 1 < end && m_data[q + 1] == c))) {
                    bool longer = false;
                    for (const std::string& other : form.longer) {
                        longer = longer || StartsWith(m_data, q, end, other);
                    }
                    if (longer) {
                        break;
                    }
                }
                const char prior = q > 0 ? m_data[q - 1] : '\n';
                const bool raw = form.rawPrefix && (prior == 'r' || prior == 'R') &&
                                 (q < 2 || !IsNameChar(m_data[q - 2]));
                const bool escapes = (form.escapes && !raw) || (form.dollarEscapes && prior == '$');
                if (!escapes && !form.doubled) {
                    break;
                }
                if (docs && lx.brackets == 0 && !joined && (!text || IsLetter(prior))) {
                    // A doc string may start here: the full scan decides.
                    std::size_t prefixStart = q;
                    while (prefixStart > lineStart && q - prefixStart < 3 &&
                           IsLetter(m_data[prefixStart - 1])) {
                        --prefixStart;
                    }
                    if (!text) {
                        break;
                    }
                    if (first == SIZE_MAX) {
                        first = lineStart;
                        while (first < m_size && IsSpace(m_data[first])) {
                            ++first;
                        }
                    }
                    if (first == prefixStart) {
                        break;
                    }
                }
                std::size_t next = 0;
                if (!ReadShortString(lx, win, q + 1, end, c, escapes, form.doubled, next)) {
                    break;
                }
                lx.closerEscapes = false;
                text = true;
                lineCode = true;
                pos = next;
                continue;
            }
            case LanguageRules::kQuickBlock:
                atBlock = QuickBlockAt(rules, q, end, m_data);
                break;
            default:
                break;
        }
        stop = q;
        break;
    }
    if (lines != 0) {
        FileTally& t = (*m_parts)[static_cast<std::size_t>(lx.slot)].tally;
        t.lines += lines;
        t.code += code;
        t.comment += comment;
        t.blank += lines - texted;
        m_line = Line{};
        m_line.start = lineStart;
    }
    m_line.text = text;
    m_line.code = lineCode;
    m_line.comment = lineComment;
    m_line.first = first;
    if (text && m_line.owner < 0) {
        m_line.owner = lx.slot;
    }
    lx.joined = joined;
    lx.joinNext = joinNext;
    return stop;
}

std::size_t LanguageClassifier::StepCode(Lex& lx, Window& win, std::size_t pos, std::size_t end) {
    const LanguageRules& rules = *lx.rules;
    const bool plainStarts = rules.plainStarts();
    const bool quick = rules.quickStarts();
    for (;;) {
        // The quick scan reads on while nothing waits that it does not know of: a doc string,
        // a here-document, a script tag, a regex left open, or a line another part began.
        if (quick && lx.doc == Doc::None && lx.tag == 0 && lx.here >= lx.heredocs.size() &&
            !m_line.doc && !m_line.regexOpen && (m_line.owner < 0 || m_line.owner == lx.slot)) {
            bool atStart = false;
            bool atBlock = false;
            if (win.brackets) {
                pos = plainStarts ? QuickLines<true, true>(lx, win, pos, end, atStart, atBlock)
                                  : QuickLines<false, true>(lx, win, pos, end, atStart, atBlock);
            } else {
                pos = plainStarts ? QuickLines<true, false>(lx, win, pos, end, atStart, atBlock)
                                  : QuickLines<false, false>(lx, win, pos, end, atStart, atBlock);
            }
            if (pos >= end) {
                return end;
            }
            if (atBlock) {
                // A block comment that does not nest: to its closer at once.
                const LanguageRules::BlockComment& rule =
                    rules.blockComments()[static_cast<std::size_t>(rules.quickBlock(m_data[pos]))];
                Mark(lx, kComment, pos);
                EnterCommentSearch(lx, rule.close);
                pos = SearchComment(lx, win, pos + rule.open.size(), end);
                if (lx.mode != Mode::Code || pos >= end) {
                    return pos;
                }
                continue;
            }
            if (atStart) {
                pos = AtLineStart(lx, pos, end);
                if (lx.mode != Mode::Code || pos >= end) {
                    return pos;
                }
            }
        }
        bool sawText = false;
        const std::size_t q = win.Next(pos, sawText, win.brackets ? &lx.brackets : nullptr);
        if (sawText) {
            Mark(lx, kCode, pos);
        }
        if (q >= end) {
            return end;
        }
        const char c = m_data[q];
        if (c == '\n') {
            if (lx.here < lx.heredocs.size()) {
                return NewLine(lx, q, end);
            }
            // The next line is code too, unless its start opens something: go on here.
            EndLine(lx);
            pos = q + 1;
            m_line.start = pos;
            lx.joined = lx.joinNext;
            lx.joinNext = false;
            if (!plainStarts) {
                pos = AtLineStart(lx, pos, end);
                if (lx.mode != Mode::Code || pos >= end) {
                    return pos;
                }
                continue;
            }
            if (pos >= end) {
                return end;
            }
            continue;
        }
        const unsigned role = rules.codeRole(c);
        if (role == 0) {
            // A byte that starts nothing here (a closer's, or a star in C).
            Mark(lx, kCode, q);
            pos = q + 1;
            continue;
        }
        // A character that makes the next one ordinary, unless it opens a string (TeX's \verb).
        std::size_t verbEnd = 0;
        if ((role & LanguageRules::kEscape) != 0 && (role & LanguageRules::kString) != 0 &&
            OpenStringAt(lx, win, q, end, verbEnd)) {
            if (lx.mode != Mode::Code || verbEnd >= end) {
                return verbEnd;
            }
            pos = verbEnd;
            continue;
        }
        if ((role & LanguageRules::kEscape) != 0) {
            Mark(lx, kCode, q);
            if (q + 1 < end && m_data[q + 1] != '\n' &&
                !(m_data[q + 1] == '\r' && LineEndsAt(m_data, q + 1, end))) {
                pos = q + 2;
            } else {
                pos = q + 1;
                lx.joinNext = true;  // the next line goes on from this one
            }
            continue;
        }
        if ((role & LanguageRules::kEmbed) != 0) {
            if (c == '"' || c == '\'') {
                // An attribute's quoted value runs to its quote, over lines too.
                if (lx.inTag && AfterEquals(q)) {
                    std::size_t next = 0;
                    EnterSearch(lx, q, q + 1, std::string_view(m_data + q, 1), true, q, next);
                    return next;
                }
                Mark(lx, kCode, q);
                pos = q + 1;
                continue;
            }
            if (c == '<') {
                lx.inTag = q + 1 < end && IsLetter(m_data[q + 1]);
            } else {
                lx.inTag = false;
            }
            if (c == '<' && lx.tag == 0) {
                if (StartsWithNoCase(m_data, q, end, "<script") &&
                    (q + 7 >= end || IsSpace(m_data[q + 7]) || m_data[q + 7] == '>')) {
                    lx.tag = 1;
                    lx.tagStart = q;
                } else if (StartsWithNoCase(m_data, q, end, "<style") &&
                           (q + 6 >= end || IsSpace(m_data[q + 6]) || m_data[q + 6] == '>')) {
                    lx.tag = 2;
                    lx.tagStart = q;
                }
            } else if (c == '>' && lx.tag != 0) {
                Mark(lx, kCode, q);
                return Embed(lx, lx.tagStart, q, end);
            }
        }
        // Block comments.
        bool matched = false;
        const std::vector<LanguageRules::BlockComment>& blocks = rules.blockComments();
        const std::size_t blockCount = (role & LanguageRules::kBlock) != 0 ? blocks.size() : 0;
        for (std::size_t b = 0; b < blockCount && !matched; ++b) {
            const LanguageRules::BlockComment& rule = blocks[b];
            if (rule.kind == LanguageRules::BlockKind::Pair) {
                if (StartsWith(m_data, q, end, rule.open) &&
                    !FollowedByOneOf(m_data, q + rule.open.size(), end, rule.notBefore) &&
                    !(rule.notFirst && !m_line.text)) {
                    Mark(lx, kComment, q);
                    pos = q + rule.open.size();
                    if (rule.nests) {
                        lx.mode = Mode::Nested;
                        lx.block = static_cast<int>(b);
                        lx.depth = 1;
                    } else {
                        EnterCommentSearch(lx, rule.close);
                    }
                    matched = true;
                }
            } else if (rule.kind == LanguageRules::BlockKind::Datum) {
                if (StartsWith(m_data, q, end, rule.open)) {
                    const std::size_t e = DatumEnd(q + rule.open.size(), end);
                    SpanLines(lx, q, e, kComment);
                    pos = e;
                    matched = true;
                }
            } else if (rule.kind == LanguageRules::BlockKind::LongBracket) {
                if (StartsWith(m_data, q, end, rule.open) && q + rule.open.size() < end &&
                    m_data[q + rule.open.size()] == '[') {
                    std::size_t i = q + rule.open.size() + 1;
                    while (i < end && m_data[i] == '=') {
                        ++i;
                    }
                    if (i < end && m_data[i] == '[') {
                        const std::size_t level = i - (q + rule.open.size() + 1);
                        Mark(lx, kComment, q);
                        EnterCommentSearch(lx, Closer("]", level, '=', "]"));
                        pos = i + 1;
                        matched = true;
                    }
                }
            } else if (rule.kind == LanguageRules::BlockKind::Embedded) {
                // #`( .. ): to the matching bracket, nested ones counted; #`{{ .. }}: to
                // the same run of closing brackets.
                const std::size_t b = q + rule.open.size();
                if (StartsWith(m_data, q, end, rule.open) && b < end &&
                    Closing(m_data[b]) != m_data[b]) {
                    std::size_t n = 1;
                    while (b + n < end && m_data[b + n] == m_data[b] && n <= kLongestRun) {
                        ++n;
                    }
                    Mark(lx, kComment, q);
                    if (n == 1) {
                        EnterLiteral(lx, m_data[b], 1, false, false);
                        lx.litComment = true;
                    } else {
                        EnterCommentSearch(lx, std::string(n, Closing(m_data[b])));
                    }
                    pos = b + n;
                    matched = true;
                }
            }
        }
        if (matched) {
            return pos;
        }
        // A byte that may open a string or a line comment (Perl's m#...#): the string first.
        std::size_t opened = 0;
        if ((role & (LanguageRules::kLine | LanguageRules::kString)) ==
                (LanguageRules::kLine | LanguageRules::kString) &&
            OpenString(lx, win, q, end, opened)) {
            return opened;
        }
        // Line comments.
        bool resumed = false;  // a comment to the line's end was read, and the scan goes on
        for (const LanguageRules::LineComment& rule : rules.lineComments()) {
            if ((role & LanguageRules::kLine) == 0) {
                break;
            }
            const bool at = rule.word ? StartsWithNoCase(m_data, q, end, rule.token)
                                      : StartsWith(m_data, q, end, rule.token);
            if (!at) {
                continue;
            }
            if (rule.word && q + rule.token.size() < end &&
                IsNameChar(m_data[q + rule.token.size()])) {
                continue;
            }
            if (rule.word && q > 0 && IsNameChar(m_data[q - 1])) {
                continue;
            }
            if (rule.firstOnLine && m_line.text) {
                continue;
            }
            if (rule.column != 0) {
                continue;  // told at the line's start
            }
            if (rule.commandStart) {
                std::size_t b = q;
                while (b > m_line.start && (m_data[b - 1] == ' ' || m_data[b - 1] == '\t')) {
                    --b;
                }
                if (b > m_line.start && std::strchr("&|(", m_data[b - 1]) == nullptr) {
                    continue;
                }
            }
            if (FollowedByOneOf(m_data, q + rule.token.size(), end, rule.notBefore)) {
                continue;
            }
            const int rst = rule.rst ? RstComment(m_data, q, end) : 1;
            if (rst == 0) {
                continue;
            }
            if (rule.wordStart && q > m_line.start) {
                const char before = m_data[q - 1];
                if (!IsSpace(before) && std::strchr(";|&()<>", before) == nullptr) {
                    continue;
                }
            }
            if (rule.notInOperator && InOperator(q, end, rule.token)) {
                continue;
            }
            if (rule.scriptStart) {
                // Only where a command starts: first on its line, or after ; { or [.
                std::size_t p = q;
                while (p > m_line.start && (m_data[p - 1] == ' ' || m_data[p - 1] == '\t')) {
                    --p;
                }
                if (p > m_line.start && std::strchr(";{[", m_data[p - 1]) == nullptr) {
                    continue;
                }
            }
            if (rule.firstOnLine && lx.joined) {
                continue;  // the line goes on from the one before, which ended in an escape
            }
            Mark(lx, kComment, q);
            lx.mode = Mode::LineComment;
            if (rule.indentBlock) {
                lx.indent = static_cast<std::int64_t>(q - m_line.start);
                lx.blankEnds = rst == 2;
                return q + rule.token.size();
            }
            if (rules.Has(Language::kContinuation) || !plainStarts ||
                lx.here < lx.heredocs.size()) {
                return q + rule.token.size();
            }
            // The comment runs to the line's end, and code follows: go on here.
            const std::size_t lf = FindLf(m_data, q + rule.token.size(), end);
            if (lf >= end) {
                return end;
            }
            EndLine(lx);
            lx.mode = Mode::Code;
            lx.joined = false;
            pos = lf + 1;
            m_line.start = pos;
            if (pos >= end) {
                return end;
            }
            resumed = true;
            break;
        }
        if (resumed) {
            continue;
        }
        // Strings.
        std::size_t next = 0;
        if ((role & LanguageRules::kString) != 0 && OpenStringAt(lx, win, q, end, next)) {
            if (lx.mode != Mode::Code || next >= end) {
                return next;
            }
            pos = next;  // read whole where it opened: the code goes on
            continue;
        }
        if ((role & LanguageRules::kBracket) != 0) {
            if (c == '(' || c == '[' || c == '{') {
                ++lx.brackets;
            } else if (c == ')' || c == ']' || c == '}') {
                lx.brackets = lx.brackets > 0 ? lx.brackets - 1 : 0;
            } else if (c == '\\' && LineEndsAt(m_data, q + 1, end)) {
                lx.joinNext = true;
            }
        }
        if (!IsSpace(c)) {
            Mark(lx, kCode, q);
        }
        pos = q + 1;
    }
}

bool LanguageClassifier::InOperator(std::size_t q, std::size_t end, std::string_view token) const {
    // The symbols an operator is made of; the token's own last character may repeat.
    constexpr std::string_view kSymbols = "!#$%&*+./<=>?@\\^|-~:";
    const char last = token.back();
    std::size_t i = q + token.size();
    while (i < end && m_data[i] == last) {
        ++i;
    }
    const auto symbol = [&](char c) { return c != last && kSymbols.find(c) != kSymbols.npos; };
    return (i < end && symbol(m_data[i])) || (q > 0 && symbol(m_data[q - 1]));
}

bool LanguageClassifier::OpenStringAt(Lex& lx, Window& win, std::size_t q, std::size_t end,
                                      std::size_t& next) {
    // Most quotes open the one form of one quote character that nothing else starts with
    // (a longer quote aside): that form directly, without the search through the forms.
    const LanguageRules& rules = *lx.rules;
    const int plain = rules.plainQuoteAt(m_data[q]);
    if (plain < 0) {
        return OpenString(lx, win, q, end, next);
    }
    const LanguageRules::StringForm& form = rules.strings()[static_cast<std::size_t>(plain)];
    for (const std::string& other : form.longer) {
        if (StartsWith(m_data, q, end, other)) {
            return OpenString(lx, win, q, end, next);
        }
    }
    return OpenQuote(lx, win, form, q, end, next);
}

bool LanguageClassifier::OpenString(Lex& lx, Window& win, std::size_t q, std::size_t end,
                                    std::size_t& next) {
    const LanguageRules& rules = *lx.rules;
    const char c = m_data[q];
    const char before = q > 0 ? m_data[q - 1] : '\n';
    for (const unsigned char index : rules.stringsAt(c)) {
        const LanguageRules::StringForm& form = rules.strings()[index];
        using K = LanguageRules::StringKind;
        switch (form.kind) {
            case K::Regex:
                if (c == '/' && ExpressionMayStart(q, false)) {
                    const std::size_t close = ReadRegex(q, end);
                    if (close != 0) {
                        Mark(lx, kStringText, q);
                        next = close;
                        return true;
                    }
                }
                break;
            case K::Slashy:
                // "//" and "/*" open comments: no slashy string is empty.
                if (c == '/' && q + 1 < end && m_data[q + 1] != '/' && m_data[q + 1] != '*' &&
                    ExpressionMayStart(q, false)) {
                    Mark(lx, kStringText, q);
                    EnterLiteral(lx, '/', 1, true, true);
                    next = q + 1;
                    return true;
                }
                break;
            case K::PerlQuote:
            case K::RakuQuote:
                // Most delimiters follow a name or a bracket: only the last letter of an
                // operator, or white space, may stand before one.
                if (q > m_line.start &&
                    ((std::memchr(form.kind == K::RakuQuote ? "qQwx \t" : "qwxmrsy \t", before,
                                  form.kind == K::RakuQuote ? 6 : 9) != nullptr &&
                      OpenQuoteLike(lx, q, end, form.kind == K::RakuQuote, next)) ||
                     (c == '/' && form.kind == K::PerlQuote && OpenPerlMatch(lx, q, end, next)))) {
                    return true;
                }
                break;
            case K::RubyPercent:
            case K::CrystalPercent:
                if (c == '%' && OpenPercent(lx, q, end, form.kind == K::CrystalPercent, next)) {
                    return true;
                }
                break;
            case K::HeredocPhp:
                if (c == '<' && OpenPhpHeredoc(lx, q, end, next)) {
                    return true;
                }
                break;
            case K::CsInterpolated:
                if (c == '"' && OpenInterpolated(lx, q, end, next)) {
                    return true;
                }
                break;
            case K::RRaw:
                if (OpenRRaw(lx, q, end, next)) {
                    return true;
                }
                break;
            case K::HereString:
                // @' or @" at the end of its line: the text runs to a line starting '@ or "@.
                if (before == '@' && EndsLine(m_data, q + 1, end)) {
                    Heredoc h;
                    h.delimiter = Closer("", 1, c, "@");
                    h.prefix = true;
                    Mark(lx, kStringText, q);
                    lx.heredocs.push_back(std::move(h));
                    next = q + 1;
                    return true;
                }
                break;
            case K::Sigil:
                if (OpenSigil(lx, q, end, next)) {
                    return true;
                }
                break;
            case K::BacktickRun: {
                // A run of backticks opens a string that the same run closes; past 16 the
                // run is text, so that the search for its closer stays short.
                std::size_t n = 0;
                while (q + n < end && m_data[q + n] == '`') {
                    ++n;
                }
                if (n > kLongestRun) {
                    Mark(lx, kCode, q);
                    next = q + n;
                    return true;
                }
                return EnterSearch(lx, q, q + n, std::string(n, '`'), true, q, next);
            }
            case K::Iri:
                if (ReadIri(lx, q, end, next)) {
                    return true;
                }
                break;
            case K::HeredocPuppet:
                if (OpenPuppetHeredoc(lx, q, end, next)) {
                    return true;
                }
                break;
            case K::HeredocRaku:
                if (OpenRakuHeredoc(lx, q, end, next)) {
                    return true;
                }
                break;
            case K::HelpText:
                break;
            case K::PsString:
            case K::M4Quote:
            case K::RacketHere:
            case K::HyBracket:
            case K::OracleQ:
            case K::OcamlQuoted:
            case K::EiffelVerbatim:
            case K::CssUrl:
            case K::TemplateTag:
            case K::TexVerb:
            case K::ErbCode:
            case K::EjsCode:
            case K::RazorCode:
            case K::HamlRuby:
            case K::MustacheDelimiters:
                if (OpenOwnForm(lx, form.kind, q, end, next)) {
                    return true;
                }
                break;
            case K::CsRaw: {
                if (c != '"') {
                    break;
                }
                std::size_t n = 0;
                while (q + n < end && m_data[q + n] == '"') {
                    ++n;
                }
                if (n >= 3) {
                    return EnterSearch(lx, q, q + n, std::string(n, '"'), true, q, next);
                }
                break;
            }
            case K::CsVerbatim:
                if (c == '"' &&
                    (before == '@' || (before == '$' && q > 1 && m_data[q - 2] == '@'))) {
                    MaybeDoc(lx, q);
                    Mark(lx, kStringText, q);
                    lx.mode = Mode::String;
                    lx.close.assign(1, '"');
                    lx.escapes = false;
                    lx.doubled = true;
                    lx.multiLine = true;
                    next = q + 1;
                    return true;
                }
                break;
            case K::CppRaw: {
                if (c != '"' || before != 'R') {
                    break;
                }
                std::size_t p = q - 1;  // the R
                if (p >= 2 && m_data[p - 2] == 'u' && m_data[p - 1] == '8') {
                    p -= 2;
                } else if (p >= 1 &&
                           (m_data[p - 1] == 'u' || m_data[p - 1] == 'U' || m_data[p - 1] == 'L')) {
                    p -= 1;
                }
                if (p > 0 && IsNameChar(m_data[p - 1])) {
                    break;
                }
                std::size_t i = q + 1;
                while (i < end && i - (q + 1) <= 16 && m_data[i] != '(' && !IsSpace(m_data[i]) &&
                       m_data[i] != ')' && m_data[i] != '\\' && m_data[i] != '"') {
                    ++i;
                }
                if (i < end && m_data[i] == '(' && i - (q + 1) <= 16) {
                    std::string close =
                        Closer(")", 0, ' ', std::string_view(m_data + q + 1, i - (q + 1)));
                    close += '"';
                    return EnterSearch(lx, q, i + 1, std::move(close), true, p, next);
                }
                break;
            }
            case K::RustRaw: {
                if (c != '"') {
                    break;
                }
                std::size_t p = q;
                while (p > 0 && m_data[p - 1] == '#') {
                    --p;
                }
                const std::size_t hashes = q - p;
                if (p == 0 || m_data[p - 1] != 'r') {
                    break;
                }
                --p;
                if (p > 0 && (m_data[p - 1] == 'b' || m_data[p - 1] == 'c')) {
                    --p;
                }
                if (p > 0 && IsNameChar(m_data[p - 1])) {
                    break;
                }
                return EnterSearch(lx, q, q + 1, Closer("\"", hashes, '#', ""), true, p, next);
            }
            case K::SwiftRaw: {
                if (c != '"' || before != '#') {
                    break;
                }
                std::size_t p = q;
                while (p > 0 && m_data[p - 1] == '#') {
                    --p;
                }
                const std::size_t hashes = q - p;
                if (StartsWith(m_data, q, end, "\"\"\"")) {
                    return EnterSearch(lx, q, q + 3, Closer("\"\"\"", hashes, '#', ""), true, p,
                                       next);
                }
                return EnterSearch(lx, q, q + 1, Closer("\"", hashes, '#', ""), false, p, next);
            }
            case K::LongBracket: {
                if (c != '[') {
                    break;
                }
                std::size_t i = q + 1;
                while (i < end && m_data[i] == '=') {
                    ++i;
                }
                if (i < end && m_data[i] == '[') {
                    return EnterSearch(lx, q, i + 1, Closer("]", i - q - 1, '=', "]"), true, q,
                                       next);
                }
                break;
            }
            case K::YamlBlock:
                if (OpenBlockScalar(lx, q, end, next)) {
                    return true;
                }
                break;
            case K::DollarSlashy:
                // $/.../$: "$$" and "$/" are its escapes, and neither ends it.
                if (q + 1 < end && m_data[q + 1] == '/') {
                    return EnterSearch(lx, q, q + 2, "/$", true, q, next);
                }
                break;
            case K::Cdata:
                if (StartsWith(m_data, q, end, "<![CDATA[")) {
                    return EnterSearch(lx, q, q + 9, "]]>", true, q, next);
                }
                break;
            case K::ZigLines:
                if (c == '\\' && q + 1 < end && m_data[q + 1] == '\\') {
                    Mark(lx, kStringText, q);
                    next = FindLf(m_data, q, end);
                    return true;
                }
                break;
            case K::Heredoc:
            case K::HeredocRuby: {
                if (c != '<' || !StartsWith(m_data, q, end, "<<") ||
                    (q + 2 < end && m_data[q + 2] == '<') || before == '<') {
                    break;
                }
                const bool ruby = form.kind == K::HeredocRuby;
                std::size_t i = q + 2;
                Heredoc h;
                if (i < end && (m_data[i] == '-' || (ruby && m_data[i] == '~'))) {
                    h.indented = true;
                    ++i;
                }
                if (!ruby) {
                    while (i < end && (m_data[i] == ' ' || m_data[i] == '\t')) {
                        ++i;
                    }
                }
                if (i >= end) {
                    break;
                }
                const char first = m_data[i];
                if (!(IsLetter(first) || first == '_' || first == '\'' || first == '"' ||
                      (!ruby && first == '\\'))) {
                    break;
                }
                char quote = 0;
                while (i < end && i - q < 256) {
                    const char d = m_data[i];
                    if (quote != 0) {
                        if (d == quote) {
                            quote = 0;
                        } else if (d == '\n') {
                            break;
                        } else {
                            h.delimiter += d;
                        }
                    } else if (d == '\'' || d == '"') {
                        quote = d;
                    } else if (d == '\\' && !ruby) {
                        // an escaped word: the backslash is not part of it
                    } else if (IsNameChar(d) || (!ruby && (d == '-' || d == '.'))) {
                        h.delimiter += d;
                    } else {
                        break;
                    }
                    ++i;
                }
                if (h.delimiter.empty() || quote != 0) {
                    break;
                }
                Mark(lx, kCode, q);
                lx.heredocs.push_back(std::move(h));
                next = i;
                return true;
            }
            case K::Quote: {
                if (c != form.quote[0] || !StartsWith(m_data, q, end, form.quote)) {
                    break;
                }
                if (form.notAfterName && q > m_line.start &&
                    (IsNameChar(before) || before == ')' || before == ']' || before == '}' ||
                     before == '.' || before == '\'')) {
                    break;
                }
                // A longer quote of the same character comes first ("""" before ").
                bool longer = false;
                for (const std::string& other : form.longer) {
                    longer = longer || StartsWith(m_data, q, end, other);
                }
                if (longer) {
                    break;
                }
                if (form.character) {
                    if (q + 1 < end && m_data[q + 1] == '\\') {
                        Mark(lx, kCode, q);
                        lx.mode = Mode::String;
                        lx.close = form.quote;
                        lx.escapes = true;
                        lx.doubled = false;
                        lx.multiLine = false;
                        next = q + 1;
                        return true;
                    }
                    const std::size_t len =
                        q + 1 < end ? CharLength(static_cast<unsigned char>(m_data[q + 1])) : 1;
                    // The character may not hold an LF: that would hide a line end.
                    bool oneLine = true;
                    for (std::size_t i = 1; i <= len && q + i < end; ++i) {
                        oneLine = oneLine && m_data[q + i] != '\n';
                    }
                    if (q + 1 + len < end && oneLine && m_data[q + 1] != c &&
                        m_data[q + 1 + len] == c) {
                        Mark(lx, kCode, q);
                        next = q + 2 + len;
                        return true;
                    }
                    break;  // a lifetime or a prime: ordinary text
                }
                return OpenQuote(lx, win, form, q, end, next);
            }
        }
    }
    return false;
}

inline bool LanguageClassifier::OpenQuote(Lex& lx, Window& win,
                                          const LanguageRules::StringForm& form, std::size_t q,
                                          std::size_t end, std::size_t& next) {
    // The quote opens this form's string (what may come first has been ruled out).
    const char c = m_data[q];
    const char before = q > 0 ? m_data[q - 1] : '\n';
    // A string with holes of code, where it may hold them.
    if (form.hole != 0 && (!form.holeAfterName || (q > m_line.start && IsNameChar(before)))) {
        return OpenTemplate(lx, PartOf(form), q, next);
    }
    std::size_t prefixStart = q;
    while (prefixStart > m_line.start && q - prefixStart < 3 && IsLetter(m_data[prefixStart - 1])) {
        --prefixStart;
    }
    const bool raw =
        form.rawPrefix && (before == 'r' || before == 'R') && (q < 2 || !IsNameChar(m_data[q - 2]));
    const bool escapes = (form.escapes && !raw) || (form.dollarEscapes && before == '$');
    lx.closerEscapes = form.closerEscapes;
    if (!escapes && !form.doubled && !form.closerEscapes) {
        return EnterSearch(lx, q, q + form.quote.size(), form.quote, form.multiLine, prefixStart,
                           next);
    }
    MaybeDoc(lx, prefixStart);
    Mark(lx, kStringText, q);
    if (form.quote.size() == 1 &&
        ReadShortString(lx, win, q + 1, end, c, escapes, form.doubled, next)) {
        return true;
    }
    lx.mode = Mode::String;
    lx.close = form.quote;
    lx.escapes = escapes;
    lx.doubled = form.doubled;
    lx.multiLine = form.multiLine;
    lx.ampersand = form.ampersand;
    next = q + form.quote.size();
    return true;
}

void LanguageClassifier::MaybeDoc(Lex& lx, std::size_t prefixStart) {
    // A doc string: a string that starts its statement, with at most a prefix of letters
    // before it on its line.
    if (!lx.rules->Has(Language::kDocStrings) || lx.brackets != 0 || lx.joined ||
        lx.doc != Doc::None) {
        return;
    }
    if (m_line.text && FirstText() != prefixStart) {
        return;
    }
    lx.doc = Doc::Open;
    lx.docFailed = false;
    if (m_line.text) {
        m_line.code = false;  // the prefix belongs to the string
        m_line.doc = true;
    }
}

bool LanguageClassifier::EnterSearch(Lex& lx, std::size_t q, std::size_t start,
                                     std::string_view close, bool multiLine,
                                     std::size_t prefixStart, std::size_t& next) {
    MaybeDoc(lx, prefixStart);
    Mark(lx, kStringText, q);
    lx.mode = Mode::Search;
    lx.close.assign(close);
    lx.closeIsComment = false;
    lx.multiLine = multiLine;
    next = start;
    return true;
}

inline bool LanguageClassifier::ReadShortString(Lex& lx, Window& win, std::size_t pos,
                                                std::size_t end, char quote, bool escapes,
                                                bool doubled, std::size_t& next) {
    // Most strings are short and end on their line: read them here, from the stops of the
    // masks, rather than through the string state. Anything else (an LF, an escaped line
    // end, a long string) is left to StepString, which starts again after the quote.
    const std::size_t limit = std::min(end, pos + 256);
    while (pos < limit) {
        win.Cover(pos);
        const std::size_t w = (pos - win.base) >> 6;
        const std::uint64_t stops = win.special[w] & (~std::uint64_t{0} << (pos & 63));
        if (stops == 0) {
            pos = win.base + w * 64 + 64;
            continue;
        }
        const std::size_t i = win.base + w * 64 + static_cast<unsigned>(__builtin_ctzll(stops));
        if (i >= end) {
            return false;
        }
        const char c = m_data[i];
        if (c == quote) {
            if (doubled && i + 1 < end && m_data[i + 1] == quote) {
                pos = i + 2;
                continue;
            }
            if (lx.doc == Doc::Open) {
                lx.doc = Doc::Closed;
            }
            next = i + 1;
            return true;
        }
        if (c == '\n') {
            return false;
        }
        if (escapes && c == '\\') {
            if (i + 1 >= end || m_data[i + 1] == '\n' || m_data[i + 1] == '\r') {
                return false;
            }
            pos = i + 2;
            continue;
        }
        pos = i + 1;
    }
    return false;
}

std::size_t LanguageClassifier::StringLines(Lex& lx, Window& win, std::size_t pos) {
    // Whole lines of a string that runs on, from the start of one, as long as they hold no
    // byte of the set but their LF: text or blank by their masks alone. The line the first
    // other byte stands on is left to the string's step, from that byte.
    const Window::Lines run = win.LinesIn<true>(pos, win.end);
    const std::size_t stop = run.to;
    const std::int64_t lines = run.lines;
    const std::int64_t texted = (run.firstText ? 1 : 0) + run.texted;
    if (lines != 0) {
        // As EndLine counts them: a doc string's lines of text wait for its end.
        FileTally& t = (*m_parts)[static_cast<std::size_t>(lx.slot)].tally;
        if (lx.doc == Doc::Open) {
            lx.docLines += texted;
            t.lines += lines - texted;
        } else {
            t.lines += lines;
            t.code += texted;
        }
        t.blank += lines - texted;
        m_line = Line{};
        m_line.start = run.lastStart;
    }
    if (run.tailText) {
        Mark(lx, kStringText, m_line.start);
    }
    return stop;
}

std::size_t LanguageClassifier::StepString(Lex& lx, Window& win, std::size_t pos, std::size_t end) {
    const char quote = lx.close[0];
    for (;;) {
        bool sawText = false;
        const std::size_t q = win.Next(pos, sawText);
        if (sawText) {
            Mark(lx, kStringText, pos);
        }
        if (q >= end) {
            return end;
        }
        const char c = m_data[q];
        if (c == '\n') {
            std::size_t b = q;
            while (lx.ampersand && b > pos &&
                   (m_data[b - 1] == ' ' || m_data[b - 1] == '\t' || m_data[b - 1] == '\r')) {
                --b;
            }
            const bool continued = lx.ampersand && b > 0 && m_data[b - 1] == '&';
            if (!lx.multiLine && !lx.escapedLf && !continued) {
                lx.mode = Mode::Code;  // a one-line string left open ends with its line
                if (lx.doc == Doc::Open) {
                    lx.doc = Doc::Closed;
                }
                return NewLine(lx, q, end);
            }
            // The string goes on: so does this step.
            lx.escapedLf = false;
            EndLine(lx);
            pos = q + 1;
            m_line.start = pos;
            if (lx.multiLine && !lx.ampersand && lx.doc != Doc::Closed && pos < end) {
                pos = StringLines(lx, win, pos);
            }
            if (pos >= end) {
                return end;
            }
            continue;
        }
        if (lx.escapes && c == '\\') {
            Mark(lx, kStringText, q);
            if (q + 1 < end && m_data[q + 1] == '\n') {
                lx.escapedLf = true;
                pos = q + 1;
            } else if (q + 2 < end && m_data[q + 1] == '\r' && m_data[q + 2] == '\n') {
                lx.escapedLf = true;
                pos = q + 2;
            } else {
                pos = std::min(q + 2, end);
            }
            continue;
        }
        if (c == quote && StartsWith(m_data, q, end, lx.close)) {
            Mark(lx, kStringText, q);
            if (lx.doubled && q + 1 < end && m_data[q + 1] == quote) {
                pos = q + 2;
                continue;
            }
            if (lx.closerEscapes && q + lx.close.size() < end &&
                std::strchr("'$\\", m_data[q + lx.close.size()]) != nullptr) {
                pos = q + lx.close.size() + 1;
                continue;
            }
            lx.mode = Mode::Code;
            if (lx.doc == Doc::Open) {
                lx.doc = Doc::Closed;
            }
            return q + lx.close.size();
        }
        if (!IsSpace(c)) {
            Mark(lx, kStringText, q);
        }
        pos = q + 1;
    }
}

std::size_t LanguageClassifier::StepSearch(Lex& lx, Window& win, std::size_t pos, std::size_t end) {
    const int kind = lx.closeIsComment ? kComment : kStringText;
    if (lx.closeIsComment && lx.multiLine && lx.doc == Doc::None) {
        return SearchComment(lx, win, pos, end);
    }
    for (;;) {
        bool closes = false;
        const std::size_t lf = CloserOrLf(m_data, pos, end, lx.close, closes);
        if (closes) {
            const std::size_t at = lf;
            Mark(lx, kind, at);
            lx.mode = Mode::Code;
            if (!lx.closeIsComment && lx.doc == Doc::Open) {
                lx.doc = Doc::Closed;
            }
            return at + lx.close.size();
        }
        if (!(lx.closeIsComment ? m_line.comment : m_line.code || m_line.doc) &&
            AnyText(m_data, pos, lf)) {
            Mark(lx, kind, pos);
        }
        if (lf >= end) {
            return end;
        }
        if (!lx.multiLine) {
            if (lx.doc == Doc::Open) {
                lx.doc = Doc::Closed;
            }
            return NewLine(lx, lf, end);
        }
        // The comment or string goes on to the next line: so does this step.
        EndLine(lx);
        pos = lf + 1;
        m_line.start = pos;
        if (pos >= end) {
            return end;
        }
    }
}

std::size_t LanguageClassifier::SearchComment(Lex& lx, Window& win, std::size_t pos,
                                              std::size_t end) {
    // A block comment that does not nest ends at its first closer: find it once, and count
    // the whole lines before it from the masks (comment, or blank).
    const char* found = FindToken(m_data + pos, m_data + end, lx.close);
    const std::size_t stop = found != nullptr ? static_cast<std::size_t>(found - m_data) : end;
    const Window::Lines run = win.LinesIn<false>(pos, stop);
    if (run.lines != 0) {
        if (!m_line.comment && run.firstText) {
            Mark(lx, kComment, pos);
        }
        EndLine(lx);
        FileTally& t = (*m_parts)[static_cast<std::size_t>(lx.slot)].tally;
        t.lines += run.lines - 1;
        t.comment += run.texted;
        t.blank += run.lines - 1 - run.texted;
        m_line.start = run.lastStart;
    }
    // The closer's line, or the last one.
    if (found == nullptr) {
        if (!m_line.comment && run.tailText) {
            Mark(lx, kComment, m_line.start);
        }
        return end;
    }
    Mark(lx, kComment, stop);
    lx.mode = Mode::Code;
    return stop + lx.close.size();
}

std::size_t LanguageClassifier::StepNested(Lex& lx, Window& win, std::size_t pos, std::size_t end) {
    const LanguageRules::BlockComment& rule =
        lx.rules->blockComments()[static_cast<std::size_t>(lx.block)];
    for (;;) {
        bool sawText = false;
        const std::size_t q = win.Next(pos, sawText);
        if (sawText) {
            Mark(lx, kComment, pos);
        }
        if (q >= end) {
            return end;
        }
        if (m_data[q] == '\n') {
            return NewLine(lx, q, end);
        }
        Mark(lx, kComment, q);
        if (lx.rules->Has(Language::kCommentStrings)) {
            // A string inside the comment is read whole: a closer in it ends nothing.
            if (m_data[q] == '"') {
                pos = QuotedEnd(q + 1, end, '"');
                SpanLines(lx, q, pos, kComment);
                continue;
            }
            if (m_data[q] == '\'' && q + 2 < end && m_data[q + 1] == '"' && m_data[q + 2] == '\'') {
                pos = q + 3;  // the character '"'
                continue;
            }
        }
        if (FollowedByOneOf(m_data, q + rule.open.size(), end, rule.notBefore) &&
            StartsWith(m_data, q, end, rule.open)) {
            pos = q + rule.open.size() + 1;  // F#'s "(*)" neither opens nor closes
            continue;
        }
        if (StartsWith(m_data, q, end, rule.close)) {
            pos = q + rule.close.size();
            if (--lx.depth == 0) {
                lx.mode = Mode::Code;
                return pos;
            }
            continue;
        }
        if (StartsWith(m_data, q, end, rule.open)) {
            ++lx.depth;
            pos = q + rule.open.size();
            continue;
        }
        pos = q + 1;
    }
}

std::size_t LanguageClassifier::StepLineComment(Lex& lx, std::size_t pos, std::size_t end) {
    const std::size_t lf = FindLf(m_data, pos, end);
    if (!m_line.comment && AnyText(m_data, pos, lf)) {
        Mark(lx, kComment, pos);
    }
    if (lf >= end) {
        return end;
    }
    if (lx.rules->Has(Language::kContinuation)) {
        std::size_t b = lf;
        if (b > pos && m_data[b - 1] == '\r') {
            --b;
        }
        lx.continued = b > pos && m_data[b - 1] == '\\';
    }
    return NewLine(lx, lf, end);
}

std::size_t LanguageClassifier::LineStartingWith(std::size_t pos, std::size_t end,
                                                 std::string_view word, bool alone) const {
    // `pos` is a line's start; the word is searched once, and its finds kept where they start
    // a line and end it (`alone`: a CR between) or, otherwise, stand before no name's byte.
    for (std::size_t from = pos;;) {
        const char* hit = FindToken(m_data + from, m_data + end, word);
        if (hit == nullptr) {
            return end;
        }
        const std::size_t at = static_cast<std::size_t>(hit - m_data);
        std::size_t after = at + word.size();
        if (alone && after < end && m_data[after] == '\r') {
            ++after;
        }
        const bool ends =
            after >= end || m_data[after] == '\n' || (!alone && !IsNameChar(m_data[after]));
        if ((at == pos || m_data[at - 1] == '\n') && ends) {
            return at;
        }
        from = at + 1;
    }
}

std::size_t LanguageClassifier::KindLines(Lex& lx, Window& win, std::size_t pos, std::size_t to,
                                          int kind) {
    // Whole lines from `pos`, a line's start that holds nothing yet, up to `to` (another's
    // start, or the end), counted from the masks: `kind` (comment or string text) where they
    // hold any text, else blank, as EndLine counts them outside a doc string.
    const Window::Lines run = win.LinesIn<false>(pos, to);
    const std::int64_t texted = (run.firstText ? 1 : 0) + run.texted;
    FileTally& t = (*m_parts)[static_cast<std::size_t>(lx.slot)].tally;
    t.lines += run.lines;
    (kind == kComment ? t.comment : t.code) += texted;
    t.blank += run.lines - texted;
    if (run.lines != 0) {
        m_line = Line{};
        m_line.start = run.lastStart;
    }
    if (run.tailText) {
        Mark(lx, kind, m_line.start);
    }
    return to;
}

std::size_t LanguageClassifier::StepLineBlock(Lex& lx, Window& win, std::size_t pos,
                                              std::size_t end) {
    // Whole lines of comment (or text), up to and with the line that starts with the closer.
    if (pos == m_line.start && pos != lx.blockLine && !m_line.text && lx.doc == Doc::None &&
        !lx.close.empty()) {
        // The lines before the closer's, at once.
        const std::size_t at = LineStartingWith(pos, end, lx.close, false);
        if (at > pos) {
            pos = KindLines(lx, win, pos, at, lx.closeIsComment ? kComment : kStringText);
            if (pos >= end) {
                return end;
            }
        }
    }
    const std::size_t lf = FindLf(m_data, pos, end);
    if (AnyText(m_data, pos, lf)) {
        Mark(lx, lx.closeIsComment ? kComment : kStringText, pos);
    }
    // The opening line never closes, even where opener and closer are alike ("////").
    const bool closes = pos == m_line.start && pos != lx.blockLine &&
                        StartsWith(m_data, pos, lf, lx.close) &&
                        (pos + lx.close.size() >= lf || !IsNameChar(m_data[pos + lx.close.size()]));
    if (closes) {
        lx.mode = Mode::Code;
        if (lf >= end) {
            return end;
        }
        EndLine(lx);
        m_line.start = lf + 1;
        return AtLineStart(lx, lf + 1, end);  // another block may open on the next line
    }
    if (lf >= end) {
        return end;
    }
    return NewLine(lx, lf, end);
}

bool LanguageClassifier::OpenBlockScalar(Lex& lx, std::size_t q, std::size_t end,
                                         std::size_t& next) {
    // "|" or ">" after "key:", "-" or "?" and white space (or first on its line), then
    // chomping and indentation indicators, and nothing but white space or a comment.
    std::size_t b = q;
    while (b > m_line.start && (m_data[b - 1] == ' ' || m_data[b - 1] == '\t')) {
        --b;
    }
    if (b != m_line.start &&
        (b == q || (m_data[b - 1] != ':' && m_data[b - 1] != '-' && m_data[b - 1] != '?'))) {
        return false;
    }
    std::size_t i = q + 1;
    std::size_t digit = 0;
    while (i < end && i - q <= 2 &&
           (m_data[i] == '+' || m_data[i] == '-' || (m_data[i] >= '1' && m_data[i] <= '9'))) {
        if (m_data[i] != '+' && m_data[i] != '-') {
            digit = static_cast<std::size_t>(m_data[i] - '0');
        }
        ++i;
    }
    const std::size_t lf = FindLf(m_data, i, end);
    std::size_t j = i;
    while (j < lf && IsSpace(m_data[j])) {
        ++j;
    }
    if (j < lf && !(m_data[j] == '#' && j > i)) {
        return false;
    }
    Heredoc h;
    h.block = true;
    while (m_line.start + h.parent < q && m_data[m_line.start + h.parent] == ' ') {
        ++h.parent;
    }
    h.content = digit != 0 ? h.parent + digit : 0;
    Mark(lx, kCode, q);
    lx.heredocs.push_back(std::move(h));
    next = i;
    return true;
}

std::size_t LanguageClassifier::StepBlockScalar(Lex& lx, std::size_t pos, std::size_t end) {
    // A line of a block scalar: blank, or indented as deep as its content at least. The first
    // line that is neither ends it, and is read as code.
    Heredoc& h = lx.heredocs[lx.here];
    const std::size_t lf = FindLf(m_data, pos, end);
    std::size_t i = pos;
    while (i < lf && m_data[i] == ' ') {
        ++i;
    }
    const std::size_t indent = i - pos;
    const bool blank = !AnyText(m_data, pos, lf);
    if (!blank && h.content == 0 && indent > h.parent) {
        h.content = indent;
    }
    if (!blank && (h.content == 0 || indent < h.content)) {
        if (++lx.here == lx.heredocs.size()) {
            lx.heredocs.clear();
            lx.here = 0;
            lx.mode = Mode::Code;
        }
        return pos;
    }
    if (!blank) {
        Mark(lx, kStringText, pos);
    }
    if (lf >= end) {
        return end;
    }
    EndLine(lx);
    m_line.start = lf + 1;
    return lf + 1;
}

std::size_t LanguageClassifier::StepHeredoc(Lex& lx, Window& win, std::size_t pos,
                                            std::size_t end) {
    if (lx.heredocs[lx.here].block) {
        return StepBlockScalar(lx, pos, end);
    }
    if (const Heredoc& h = lx.heredocs[lx.here];
        !h.help && !h.prefix && !h.marked && !h.indented && !h.followed && !h.delimiter.empty() &&
        pos == m_line.start && !m_line.text && lx.doc == Doc::None) {
        // The lines before the one that is the delimiter alone, at once.
        const std::size_t at = LineStartingWith(pos, end, h.delimiter, true);
        if (at > pos) {
            pos = KindLines(lx, win, pos, at, kStringText);
            if (pos >= end) {
                return end;
            }
        }
    }
    const std::size_t lf = FindLf(m_data, pos, end);
    if (lx.heredocs[lx.here].help) {
        // Help text: it ends before a line that is not blank and indented less than its
        // first line, or not at all; that line is read again as code.
        Heredoc& h = lx.heredocs[lx.here];
        if (AnyText(m_data, pos, lf)) {
            std::size_t indent = 0;
            for (std::size_t i = pos; i < lf && (m_data[i] == ' ' || m_data[i] == '\t'); ++i) {
                indent = m_data[i] == '\t' ? (indent & ~std::size_t{7}) + 8 : indent + 1;
            }
            h.helpIndent = h.helpIndent == 0 ? indent : h.helpIndent;
            if (indent == 0 || indent < h.helpIndent) {
                lx.heredocs.clear();
                lx.here = 0;
                lx.mode = Mode::Code;
                return AtLineStart(lx, pos, end);
            }
            Mark(lx, kStringText, pos);
        }
        if (lf >= end) {
            return end;
        }
        EndLine(lx);
        m_line.start = lf + 1;
        return lf + 1;
    }
    if (AnyText(m_data, pos, lf)) {
        Mark(lx, kStringText, pos);
    }
    Heredoc& h = lx.heredocs[lx.here];
    if (h.prefix || h.marked) {
        const bool prefix = h.prefix;
        if (HeredocCloses(h, pos, lf) && ++lx.here == lx.heredocs.size()) {
            lx.heredocs.clear();
            lx.here = 0;
            lx.mode = Mode::Code;
            if (prefix) {
                return pos + 2;  // what follows '@ is code: "@ | Out-File x
            }
        }
        if (lf >= end) {
            return end;
        }
        if (lx.mode == Mode::Code) {
            return NewLine(lx, lf, end);
        }
        EndLine(lx);
        m_line.start = lf + 1;
        return lf + 1;
    }
    std::size_t from = pos;
    if (h.indented) {
        while (from < lf && (m_data[from] == '\t' || m_data[from] == ' ')) {
            ++from;
        }
    }
    std::size_t to = lf;
    if (to > from && m_data[to - 1] == '\r') {
        --to;
    }
    if (h.followed && StartsWith(m_data, from, to, h.delimiter) &&
        (from + h.delimiter.size() == to || !IsNameChar(m_data[from + h.delimiter.size()]))) {
        to = from + h.delimiter.size();  // what follows the name is code: "EOT; // c"
        if (to < lf && AnyText(m_data, to, lf) && lx.here + 1 == lx.heredocs.size()) {
            lx.heredocs.clear();
            lx.here = 0;
            lx.mode = Mode::Code;
            return to;
        }
    }
    if (std::string_view(m_data + from, to - from) == h.delimiter) {
        if (++lx.here == lx.heredocs.size()) {
            lx.heredocs.clear();
            lx.here = 0;
            lx.mode = Mode::Code;
        }
    }
    if (lf >= end) {
        return end;
    }
    if (lx.mode == Mode::Code) {
        return NewLine(lx, lf, end);
    }
    EndLine(lx);
    m_line.start = lf + 1;
    return lf + 1;
}

std::size_t LanguageClassifier::Embed(Lex& lx, std::size_t tagStart, std::size_t tagEnd,
                                      std::size_t end) {
    const bool script = lx.tag == 1;
    lx.tag = 0;
    std::string tag(m_data + tagStart, tagEnd - tagStart);
    std::transform(tag.begin(), tag.end(), tag.begin(), [](char ch) { return Lower(ch); });
    const LanguageTable& table = LanguageTable::Get();
    int language = -1;
    const auto has = [&](std::string_view word) { return tag.find(word) != std::string::npos; };
    if (script) {
        if (has("lang=\"ts\"") || has("lang='ts'") || has("typescript")) {
            language = table.Find("TypeScript");
        } else if (!has("type=") || has("javascript") || has("module") || has("ecmascript") ||
                   has("babel") || has("jsx")) {
            language = table.Find("JavaScript");
        }
    } else {
        if (has("lang=\"scss\"") || has("lang='scss'")) {
            language = table.Find("SCSS");
        } else if (has("lang=\"less\"") || has("lang='less'")) {
            language = table.Find("Less");
        } else {
            language = table.Find("CSS");
        }
    }
    const std::string_view closing = script ? "</script" : "</style";
    std::size_t stop = tagEnd + 1;
    while (stop < end) {
        const void* lt = std::memchr(m_data + stop, '<', end - stop);
        if (lt == nullptr) {
            stop = end;
            break;
        }
        stop = static_cast<std::size_t>(static_cast<const char*>(lt) - m_data);
        if (StartsWithNoCase(m_data, stop, end, closing)) {
            break;
        }
        ++stop;
    }
    if (language < 0) {
        return tagEnd + 1;  // not a language the table knows: the host's text
    }
    Lex sub;
    sub.rules = &table.rules(language);
    sub.slot = SlotFor(language);
    Scan(sub, tagEnd + 1, stop);
    Finish(sub, false);
    return stop;
}

std::size_t LanguageClassifier::TryFence(Lex& lx, std::size_t pos, std::size_t end) {
    std::size_t i = pos;
    while (i < end && i - pos < 3 && m_data[i] == ' ') {
        ++i;
    }
    if (i >= end || (m_data[i] != '`' && m_data[i] != '~')) {
        return pos;
    }
    const char fence = m_data[i];
    std::size_t n = 0;
    while (i + n < end && m_data[i + n] == fence) {
        ++n;
    }
    if (n < 3) {
        return pos;
    }
    const std::size_t lf = FindLf(m_data, i, end);
    std::size_t infoStart = i + n;
    while (infoStart < lf && IsSpace(m_data[infoStart])) {
        ++infoStart;
    }
    std::size_t infoEnd = infoStart;
    while (infoEnd < lf && !IsSpace(m_data[infoEnd]) && m_data[infoEnd] != '{' &&
           m_data[infoEnd] != ',') {
        ++infoEnd;
    }
    if (fence == '`' && std::memchr(m_data + i + n, '`', lf - (i + n)) != nullptr) {
        return pos;  // a backtick in the info string: not a fence
    }
    const std::string info(m_data + infoStart, infoEnd - infoStart);
    // The fence line is the host's.
    Mark(lx, kCode, i);
    if (lf >= end) {
        return end;
    }
    EndLine(lx);
    const std::size_t body = lf + 1;
    m_line.start = body;
    // The closing fence: as many fence characters or more, and nothing else.
    std::size_t close = body;
    while (close < end) {
        const std::size_t lineEnd = FindLf(m_data, close, end);
        std::size_t j = close;
        while (j < lineEnd && j - close < 3 && m_data[j] == ' ') {
            ++j;
        }
        std::size_t run = 0;
        while (j + run < lineEnd && m_data[j + run] == fence) {
            ++run;
        }
        if (run >= n && !AnyText(m_data, j + run, lineEnd)) {
            break;
        }
        close = lineEnd < end ? lineEnd + 1 : end;
    }
    const int language = info.empty() ? -1 : LanguageTable::Get().ForFenceInfo(info);
    if (language < 0) {
        CountPlain(lx.slot, body, close);
        return close;
    }
    Lex sub;
    sub.rules = &LanguageTable::Get().rules(language);
    sub.slot = SlotFor(language);
    Scan(sub, body, close);
    Finish(sub, false);
    if (m_line.start < close) {
        // The block's last line had no LF before the end of the text.
        EndLine(sub);
    }
    m_line.start = close;
    return close;
}

void LanguageClassifier::SpanLines(Lex& lx, std::size_t from, std::size_t to, int kind) {
    std::size_t pos = from;
    for (;;) {
        const std::size_t lf = FindLf(m_data, pos, to);
        if (AnyText(m_data, pos, lf)) {
            Mark(lx, kind, pos);
        }
        if (lf >= to) {
            return;
        }
        EndLine(lx);
        pos = lf + 1;
        m_line.start = pos;
    }
}

std::size_t LanguageClassifier::QuotedEnd(std::size_t pos, std::size_t end, char quote) const {
    // After the quote that closes a string whose text starts at `pos` (a backslash escaping).
    while (pos < end) {
        if (m_data[pos] == '\\') {
            pos += 2;
        } else if (m_data[pos++] == quote) {
            return pos;
        }
    }
    return end;
}

std::size_t LanguageClassifier::DatumEnd(std::size_t pos, std::size_t end) const {
    // After the datum that starts at or after `pos`: a list with what it holds, a string, or
    // an atom, with its quote prefixes.
    for (;;) {
        while (pos < end && IsSpace(m_data[pos])) {
            ++pos;
        }
        if (pos < end && std::strchr("'`,@", m_data[pos]) != nullptr && m_data[pos] != 0) {
            ++pos;
        } else if (pos + 1 < end && m_data[pos] == '#' && m_data[pos + 1] == '\'') {
            pos += 2;
        } else {
            break;
        }
    }
    if (pos >= end) {
        return end;
    }
    if (m_data[pos] == '"') {
        return QuotedEnd(pos + 1, end, '"');
    }
    if (pos + 1 < end && m_data[pos] == '#' && std::strchr("([{", m_data[pos + 1]) != nullptr &&
        m_data[pos + 1] != 0) {
        ++pos;  // a vector
    }
    const auto isOpen = [](char c) { return c == '(' || c == '[' || c == '{'; };
    const auto isClose = [](char c) { return c == ')' || c == ']' || c == '}'; };
    if (!isOpen(m_data[pos])) {
        while (pos < end && !IsSpace(m_data[pos]) && !isOpen(m_data[pos]) &&
               !isClose(m_data[pos]) && m_data[pos] != '"' && m_data[pos] != ';') {
            ++pos;
        }
        return pos;
    }
    std::int64_t depth = 0;
    while (pos < end) {
        const char c = m_data[pos];
        if (c == '"') {
            pos = QuotedEnd(pos + 1, end, '"');
        } else if (c == ';') {
            pos = FindLf(m_data, pos, end);
        } else if (c == '#' && pos + 1 < end && m_data[pos + 1] == '\\') {
            pos += 3;  // a character, which may be a bracket
        } else if (c == '#' && pos + 1 < end && m_data[pos + 1] == '|') {
            const char* close = FindToken(m_data + pos + 2, m_data + end, "|#");
            pos = close != nullptr ? static_cast<std::size_t>(close - m_data) + 2 : end;
        } else {
            if (isOpen(c)) {
                ++depth;
            } else if (isClose(c) && --depth == 0) {
                return pos + 1;
            }
            ++pos;
        }
    }
    return end;
}

std::size_t LanguageClassifier::TagEnd(std::size_t pos, std::size_t end, char closer) const {
    // After the "}}" or "%}" that closes a template tag, its strings read whole.
    while (pos < end) {
        const char c = m_data[pos];
        if (c == '"' || c == '\'') {
            pos = QuotedEnd(pos + 1, end, c);
        } else if (c == closer && pos + 1 < end && m_data[pos + 1] == '}') {
            return pos + 2;
        } else {
            ++pos;
        }
    }
    return end;
}

std::size_t LanguageClassifier::ReadCode(Lex& lx, std::size_t q, std::size_t from, std::size_t end,
                                         std::string_view closer, std::string_view lineComment,
                                         bool cBlocks) {
    const bool braces = closer == "}";
    const bool toLineEnd = closer.empty();
    std::int64_t depth = 1;
    std::size_t seg = q;  // where the run of code not yet marked starts
    std::size_t i = from;
    const auto closesAt = [&](std::size_t at) {
        return !braces && !toLineEnd && StartsWith(m_data, at, end, closer);
    };
    while (i < end) {
        const char c = m_data[i];
        if (toLineEnd && c == '\n') {
            break;
        }
        if (closesAt(i)) {
            i += closer.size();
            SpanLines(lx, seg, i, kCode);
            return i;
        }
        if (braces && (c == '{' || c == '}')) {
            ++i;
            if (c == '{') {
                ++depth;
            } else if (--depth == 0) {
                SpanLines(lx, seg, i, kCode);
                return i;
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            // A string, on its line; the tag's closer ends it too (the template does not
            // read the code).
            std::size_t j = i + 1;
            while (j < end && m_data[j] != c && m_data[j] != '\n' && !closesAt(j)) {
                j += m_data[j] == '\\' ? 2 : 1;
            }
            i = j < end && m_data[j] == c ? j + 1 : std::min(j, end);
            continue;
        }
        const bool lineAt = StartsWith(m_data, i, end, lineComment) &&
                            !(lineComment == "#" && i + 1 < end && m_data[i + 1] == '{');
        const bool blockAt = cBlocks && StartsWith(m_data, i, end, "/*");
        if (lineAt || blockAt) {
            SpanLines(lx, seg, i, kCode);
            std::size_t j = i + 2;
            if (blockAt) {
                const char* close = FindToken(m_data + j, m_data + end, "*/");
                j = close != nullptr ? static_cast<std::size_t>(close - m_data) + 2 : end;
            } else {
                j = i + lineComment.size();
                while (j < end && m_data[j] != '\n' && !closesAt(j)) {
                    ++j;
                }
            }
            SpanLines(lx, i, j, kComment);
            seg = i = j;
            continue;
        }
        ++i;
    }
    SpanLines(lx, seg, i, kCode);
    return i;
}

std::size_t LanguageClassifier::ReadMustache(Lex& lx, std::size_t q, std::size_t end) {
    // The delimiters change at "{{=<% %>=}}": from there on the tags, comments ("<%! %>")
    // and later changes are found with the new ones, read here to the end of the text.
    std::string open = "{{";
    std::string close = "}}";
    std::size_t seg = q;  // where the run of text not yet marked starts
    std::size_t pos = q;  // at an opening delimiter
    for (;;) {
        const std::size_t inner = pos + open.size();
        if (inner < end && m_data[inner] == '=') {
            const std::string finish = Closer("=", 0, ' ', close);
            const char* at = FindToken(m_data + inner + 1, m_data + end, finish);
            if (at == nullptr) {
                break;
            }
            const std::size_t stop = static_cast<std::size_t>(at - m_data);
            std::size_t i = inner + 1;
            const auto word = [&]() {
                while (i < stop && IsSpace(m_data[i])) {
                    ++i;
                }
                const std::size_t from = i;
                while (i < stop && !IsSpace(m_data[i])) {
                    ++i;
                }
                return std::string(m_data + from, i - from);
            };
            std::string newOpen = word();
            std::string newClose = word();
            pos = stop + finish.size();
            // Delimiters are short: a longer one is no change (and no costly search).
            if (!newOpen.empty() && !newClose.empty() && newOpen.size() <= 16 &&
                newClose.size() <= 16 && !AnyText(m_data, i, stop)) {
                open = std::move(newOpen);
                close = std::move(newClose);
            }
        } else if (inner < end && m_data[inner] == '!') {
            SpanLines(lx, seg, pos, kCode);
            const char* at = FindToken(m_data + inner + 1, m_data + end, close);
            const std::size_t stop =
                at != nullptr ? static_cast<std::size_t>(at - m_data) + close.size() : end;
            SpanLines(lx, pos, stop, kComment);
            seg = pos = stop;
        } else {
            pos = inner;
        }
        const char* next = FindToken(m_data + pos, m_data + end, open);
        if (next == nullptr) {
            break;
        }
        pos = static_cast<std::size_t>(next - m_data);
    }
    SpanLines(lx, seg, end, kCode);
    return end;
}

bool LanguageClassifier::OpenOwnForm(Lex& lx, LanguageRules::StringKind kind, std::size_t q,
                                     std::size_t end, std::size_t& next) {
    using K = LanguageRules::StringKind;
    const char before = q > 0 ? m_data[q - 1] : '\n';
    const auto nextIs = [&](char c) { return q + 1 < end && m_data[q + 1] == c; };
    switch (kind) {
        case K::PsString:
        case K::M4Quote: {
            // To the bracket or quote that balances the opener, over lines.
            const char open = kind == K::PsString ? '(' : '`';
            const char close = kind == K::PsString ? ')' : '\'';
            std::int64_t depth = 0;
            std::size_t i = q;
            for (; i < end; ++i) {
                if (m_data[i] == '\\' && kind == K::PsString) {
                    ++i;
                } else if (m_data[i] == open) {
                    ++depth;
                } else if (m_data[i] == close && --depth == 0) {
                    break;
                }
            }
            next = i < end ? i + 1 : end;
            SpanLines(lx, q, next, kStringText);
            return true;
        }
        case K::RacketHere: {
            if (!StartsWith(m_data, q, end, "#<<")) {
                return false;
            }
            const std::size_t lf = FindLf(m_data, q + 3, end);
            std::size_t to = lf;
            if (to > q + 3 && m_data[to - 1] == '\r') {
                --to;
            }
            if (to == q + 3) {
                return false;
            }
            Heredoc h;
            h.delimiter.assign(m_data + q + 3, to - (q + 3));
            Mark(lx, kCode, q);
            lx.heredocs.push_back(std::move(h));
            next = lf;
            return true;
        }
        case K::HyBracket: {
            if (!nextIs('[')) {
                return false;
            }
            std::size_t i = q + 2;
            while (i < end && i - q < 66 && m_data[i] != '[' && m_data[i] != ']' &&
                   !IsSpace(m_data[i])) {
                ++i;
            }
            if (i >= end || m_data[i] != '[') {
                return false;
            }
            return EnterSearch(
                lx, q, i + 1,
                Closer("]", 0, ' ', std::string_view(m_data + q + 2, i - q - 2)) + "]", true, q,
                next);
        }
        case K::OracleQ: {
            if ((before != 'q' && before != 'Q') || q + 1 >= end || IsSpace(m_data[q + 1])) {
                return false;
            }
            std::size_t p = q - 1;  // the q
            if (p > 0 && (m_data[p - 1] == 'n' || m_data[p - 1] == 'N')) {
                --p;
            }
            if (p > 0 && IsNameChar(m_data[p - 1])) {
                return false;
            }
            const char d = m_data[q + 1];
            const char c = d == '[' ? ']' : d == '{' ? '}' : d == '<' ? '>' : d == '(' ? ')' : d;
            const char close[] = {c, '\''};  // the delimiter may be any byte, NUL too
            return EnterSearch(lx, q, q + 2, std::string_view(close, 2), true, p, next);
        }
        case K::OcamlQuoted: {
            std::size_t i = q + 1;
            while (i < end && i - q <= 64 &&
                   ((m_data[i] >= 'a' && m_data[i] <= 'z') || m_data[i] == '_')) {
                ++i;
            }
            if (i >= end || m_data[i] != '|') {
                return false;
            }
            return EnterSearch(
                lx, q, i + 1,
                Closer("|", 0, ' ', std::string_view(m_data + q + 1, i - q - 1)) + "}", true, q,
                next);
        }
        case K::EiffelVerbatim: {
            if (!nextIs('[') && !nextIs('{')) {
                return false;
            }
            if (AnyText(m_data, q + 2, FindLf(m_data, q + 2, end))) {
                return false;  // an ordinary string that starts with a bracket
            }
            const char close[] = {m_data[q + 1] == '[' ? ']' : '}', '"', 0};
            return EnterSearch(lx, q, q + 2, close, true, q, next);
        }
        case K::CssUrl: {
            if (!StartsWith(m_data, q, end, "url(") ||
                (q > 0 && (IsNameChar(before) || before == '-' || before == '$'))) {
                return false;
            }
            std::size_t i = q + 4;
            while (i < end && (m_data[i] == ' ' || m_data[i] == '\t')) {
                ++i;
            }
            if (i < end && (m_data[i] == '"' || m_data[i] == '\'')) {
                return false;  // a quoted URL: an ordinary string
            }
            return EnterSearch(lx, q, q + 4, ")", false, q, next);
        }
        case K::ErbCode:
        case K::EjsCode:
            // "<%%" is a literal "<%"; "<%#" is a comment, matched before.
            if (!nextIs('%') || (q + 2 < end && m_data[q + 2] == '%')) {
                return false;
            }
            next = ReadCode(lx, q, q + 2, end, "%>", kind == K::ErbCode ? "#" : "//",
                            kind == K::EjsCode);
            return true;
        case K::MustacheDelimiters:
            if (!StartsWith(m_data, q, end, "{{=")) {
                return false;
            }
            next = ReadMustache(lx, q, end);
            return true;
        case K::RazorCode:
            if (!nextIs('{')) {
                return false;
            }
            next = ReadCode(lx, q, q + 2, end, "}", "//", true);
            return true;
        case K::HamlRuby: {
            if (m_line.text) {
                return false;  // only where the line's first text is
            }
            std::size_t from = q + 1;
            const char c = m_data[q];
            if (c == '!' || c == '&') {
                if (!nextIs('=')) {
                    return false;
                }
                ++from;
            } else if (c == '-' && nextIs('#')) {
                return false;
            } else if (c == '%') {
                // %tag.class#id= : a tag whose content is Ruby.
                while (from < end &&
                       (IsNameChar(m_data[from]) || m_data[from] == '.' || m_data[from] == '#' ||
                        m_data[from] == '-' || m_data[from] == ':')) {
                    ++from;
                }
                if (from >= end || m_data[from] != '=') {
                    return false;
                }
                ++from;
            }
            next = ReadCode(lx, q, from, end, "", "#", false);
            return true;
        }
        case K::TexVerb: {
            // \verb|text| and \verb*|text|: any delimiter but a letter, "*" or white space,
            // up to the same one on the line.
            if (!StartsWith(m_data, q, end, "\\verb")) {
                return false;
            }
            std::size_t d = q + 5;
            if (d < end && m_data[d] == '*') {
                ++d;
            }
            if (d >= end || IsLetter(m_data[d]) || IsSpace(m_data[d])) {
                return false;
            }
            return EnterSearch(lx, q, d + 1, std::string_view(m_data + d, 1), false, q, next);
        }
        case K::TemplateTag: {
            if (!nextIs('{') && !nextIs('%')) {
                return false;
            }
            const bool statement = m_data[q + 1] == '%';
            std::size_t e = TagEnd(q + 2, end, statement ? '%' : '}');
            if (statement) {
                // {% raw %} and {% verbatim %}: text up to their end tag.
                std::size_t w = q + 2;
                while (w < e && (IsSpace(m_data[w]) || m_data[w] == '-' || m_data[w] == '+' ||
                                 m_data[w] == '~')) {
                    ++w;
                }
                std::size_t we = w;
                while (we < e && IsLetter(m_data[we])) {
                    ++we;
                }
                const std::string_view word(m_data + w, we - w);
                if (word == "raw" || word == "verbatim") {
                    const std::string endTag = Closer("end", 0, ' ', word);
                    const char* at = FindToken(m_data + e, m_data + end, endTag);
                    e = at != nullptr ? TagEnd(static_cast<std::size_t>(at - m_data), end, '%')
                                      : end;
                }
            }
            next = e;
            SpanLines(lx, q, e, kStringText);
            return true;
        }
        default:
            return false;
    }
}

void LanguageClassifier::CountPlain(int slot, std::size_t pos, std::size_t end) {
    FileTally& t = (*m_parts)[static_cast<std::size_t>(slot)].tally;
    while (pos < end) {
        const std::size_t lf = FindLf(m_data, pos, end);
        ++t.lines;
        if (AnyText(m_data, pos, lf)) {
            ++t.code;
        } else {
            ++t.blank;
        }
        pos = lf < end ? lf + 1 : end;
    }
    m_line = Line{};
    m_line.start = end;
}

namespace {

// The closer of an opening delimiter: its bracket's pair, or itself.
char Closing(char open) {
    switch (open) {
        case '(':
            return ')';
        case '[':
            return ']';
        case '{':
            return '}';
        case '<':
            return '>';
        default:
            return open;
    }
}

// Words after which an expression starts: a slash opens a regex there, a percent a literal.
bool IsOperatorWord(std::string_view w) {
    static constexpr std::string_view kWords[] = {
        "return", "typeof", "instanceof", "in",    "of",    "new",   "delete", "void",
        "throw",  "case",   "do",         "else",  "yield", "await", "and",    "or",
        "not",    "if",     "unless",     "while", "until", "when",  "then",   "elsif",
        "split",  "grep",   "map",        "lt",    "gt",    "le",    "ge",     "eq",
        "ne",     "cmp",    "puts",       "print", "join",  "push",  "unshift"};
    for (std::string_view k : kWords) {
        if (w == k) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool LanguageClassifier::ExpressionMayStart(std::size_t q, bool percent) const {
    std::size_t p = q;
    while (p > m_line.start && (m_data[p - 1] == ' ' || m_data[p - 1] == '\t')) {
        --p;
    }
    if (p == m_line.start) {
        return true;
    }
    const char b = m_data[p - 1];
    if (IsNameChar(b) || b == '$') {
        // A name ends here: only a keyword lets an expression start after it, or, for a
        // percent, a method name with a space before the literal (puts %w[a b]).
        std::size_t w = p;
        while (w > m_line.start && p - w <= 10 &&
               (IsNameChar(m_data[w - 1]) || m_data[w - 1] == '$')) {
            --w;
        }
        const bool whole =
            w == m_line.start || !(IsNameChar(m_data[w - 1]) || m_data[w - 1] == '$');
        if (whole && IsOperatorWord(std::string_view(m_data + w, p - w))) {
            return true;
        }
        const bool sigil = m_data[w] == '$' || (w > m_line.start && m_data[w - 1] == '@');
        return percent && p < q && !sigil && b != '$' &&
               !std::isdigit(static_cast<unsigned char>(b));
    }
    switch (b) {
        case ')':
        case ']':
        case '"':
        case '\'':
        case '`':
        case '.':
            return false;
        case '}':
            return !percent;
        case '<':
            return p < q;  // </div> in JSX
        case '+':
        case '-':
            return !(p - 1 > m_line.start && m_data[p - 2] == b);  // after x++ a slash divides
        default:
            return true;
    }
}

std::size_t LanguageClassifier::ReadRegex(std::size_t q, std::size_t end) {
    // 0 when the line holds no closer: then the slash is an operator, and no later slash of
    // the line starts a regex (each would read to the line's end again).
    if (m_line.regexOpen) {
        return 0;
    }
    bool inClass = false;
    std::size_t i = q + 1;
    while (i < end) {
        const char c = m_data[i];
        if (c == '\n') {
            break;
        }
        if (c == '/' && i == q + 1) {
            return 0;  // no regex is empty: "//" is something else
        }
        if (c == '\\') {
            i += (i + 1 < end && m_data[i + 1] != '\n') ? 2 : 1;
            continue;
        }
        if (c == '[') {
            inClass = true;
        } else if (c == ']') {
            inClass = false;
        } else if (c == '/' && !inClass) {
            return i + 1;
        }
        ++i;
    }
    m_line.regexOpen = true;
    return 0;
}

void LanguageClassifier::EnterLiteral(Lex& lx, char open, int parts, bool escapes, bool slashOnly) {
    lx.mode = Mode::Literal;
    lx.litOpen = open;
    lx.litClose = Closing(open);
    lx.litDepth = 1;
    lx.litParts = parts;
    lx.litAwait = false;
    lx.litEscapes = escapes;
    lx.litSlashOnly = slashOnly;
    lx.litComment = false;
}

bool LanguageClassifier::OpenQuoteLike(Lex& lx, std::size_t q, std::size_t end, bool raku,
                                       std::size_t& next) {
    // `q` is the delimiter; the operator's word stands before it, maybe after white space.
    const char d = m_data[q];
    std::size_t p = q;
    while (p > m_line.start && (m_data[p - 1] == ' ' || m_data[p - 1] == '\t')) {
        --p;
    }
    const bool spaced = p < q;
    std::size_t w = p;
    while (w > m_line.start && p - w < 4 && IsLetter(m_data[w - 1])) {
        --w;
    }
    if (w == p) {
        return false;
    }
    // The word stands alone: not part of a name, a variable ($s @s %s &s *s), a method
    // (->s), a file test (-s), a package (Foo::s) or an escape of a pattern (/\s/).
    if (w > m_line.start) {
        const char b = m_data[w - 1];
        if (IsNameChar(b) || std::strchr("$@%&*-:\\", b) != nullptr ||
            (b == '>' && w - 1 > m_line.start && m_data[w - 2] == '-')) {
            return false;
        }
    }
    const std::string_view word(m_data + w, p - w);
    static constexpr std::string_view kPerl[] = {"q", "qq", "qw", "qx", "m", "qr", "s", "tr", "y"};
    static constexpr std::string_view kRaku[] = {"q", "qq", "Q", "qw", "qqw", "qx", "qqx"};
    bool known = false;
    if (raku) {
        for (std::string_view k : kRaku) {
            known = known || k == word;
        }
    } else {
        for (std::string_view k : kPerl) {
            known = known || k == word;
        }
    }
    if (!known) {
        return false;
    }
    if (d == '#' && (spaced || raku)) {
        return false;  // a comment
    }
    if (raku && !spaced && (d == '(' || d == '\'')) {
        return false;  // a call: q(1)
    }
    const bool twoParts = !raku && (word == "s" || word == "tr" || word == "y");
    Mark(lx, kStringText, q);
    EnterLiteral(lx, d, twoParts ? 2 : 1, !(raku && word == "Q"), false);
    next = q + 1;
    (void)end;
    return true;
}

bool LanguageClassifier::OpenPerlMatch(Lex& lx, std::size_t q, std::size_t end, std::size_t& next) {
    // A bare /.../ where a match clearly stands, on one line; elsewhere a slash divides.
    std::size_t p = q;
    while (p > m_line.start && (m_data[p - 1] == ' ' || m_data[p - 1] == '\t')) {
        --p;
    }
    bool opens = p == m_line.start || std::strchr("~(,{;!&|", m_data[p - 1]) != nullptr;
    if (!opens && IsLetter(m_data[p - 1])) {
        std::size_t w = p;
        while (w > m_line.start && p - w <= 6 && IsNameChar(m_data[w - 1])) {
            --w;
        }
        const std::string_view word(m_data + w, p - w);
        static constexpr std::string_view kWords[] = {"split", "grep", "if",  "unless",
                                                      "and",   "or",   "not", "return"};
        for (std::string_view k : kWords) {
            opens = opens || k == word;
        }
        opens = opens && (w == m_line.start || !IsNameChar(m_data[w - 1]));
    }
    if (!opens || m_line.regexOpen) {
        return false;
    }
    for (std::size_t i = q + 1; i < end && m_data[i] != '\n'; ++i) {
        if (m_data[i] == '\\' && i + 1 < end && m_data[i + 1] != '\n') {
            ++i;
        } else if (m_data[i] == '/') {
            Mark(lx, kStringText, q);
            next = i + 1;
            return true;
        }
    }
    m_line.regexOpen = true;  // no closer on the line: later slashes need not look again
    return false;
}

bool LanguageClassifier::OpenPercent(Lex& lx, std::size_t q, std::size_t end, bool crystal,
                                     std::size_t& next) {
    std::size_t i = q + 1;
    if (i >= end) {
        return false;
    }
    if (IsLetter(m_data[i])) {
        if (std::strchr(crystal ? "qQwirx" : "qQwWiIrsx", m_data[i]) == nullptr) {
            return false;
        }
        if (++i >= end) {
            return false;
        }
    }
    const char d = m_data[i];
    if (crystal) {
        if (std::strchr("([{<|", d) == nullptr) {
            return false;
        }
    } else if (IsNameChar(d) || IsSpace(d) || (d == '=' && i == q + 1)) {
        return false;  // x % 2, x %= 2
    }
    if (!ExpressionMayStart(q, true)) {
        return false;
    }
    Mark(lx, kStringText, q);
    EnterLiteral(lx, d, 1, true, false);
    next = i + 1;
    return true;
}

bool LanguageClassifier::OpenPhpHeredoc(Lex& lx, std::size_t q, std::size_t end,
                                        std::size_t& next) {
    if (!StartsWith(m_data, q, end, "<<<") || (q > 0 && m_data[q - 1] == '<')) {
        return false;
    }
    std::size_t i = q + 3;
    while (i < end && (m_data[i] == ' ' || m_data[i] == '\t')) {
        ++i;
    }
    const char quote = i < end && (m_data[i] == '"' || m_data[i] == '\'') ? m_data[i] : 0;
    if (quote != 0) {
        ++i;
    }
    const std::size_t start = i;
    while (i < end && i - start < 256 && IsNameChar(m_data[i])) {
        ++i;
    }
    if (i == start || std::isdigit(static_cast<unsigned char>(m_data[start])) != 0) {
        return false;
    }
    Heredoc h;
    h.delimiter.assign(m_data + start, i - start);
    if (quote != 0) {
        if (i >= end || m_data[i] != quote) {
            return false;
        }
        ++i;
    }
    if (i < end && !LineEndsAt(m_data, i, end)) {
        return false;  // the body starts on the next line, and nothing may stand between
    }
    h.indented = true;
    h.followed = true;
    Mark(lx, kCode, q);
    lx.heredocs.push_back(std::move(h));
    next = i;
    return true;
}

std::size_t LanguageClassifier::StepLiteral(Lex& lx, std::size_t pos, std::size_t end) {
    for (std::size_t i = pos; i < end; ++i) {
        const char c = m_data[i];
        if (c == '\n') {
            return NewLine(lx, i, end);
        }
        if (IsSpace(c)) {
            continue;
        }
        if (lx.litComment ? !m_line.comment : !m_line.code) {
            Mark(lx, lx.litComment ? kComment : kStringText, i);
        }
        if (lx.litAwait) {
            // The next part's opener, after white space: s{a} {b}, s{a}/b/.
            lx.litAwait = false;
            lx.litOpen = c;
            lx.litClose = Closing(c);
            lx.litDepth = 1;
            continue;
        }
        if (c == '\\' && lx.litEscapes) {
            if (i + 1 < end && m_data[i + 1] != '\n' &&
                (!lx.litSlashOnly || m_data[i + 1] == '/')) {
                ++i;
            }
            continue;
        }
        if (c == lx.litClose) {
            if (--lx.litDepth > 0) {
                continue;
            }
            if (--lx.litParts == 0) {
                lx.mode = Mode::Code;
                return i + 1;
            }
            if (lx.litOpen == lx.litClose) {
                lx.litDepth = 1;  // s/a/b/: the closer opens the next part
            } else {
                lx.litAwait = true;
            }
        } else if (c == lx.litOpen) {
            ++lx.litDepth;
        }
    }
    return end;
}

bool LanguageClassifier::OpenInterpolated(Lex& lx, std::size_t q, std::size_t end,
                                          std::size_t& next) {
    // The prefix before the quote: $ (one or more), $@ or @$.
    std::size_t p = q;
    while (p > 0 && m_data[p - 1] == '$') {
        --p;
    }
    Interpolation s;
    s.interpolated = true;
    s.dollars = q - p;
    if (s.dollars == 0) {
        if (q < 2 || m_data[q - 1] != '@' || m_data[q - 2] != '$') {
            return false;
        }
        s.verbatim = true;
        s.dollars = 1;
        p = q - 2;
    } else if (p > 0 && m_data[p - 1] == '@') {
        s.verbatim = true;
        --p;
    }
    if (p > 0 && IsNameChar(m_data[p - 1])) {
        return false;
    }
    std::size_t n = 0;
    while (q + n < end && m_data[q + n] == '"') {
        ++n;
    }
    s.quotes = !s.verbatim && n >= 3 ? n : 1;
    Mark(lx, kStringText, q);
    lx.mode = Mode::Interpolated;
    lx.interpolation.clear();
    lx.interpolation.push_back(s);
    next = q + s.quotes;
    return true;
}

// Strings and holes open at once in an interpolated string: far past what code nests, and
// small in memory. Deeper, a quote or brace that would open one more is text.
constexpr std::size_t kMostInterpolations = std::size_t{1} << 18;

std::size_t LanguageClassifier::StepInterpolated(Lex& lx, std::size_t pos, std::size_t end) {
    std::vector<Interpolation>& stack = lx.interpolation;
    std::size_t i = pos;
    while (i < end) {
        const char c = m_data[i];
        if (c == '\n') {
            // A one-line string left open ends with its line; a hole may go on.
            if (!stack.back().hole && !stack.back().verbatim && stack.back().quotes < 3) {
                stack.pop_back();
                if (stack.empty()) {
                    lx.mode = Mode::Code;
                }
            }
            return NewLine(lx, i, end);
        }
        if (IsSpace(c)) {
            ++i;
            continue;
        }
        if (!m_line.code) {
            Mark(lx, kStringText, i);
        }
        Interpolation& top = stack.back();
        // The run of this quote or brace, counted where it matters; a raw string takes the
        // whole run, so no byte is counted twice.
        const auto runOf = [&](std::size_t most) {
            std::size_t n = 1;
            while (i + n < end && m_data[i + n] == c && n < most) {
                ++n;
            }
            return n;
        };
        if (!top.hole) {
            const bool raw = top.quotes >= 3;
            if (c == '\\' && !top.verbatim && !raw) {
                i += i + 1 < end && m_data[i + 1] != '\n' ? 2 : 1;
            } else if (c == '"') {
                const std::size_t run = runOf(raw ? SIZE_MAX : 2);
                if (top.verbatim && run >= 2) {
                    i += 2;  // "" stands for a quote
                } else if (raw && run < top.quotes) {
                    i += run;
                } else {
                    i += raw ? top.quotes : 1;
                    stack.pop_back();
                    if (stack.empty()) {
                        lx.mode = Mode::Code;
                        return i;
                    }
                }
            } else if (c == '{' && top.interpolated) {
                const std::size_t run = runOf(raw ? SIZE_MAX : 2);
                if (raw ? run < top.dollars : run >= 2) {
                    i += raw ? run : 2;  // {{ is a brace of the text
                } else {
                    i += raw ? run : 1;
                    if (stack.size() < kMostInterpolations) {
                        Interpolation hole;
                        hole.hole = true;
                        stack.push_back(hole);
                    }
                }
            } else {
                ++i;
            }
            continue;
        }
        // In a hole: code, with strings, characters and brackets of its own.
        if (top.format) {
            if (c == '}') {
                stack.pop_back();
            }
            ++i;
            continue;
        }
        switch (c) {
            case '"': {
                // A string of the hole, plain, verbatim, interpolated or raw.
                Interpolation s;
                std::size_t p = i;
                while (p > m_line.start && m_data[p - 1] == '$') {
                    --p;
                }
                s.dollars = i - p;
                if (s.dollars > 0) {
                    s.interpolated = true;
                    s.verbatim = p > m_line.start && m_data[p - 1] == '@';
                } else if (i > m_line.start && m_data[i - 1] == '@') {
                    s.verbatim = true;
                    s.interpolated = i - 1 > m_line.start && m_data[i - 2] == '$';
                }
                s.dollars = std::max<std::size_t>(s.dollars, 1);
                const std::size_t run = runOf(SIZE_MAX);
                s.quotes = !s.verbatim && run >= 3 ? run : 1;
                i += s.quotes;
                if (stack.size() < kMostInterpolations) {
                    stack.push_back(s);
                }
                break;
            }
            case '\'':
                // A character: 'x' or an escape up to its quote.
                if (i + 2 < end && m_data[i + 1] == '\\' && m_data[i + 2] != '\n') {
                    std::size_t j = i + 3;
                    while (j < end && j - i < 12 && m_data[j] != '\'' && m_data[j] != '\n') {
                        ++j;
                    }
                    i = j < end && m_data[j] == '\'' ? j + 1 : i + 1;
                } else {
                    i += i + 2 < end && m_data[i + 2] == '\'' && m_data[i + 1] != '\n' ? 3 : 1;
                }
                break;
            case '(':
            case '[':
            case '{':
                ++top.depth;
                ++i;
                break;
            case ')':
            case ']':
                top.depth = top.depth > 0 ? top.depth - 1 : 0;
                ++i;
                break;
            case '}':
                if (top.depth > 0) {
                    --top.depth;
                } else {
                    stack.pop_back();
                }
                ++i;
                break;
            case ':':
                if (i + 1 < end && m_data[i + 1] == ':') {
                    i += 2;  // global::Name
                } else {
                    top.format = top.depth == 0;
                    ++i;
                }
                break;
            default:
                ++i;
                break;
        }
    }
    return end;
}

template <class Form>
LanguageClassifier::TemplatePart LanguageClassifier::PartOf(const Form& form) {
    TemplatePart part;
    part.quote = form.quote;
    part.escapes = form.escapes;
    part.multiLine = form.multiLine;
    part.holeOpener = form.hole;
    part.doubleDollar = form.holeAfterName;
    return part;
}

bool LanguageClassifier::OpenTemplate(Lex& lx, TemplatePart part, std::size_t q,
                                      std::size_t& next) {
    Mark(lx, kStringText, q);
    next = q + part.quote.size();
    lx.parts.clear();
    lx.parts.push_back(std::move(part));
    lx.mode = Mode::Template;
    return true;
}

std::size_t LanguageClassifier::StepTemplate(Lex& lx, std::size_t pos, std::size_t end) {
    // A string whose holes hold code, and in that code strings with holes of their own: each
    // byte is read once, the parts open kept on a stack. Comments inside a hole are read as
    // code; only the hole's own bracket is counted to find its end.
    std::vector<TemplatePart>& stack = lx.parts;
    std::size_t i = pos;
    while (i < end) {
        const char c = m_data[i];
        if (c == '\n') {
            // A one-line string left open ends with its line; a hole may go on.
            TemplatePart& top = stack.back();
            if (!top.hole && !top.multiLine && !top.escapedLf) {
                stack.pop_back();
                if (stack.empty()) {
                    lx.mode = Mode::Code;
                }
            } else if (!top.hole) {
                top.escapedLf = false;
            }
            return NewLine(lx, i, end);
        }
        if (IsSpace(c)) {
            ++i;
            continue;
        }
        if (!m_line.code) {
            Mark(lx, kStringText, i);
        }
        TemplatePart& top = stack.back();
        if (!top.hole) {
            const bool opensHole =
                i + 1 < end && c == top.holeOpener && m_data[i + 1] == (c == '\\' ? '(' : '{');
            if (opensHole) {
                TemplatePart hole;
                hole.hole = true;
                hole.open = m_data[i + 1];
                hole.close = hole.open == '(' ? ')' : '}';
                i += 2;
                stack.push_back(hole);
            } else if (c == '\\' && top.escapes) {
                if (LineEndsAt(m_data, i + 1, end)) {
                    top.escapedLf = true;
                    ++i;
                } else {
                    i = std::min(i + 2, end);
                }
            } else if (c == '$' && top.doubleDollar && i + 1 < end && m_data[i + 1] == '$') {
                i += 2;
            } else if (c == top.quote[0] && StartsWith(m_data, i, end, top.quote)) {
                // A closer of three quotes takes the whole run ("""a"""" ends after a quote).
                std::size_t n = top.quote.size();
                while (n >= 3 && i + n < end && m_data[i + n] == c) {
                    ++n;
                }
                i += n;
                stack.pop_back();
                if (stack.empty()) {
                    lx.mode = Mode::Code;
                    return i;
                }
            } else {
                ++i;
            }
            continue;
        }
        if (c == top.close) {
            ++i;
            if (top.depth > 0) {
                --top.depth;
            } else {
                stack.pop_back();
            }
            continue;
        }
        if (c == top.open) {
            ++top.depth;
            ++i;
            continue;
        }
        // A string of the hole: the longest quote of the language's forms that opens here.
        const LanguageRules::StringForm* opened = nullptr;
        for (const unsigned char index : lx.rules->stringsAt(c)) {
            const LanguageRules::StringForm& form = lx.rules->strings()[index];
            if (form.kind == LanguageRules::StringKind::Quote &&
                StartsWith(m_data, i, end, form.quote) &&
                (opened == nullptr || form.quote.size() > opened->quote.size())) {
                opened = &form;
            }
        }
        if (opened == nullptr) {
            ++i;
            continue;
        }
        TemplatePart part = PartOf(*opened);
        if (opened->holeAfterName && !(i > m_line.start && IsNameChar(m_data[i - 1]))) {
            part.holeOpener = 0;
            part.doubleDollar = false;
        }
        if (opened->character) {
            part.escapes = true;
            part.multiLine = false;
        }
        i += part.quote.size();
        stack.push_back(std::move(part));
    }
    return end;
}

bool LanguageClassifier::OpenRRaw(Lex& lx, std::size_t q, std::size_t end, std::size_t& next) {
    // r"(...)", R'[...]', r"--{...}--": the bracket, the dashes and the quote close it.
    if (q == 0 || (m_data[q - 1] != 'r' && m_data[q - 1] != 'R') ||
        (q >= 2 && (IsNameChar(m_data[q - 2]) || m_data[q - 2] == '.'))) {
        return false;
    }
    std::size_t i = q + 1;
    while (i < end && m_data[i] == '-' && i - q <= kLongestRun) {
        ++i;
    }
    if (i >= end || (m_data[i] != '(' && m_data[i] != '[' && m_data[i] != '{')) {
        return false;
    }
    const char bracket = Closing(m_data[i]);
    const std::string close =
        Closer(std::string_view(&bracket, 1), i - q - 1, '-', std::string_view(m_data + q, 1));
    return EnterSearch(lx, q, i + 1, close, true, q - 1, next);
}

bool LanguageClassifier::OpenSigil(Lex& lx, std::size_t q, std::size_t end, std::size_t& next) {
    // ~s(..), ~r/../, ~w[..]: one lower-case letter, with escapes; ~S(..), ~HTML|..|: a run of
    // capitals, without. The brackets do not nest; the closer is the delimiter's pair.
    std::size_t i = q + 1;
    if (i >= end || !IsLetter(m_data[i])) {
        return false;
    }
    const bool upper = m_data[i] >= 'A' && m_data[i] <= 'Z';
    ++i;
    while (upper && i < end && i - q <= 16 &&
           ((m_data[i] >= 'A' && m_data[i] <= 'Z') || (m_data[i] >= '0' && m_data[i] <= '9'))) {
        ++i;
    }
    if (i >= end || m_data[i] == '\0' || std::strchr("/|\"'([{<", m_data[i]) == nullptr) {
        return false;
    }
    const char d = m_data[i];
    if ((d == '"' || d == '\'') && i + 2 < end && m_data[i + 1] == d && m_data[i + 2] == d) {
        return false;  // a heredoc sigil: its triple quote is read as one
    }
    Mark(lx, kStringText, q);
    EnterLiteral(lx, d, 1, !upper, false);
    lx.litOpen = lx.litClose;
    next = i + 1;
    return true;
}

bool LanguageClassifier::ReadIri(Lex& lx, std::size_t q, std::size_t end, std::size_t& next) {
    // <http://e.org/ns#>: no white space, control character or < " { } | ^ ` \ inside;
    // anything else is the operator "<". The read stops at the next "<" at the latest.
    for (std::size_t i = q + 1; i < end; ++i) {
        const char d = m_data[i];
        if (d == '>') {
            Mark(lx, kStringText, q);
            next = i + 1;
            return true;
        }
        if (static_cast<unsigned char>(d) <= ' ' || std::strchr("<\"{}|^`\\", d) != nullptr) {
            return false;
        }
    }
    return false;
}

bool LanguageClassifier::OpenPuppetHeredoc(Lex& lx, std::size_t q, std::size_t end,
                                           std::size_t& next) {
    // @(END), @("END"), @(END:json/tn): the text starts on the next line and ends at the
    // line that holds END, maybe after "|" or "-".
    if (q + 1 >= end || m_data[q + 1] != '(') {
        return false;
    }
    std::size_t close = q + 2;
    while (close < end && close - q < 256 && m_data[close] != ')' && m_data[close] != '\n') {
        ++close;
    }
    if (close >= end || m_data[close] != ')') {
        return false;
    }
    std::size_t from = q + 2;
    std::size_t to = from;
    while (to < close && m_data[to] != ':' && m_data[to] != '/') {
        ++to;
    }
    while (from < to && (IsSpace(m_data[from]) || m_data[from] == '"')) {
        ++from;
    }
    while (to > from && (IsSpace(m_data[to - 1]) || m_data[to - 1] == '"')) {
        --to;
    }
    if (from == to) {
        return false;
    }
    Heredoc h;
    h.delimiter.assign(m_data + from, to - from);
    h.indented = true;
    h.marked = true;
    Mark(lx, kStringText, q);
    lx.heredocs.push_back(std::move(h));
    next = close + 1;
    return true;
}

bool LanguageClassifier::OpenRakuHeredoc(Lex& lx, std::size_t q, std::size_t end,
                                         std::size_t& next) {
    // q:to/END/, qq:to/END/, Q:heredoc/END/: the text runs from the next line to the line
    // that holds END, maybe indented. `q` is the first slash.
    std::size_t w = q;
    for (std::string_view adverb : {std::string_view(":to"), std::string_view(":heredoc")}) {
        if (q - m_line.start >= adverb.size() &&
            std::string_view(m_data + q - adverb.size(), adverb.size()) == adverb) {
            w = q - adverb.size();
        }
    }
    if (w == q) {
        return false;
    }
    std::size_t p = w;
    while (p > m_line.start && (m_data[p - 1] == 'q' || m_data[p - 1] == 'Q') && w - p < 2) {
        --p;
    }
    const std::string_view word(m_data + p, w - p);
    if (!(word == "q" || word == "qq" || word == "Q") ||
        (p > m_line.start && IsNameChar(m_data[p - 1]))) {
        return false;
    }
    std::size_t close = q + 1;
    while (close < end && close - q < 256 && IsNameChar(m_data[close])) {
        ++close;
    }
    if (close >= end || m_data[close] != '/' || close == q + 1) {
        return false;
    }
    Heredoc h;
    h.delimiter.assign(m_data + q + 1, close - q - 1);
    h.indented = true;
    Mark(lx, kStringText, q);
    lx.heredocs.push_back(std::move(h));
    next = close + 1;
    return true;
}

void LanguageClassifier::OpenHelpText(Lex& lx, std::size_t pos, std::size_t end) {
    // A line that is one of the words ("help"): the lines after it, indented, are its text.
    for (const LanguageRules::StringForm& form : lx.rules->strings()) {
        if (form.kind != LanguageRules::StringKind::HelpText) {
            continue;
        }
        const std::size_t lf = FindLf(m_data, pos, end);
        std::size_t from = pos;
        while (from < lf && (m_data[from] == ' ' || m_data[from] == '\t')) {
            ++from;
        }
        for (const std::string& word : form.words) {
            if (StartsWith(m_data, from, lf, word) && !AnyText(m_data, from + word.size(), lf)) {
                Heredoc h;
                h.help = true;
                lx.heredocs.push_back(std::move(h));
                return;
            }
        }
    }
}

bool LanguageClassifier::HeredocCloses(const Heredoc& h, std::size_t pos, std::size_t lf) const {
    // The closing line of a here-string ('@ first on it) or of Puppet's heredoc ("|- END").
    if (h.prefix) {
        return StartsWith(m_data, pos, lf, h.delimiter);
    }
    std::size_t i = pos;
    const auto blanks = [&] {
        while (i < lf && (m_data[i] == ' ' || m_data[i] == '\t')) {
            ++i;
        }
    };
    blanks();
    if (i < lf && m_data[i] == '|') {
        ++i;
        blanks();
    }
    if (i < lf && m_data[i] == '-') {
        ++i;
        blanks();
    }
    return StartsWith(m_data, i, lf, h.delimiter) && !AnyText(m_data, i + h.delimiter.size(), lf);
}
