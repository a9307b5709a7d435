// SPDX-License-Identifier: MIT
#include "TextFields.h"

#ifdef _WIN32
// After every header of the project.
#include "engine/WindowsApi.h"
#endif

#ifdef _WIN32
namespace {

// Turns names and messages into fields that JSON, CSV, TSV, XML and HTML readers take back without
// losing their place. JsonEscape, XmlEscape and IsValidUtf8 walk the text through Utf8Length,
// which judges one sequence at a time, so they agree on what is valid. JSON text goes through the
// code page conversion first, while XmlEscape, CsvField and TsvField work on the bytes as given.
// JsonPathMember adds a Base64 copy where the JSON string alone would lose bytes. On Windows the
// conversion goes through UTF-16; elsewhere it is a plain copy.
bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Goes through UTF-16, with two calls for each direction: the first, without a buffer, measures,
// and the second fills. Text that reads the same in both encodings returns early, as does empty
// text, for which the system call would fail. The length is passed explicitly because a
// string_view need not end in a NUL. If a conversion fails, its length is 0 and the result is
// empty.
std::string Convert(std::string_view text, UINT from, UINT to) {
    if (text.empty() || IsAscii(text) || ::GetACP() == CP_UTF8) {
        return std::string(text);
    }
    const int size = static_cast<int>(text.size());
    const int wideLength = ::MultiByteToWideChar(from, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength > 0 ? wideLength : 0), L'\0');
    ::MultiByteToWideChar(from, 0, text.data(), size, wide.data(), wideLength);
    const int length =
        ::WideCharToMultiByte(to, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    ::WideCharToMultiByte(to, 0, wide.data(), wideLength, out.data(), length, nullptr, nullptr);
    return out;
}

}  // namespace
#endif

std::string CodePageToUtf8(std::string_view text) {
#ifdef _WIN32
    return Convert(text, CP_ACP, CP_UTF8);
#else
    return std::string(text);
#endif
}

std::string Utf8ToCodePage(std::string_view text) {
#ifdef _WIN32
    return Convert(text, CP_UTF8, CP_ACP);
#else
    return std::string(text);
#endif
}

// Inside quotes a quote is doubled, so a"b becomes "a""b". Text without a special character is
// returned bare.
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// Escaping the backslash itself keeps the field reversible: a real TAB becomes \t, while a
// backslash followed by a t becomes \\t.
std::string TsvField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The key is written as it stands, without escaping, so it must hold nothing that JSON would need
// escaped.
std::string JsonPathMember(std::string_view key, std::string_view text) {
    std::string member;
    member.append("\"").append(key).append("\": \"").append(JsonEscape(text)).append("\"");
#ifdef _WIN32
    const bool exact = IsValidUtf8(CodePageToUtf8(text));
#else
    const bool exact = IsValidUtf8(text);
#endif
    // For the bytes 61 FF the first member shows "a" and U+FFFD, and the second holds "Yf8=", from
    // which FromBase64 gets both bytes back.
    if (!exact) {
        member.append(", \"").append(key).append("_base64\": \"").append(Base64(text)).append("\"");
    }
    return member;
}

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    // The caller must pass i below the text's size, as this byte is read unchecked.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    unsigned min = 0;
    if (c < 0x80) {
        // C0 and C1 could only begin overlong forms, and F5 and above would exceed U+10FFFF, so
        // none of these is taken as a lead byte; nor is a stray continuation byte.
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; the check also keeps the loop below in
    // bounds.
    if (i + n > text.size()) {
        return 0;
    }
    // The shift leaves the payload bits of the lead byte: 5, 4 or 3 of them for lengths 2, 3 and
    // 4. For C3 A9 that is 3, then 3 * 64 + 0x29 = 0xE9.
    unsigned code = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (b(i + k) & 0x3F);
    }
    // Refuses overlong forms, such as E0 80 80, which decodes to 0, as well as surrogates and
    // values past the Unicode range.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return n;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::string JsonEscape(std::string_view input) {
#ifdef _WIN32
    // Held in a named string because the view below points into it.
    const std::string converted = CodePageToUtf8(input);
    const std::string_view text = converted;
#else
    const std::string_view text = input;
#endif
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            // Only one byte is skipped, so a valid character right after a bad byte is still
            // found.
            out += "\xEF\xBF\xBD";  // U+FFFD
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(text, i, n);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
        i += n;
    }
    return out;
}

// Three bytes make four characters: "abc" gives "YWJj". One byte left over gives two characters
// and "==", two give three and "=". The loop tests i + 2 rather than size - 2, which would wrap
// round for short input.
std::string Base64(std::string_view bytes) {
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Gathers six bits a character and puts out a byte whenever eight are held; count tells how many
// low bits are still waiting. For "Yf8=" the bytes 61 and FF come out and two spare bits are
// dropped. Empty text gives an empty string, which is not the same as nothing.
std::optional<std::string> FromBase64(std::string_view text) {
    std::string out;
    unsigned bits = 0;
    int count = 0;
    std::size_t padding = 0;
    for (const char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') {
            v = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            v = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            v = c - '0' + 52;
        } else if (c == '+') {
            v = 62;
        } else if (c == '/') {
            v = 63;
        } else if (c == '=') {
            ++padding;
            continue;
        } else {
            return std::nullopt;
        }
        // A data character after a '=' is refused, so padding can stand only at the end.
        if (padding != 0) {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    if (padding > 2 || (text.size() % 4) != 0) {
        return std::nullopt;
    }
    return out;
}

std::string XmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text, i);
        // U+FFFE and U+FFFF are the bytes EF BF BE and EF BF BF: well-formed UTF-8, yet not
        // allowed in XML. The n == 3 test comes first, so the two later bytes are there to be
        // read.
        const bool noncharacter = n == 3 && c == 0xEF &&
                                  static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                                  static_cast<unsigned char>(text[i + 2]) >= 0xBE;
        if (n == 0 || noncharacter || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            i += n == 0 ? 1 : n;
            continue;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                // Copies a whole sequence; a multi-byte one ends up here because its lead byte
                // matches none of the cases.
                out.append(text, i, n);
        }
        i += n;
    }
    return out;
}

std::string ScriptJsonEscape(std::string_view text) {
    const std::string json = JsonEscape(text);
    std::string out;
    out.reserve(json.size());
    for (const char c : json) {
        if (c == '<') {
            out += "\\u003c";
        } else {
            out += c;
        }
    }
    return out;
}
