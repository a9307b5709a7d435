// SPDX-License-Identifier: MIT
#include "Json.h"

#include <charconv>
#include <cstdlib>

// Turns a JSON text into a tree of values and looks members up in it. ParseJson hands the text to
// a recursive descent parser in which Value picks a reader by the first character, and Array and
// Object call Value again for what they hold. All the readers share one position in the text and
// one error message, and a false return unwinds the whole descent. Lookup is a linear scan in
// written order, so of two members with the same name the first is found, and the pointer lasts
// only as long as the member list is unchanged.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

namespace {

// Bounds the recursion, and with it the stack that a hostile or broken text can use: the outermost
// value has depth 0, one at depth 200 is still read and one at 201 fails.
constexpr int kMaxDepth = 200;

// Between calls m_pos never passes the end of m_text. Each reader starts on the first character of
// its construct and, on success, leaves m_pos just behind the last one, which is what lets the
// callers look for a comma or a bracket next.
class Parser {
  public:
    explicit Parser(std::string_view text) : m_text(text) {}

    bool Document(JsonValue& value) {
        if (!Value(value, 0)) {
            return false;
        }
        Space();
        // Without this test a text such as "1 2" would pass as the number 1.
        return m_pos == m_text.size() || Fail("text after the end of the value");
    }
    std::string error;

  private:
    // Keeps only the first message, so a caller that fails in turn cannot hide the more exact
    // reason from further down. For "[1 2]" it reads "expected ',' or ']' at byte 3". Returning
    // false lets callers write return Fail(...).
    bool Fail(const std::string& what) {
        if (error.empty()) {
            error = what + " at byte " + std::to_string(m_pos);
        }
        return false;
    }
    void Space() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\n' || m_text[m_pos] == '\r')) {
            ++m_pos;
        }
    }
    bool Literal(std::string_view word) {
        // substr cuts the length at the end of the text, so a shortened word compares unequal
        // instead of being read past the end.
        if (m_text.substr(m_pos, word.size()) != word) {
            return Fail("unexpected text");
        }
        m_pos += word.size();
        return true;
    }
    // Expects a freshly made `v`: the readers append to its string, items and members, and the
    // case for false relies on boolean still having its default.
    bool Value(JsonValue& v, int depth) {
        if (depth > kMaxDepth) {
            return Fail("nesting too deep");
        }
        Space();
        if (m_pos >= m_text.size()) {
            return Fail("unexpected end");
        }
        const char c = m_text[m_pos];
        switch (c) {
            case 'n':
                v.type = JsonValue::Type::Null;
                return Literal("null");
            case 't':
                v.type = JsonValue::Type::Bool;
                v.boolean = true;
                return Literal("true");
            case 'f':
                v.type = JsonValue::Type::Bool;
                return Literal("false");
            case '"':
                v.type = JsonValue::Type::String;
                return String(v.string);
            case '[':
                v.type = JsonValue::Type::Array;
                return Array(v, depth);
            case '{':
                v.type = JsonValue::Type::Object;
                return Object(v, depth);
            // Whatever starts no other value is tried as a number, so a stray character is
            // reported as "bad number".
            default:
                v.type = JsonValue::Type::Number;
                return Number(v);
        }
    }
    bool Array(JsonValue& v, int depth) {
        ++m_pos;
        Space();
        // An empty array is accepted only here. After a comma the loop demands a value, so "[1,]"
        // fails at byte 3.
        if (m_pos < m_text.size() && m_text[m_pos] == ']') {
            ++m_pos;
            return true;
        }
        for (;;) {
            v.items.emplace_back();
            // The item is filled in place. The reference stays valid because the nested call
            // appends only to the item's own lists, not to v.items.
            if (!Value(v.items.back(), depth + 1)) {
                return false;
            }
            Space();
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
            } else if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                ++m_pos;
                return true;
            } else {
                return Fail("expected ',' or ']'");
            }
        }
    }
    bool Object(JsonValue& v, int depth) {
        ++m_pos;
        Space();
        if (m_pos < m_text.size() && m_text[m_pos] == '}') {
            ++m_pos;
            return true;
        }
        for (;;) {
            Space();
            std::string key;
            // When String itself fails, its own message stands, since Fail keeps the first.
            if (m_pos >= m_text.size() || m_text[m_pos] != '"' || !String(key)) {
                return Fail("expected a member name");
            }
            Space();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':') {
                return Fail("expected ':'");
            }
            ++m_pos;
            // The member is added before its value is read, so that the value is built in place;
            // duplicate names are all kept.
            v.members.emplace_back(std::move(key), JsonValue{});
            if (!Value(v.members.back().second, depth + 1)) {
                return false;
            }
            Space();
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
            } else if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                ++m_pos;
                return true;
            } else {
                return Fail("expected ',' or '}'");
            }
        }
    }
    // Reads exactly four hex digits, the first being the highest: "20AC" gives 0x20AC. The length
    // is checked up front, so the loop needs no bounds test.
    bool Hex4(unsigned& out) {
        if (m_pos + 4 > m_text.size()) {
            return Fail("short \\u escape");
        }
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_text[m_pos++];
            out <<= 4;
            if (h >= '0' && h <= '9') {
                out |= static_cast<unsigned>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                out |= static_cast<unsigned>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                out |= static_cast<unsigned>(h - 'A' + 10);
            } else {
                return Fail("bad \\u escape");
            }
        }
        return true;
    }
    // Writes one code point as one to four bytes, six bits in each byte after the first: 0x20AC
    // becomes E2 82 AC. The caller has already replaced surrogates, which have no UTF-8 form.
    static void PutUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    bool String(std::string& out) {
        ++m_pos;  // the opening quote
        for (;;) {
            if (m_pos >= m_text.size()) {
                return Fail("unterminated string");
            }
            const char c = m_text[m_pos++];
            if (c == '"') {
                return true;
            }
            // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would
            // be negative there and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                return Fail("control character in a string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size()) {
                return Fail("unterminated string");
            }
            const char e = m_text[m_pos++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = 0;
                    if (!Hex4(cp)) {
                        return false;
                    }
                    // Code points above 0xFFFF are written as two escapes, a high surrogate and
                    // then a low one, so the second is read ahead here.
                    if (cp >= 0xD800 && cp <= 0xDBFF && m_text.substr(m_pos, 2) == "\\u") {
                        const std::size_t back = m_pos;
                        m_pos += 2;
                        unsigned low = 0;
                        if (!Hex4(low)) {
                            return false;
                        }
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D <<
                            // 10) + 0x200 = 0x1F600.
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            m_pos = back;
                        }
                    }
                    if (cp >= 0xD800 && cp <= 0xDFFF) {
                        cp = 0xFFFD;  // a lone surrogate
                    }
                    PutUtf8(out, cp);
                    break;
                }
                default:
                    return Fail("bad escape");
            }
        }
    }
    // Checks the JSON grammar by hand and only then converts, because strtod alone would also take
    // forms JSON forbids, such as hex or "inf".
    bool Number(JsonValue& v) {
        const std::size_t start = m_pos;
        bool integral = true;
        if (m_pos < m_text.size() && m_text[m_pos] == '-') {
            ++m_pos;
        }
        // Steps over a run of digits and returns its length, so that each part of the number can
        // insist on at least one.
        const auto digits = [this] {
            const std::size_t from = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
                ++m_pos;
            }
            return m_pos - from;
        };
        const std::size_t intStart = m_pos;
        const std::size_t n = digits();
        // A leading zero must stand alone: "0" and "0.5" pass, "012" does not.
        if (n == 0 || (n > 1 && m_text[intStart] == '0')) {
            return Fail("bad number");
        }
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            integral = false;
            if (digits() == 0) {
                return Fail("bad number");
            }
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            integral = false;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) {
                ++m_pos;
            }
            if (digits() == 0) {
                return Fail("bad number");
            }
        }
        // strtod needs a terminating NUL, which a view into the text does not have; the copy also
        // ends the conversion exactly where the checked number ends.
        const std::string text(m_text.substr(start, m_pos - start));
        v.number = std::strtod(text.c_str(), nullptr);
        if (integral) {
            const auto [end, ec] =
                std::from_chars(text.data(), text.data() + text.size(), v.integer);
            // A whole number too large for 64 bits is no failure: 9223372036854775808 leaves
            // isInteger false and is kept only in `number`, as a double. "1.0" and "1e2" are not
            // integers here either.
            v.isInteger = ec == std::errc() && end == text.data() + text.size();
        }
        return true;
    }

    // A view, not a copy: the caller's text must outlive the parser.
    std::string_view m_text;
    std::size_t m_pos = 0;
};

}  // namespace

// `error` is written only on failure, and the partly built tree is then dropped.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error) {
    Parser parser(text);
    JsonValue value;
    if (!parser.Document(value)) {
        error = parser.error;
        return std::nullopt;
    }
    return value;
}
