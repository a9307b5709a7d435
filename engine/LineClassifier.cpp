// SPDX-License-Identifier: MIT
#include "LineClassifier.h"

#include <cstring>
#include <type_traits>

namespace {

bool IsTrailingTrim(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}
bool IsBlank(char c) {
    return c == '\t' || c == ' ';
}

// Steps the depth by one either way. The arithmetic is done unsigned, so a depth that
// runs off its range wraps as a two's-complement value would instead of overflowing.
template <class D>
D Step(D depth, int delta) {
    using U = std::make_unsigned_t<D>;
    return static_cast<D>(static_cast<U>(static_cast<U>(depth) + static_cast<U>(delta)));
}

}  // namespace

void LineClassifier::ClassifyLine(char* line, FileTally& tally) {
    std::size_t n = std::strlen(line);
    std::size_t trimmed = n;
    while (trimmed > 0 && IsTrailingTrim(line[trimmed - 1])) {
        --trimmed;
    }
    std::memset(line + trimmed, 0, n - trimmed);
    ClassifyText(line, trimmed, tally);
}

void LineClassifier::ClassifyLine(const char* data, std::size_t size, FileTally& tally) {
    if (const void* nul = std::memchr(data, '\0', size)) {
        size = static_cast<std::size_t>(static_cast<const char*>(nul) - data);
    }
    ClassifyText(data, size, tally);
}

void LineClassifier::ClassifyText(const char* data, std::size_t size, FileTally& tally) {
    ++tally.lines;
    while (size > 0 && IsTrailingTrim(data[size - 1])) {
        --size;
    }
    if (size == 0) {
        ++tally.blank;  // a blank line: neither code nor comment
        return;
    }
    // The last character is not blank, so this stops inside the text.
    std::size_t first = 0;
    while (IsBlank(data[first])) {
        ++first;
    }
    const char* s = data + first;
    const std::size_t n = size - first;

    if (m_depth == 0) {
        // The first "//" and the first "/*" are found together: whichever of the two
        // starts at the first slash that is followed by a slash or a star comes first.
        const char* const lastPairStart = s + n - 1;
        const char* p = s;
        while (p < lastPairStart) {
            p = static_cast<const char*>(
                std::memchr(p, '/', static_cast<std::size_t>(lastPairStart - p)));
            if (p == nullptr) {
                break;
            }
            if (p[1] == '/') {
                ++tally.comment;  // line-comment rule
                if (p != s) {
                    ++tally.code;
                }
                return;
            }
            if (p[1] == '*') {
                ScanBlockComment(s, n, tally);
                return;
            }
            ++p;
        }
        ++tally.code;  // plain-code rule
        return;
    }
    ScanBlockComment(s, n, tally);
}

void LineClassifier::ScanBlockComment(const char* s, std::size_t n, FileTally& tally) {
    ++tally.comment;
    if (n <= 1) {
        return;
    }
    bool codeSeen = false;
    std::size_t i = 0;
    while (i < n - 1) {
        if (s[i] == '/' && s[i + 1] == '*') {
            m_depth = Step(m_depth, +1);
            i += 2;
        } else if (s[i] == '*' && s[i + 1] == '/') {
            m_depth = Step(m_depth, -1);
            i += 2;
        } else {
            if (m_depth == 0 && !IsBlank(s[i])) {
                codeSeen = true;
            }
            ++i;
        }
    }
    if (m_depth == 0) {
        const bool endsWithClose = s[n - 1] == '/' && s[n - 2] == '*';
        if (!IsBlank(s[n - 1]) && !endsWithClose) {
            codeSeen = true;
        }
    }
    if (codeSeen) {
        ++tally.code;
    }
}
