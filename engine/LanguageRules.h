// SPDX-License-Identifier: MIT
// LanguageRules: one row of the table of languages made ready to match: its comment tokens,
// block pairs and string forms as lists, and the bytes a scan must stop at. Parsing the row
// is all it does; the classifier (LanguageClassifier) walks the text.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ByteClassMask.h"
#include "Language.h"

class LanguageRules {
  public:
    struct LineComment {
        std::string token;
        bool firstOnLine = false;    // only the first thing on its line
        bool wordStart = false;      // only at the start of a word
        bool notInOperator = false;  // not where it is part of a run of operator symbols
        bool word = false;           // letters: any case, and the word must end there
        bool commandStart = false;   // only as a command's first word (after & | or ()
        bool scriptStart = false;    // only first on its line or after ; { [ (Tcl)
        bool indentBlock = false;    // the lines indented below it belong to it
        bool rst = false;            // reStructuredText's ".." (not a directive or target)
        std::size_t column = 0;      // only in this column (1 is the first), whole line
        std::string notBefore;       // not a comment where one of these bytes follows
    };
    enum class BlockKind { Pair, LongBracket, LineStart, Pod, Datum, Embedded };
    struct BlockComment {
        BlockKind kind = BlockKind::Pair;
        std::string open;   // LongBracket: the prefix before "[=*["
        std::string close;  // LongBracket: unused
        bool nests = false;
        std::string notBefore;  // Pair: opens nothing where one of these bytes follows
        bool text = false;      // LineStart: its lines are text, not comment
        bool notFirst = false;  // Pair: not as the first thing on its line
    };
    enum class StringKind {
        Quote,
        CppRaw,
        RustRaw,
        SwiftRaw,
        CsVerbatim,
        CsRaw,
        LongBracket,
        Heredoc,
        HeredocRuby,
        ZigLines,
        Regex,
        Slashy,
        PerlQuote,
        RakuQuote,
        RubyPercent,
        CrystalPercent,
        HeredocPhp,
        CsInterpolated,
        Cdata,
        DollarSlashy,
        YamlBlock,
        PsString,
        M4Quote,
        RacketHere,
        HyBracket,
        OracleQ,
        OcamlQuoted,
        EiffelVerbatim,
        CssUrl,
        TemplateTag,
        TexVerb,
        ErbCode,
        EjsCode,
        RazorCode,
        HamlRuby,
        MustacheDelimiters,
        RRaw,
        HereString,
        Sigil,
        BacktickRun,
        Iri,
        HeredocPuppet,
        HeredocRaku,
        HelpText
    };
    struct StringForm {
        StringKind kind = StringKind::Quote;
        std::string quote;  // Quote: the opener, which is also the closer
        bool escapes = false;
        bool doubled = false;
        bool multiLine = false;
        bool notAfterName = false;
        bool character = false;
        bool rawPrefix = false;
        bool ampersand = false;  // a line ending in "&" goes on
        // Quote: the opener of a hole of code inside the string ('$' for "${", '\\' for
        // "\(", '#' for "#{"), or 0; and whether it holds holes only after a name prefix.
        char hole = 0;
        bool holeAfterName = false;
        bool dollarEscapes = false;  // Quote: escapes after a "$" prefix
        // Quote: the closer followed by ' $ or \ is text, not the end (Nix's ''${ and ''').
        bool closerEscapes = false;
        // HelpText: the words whose line opens the text ("help").
        std::vector<std::string> words;
        // Quote: the longer quotes of other forms that start with the same character, which
        // come first ("\"\"\"" before "\"").
        std::vector<std::string> longer;
        bool longerDoubled = true;  // each of them starts with this quote twice
    };

    // The delimiters a quote-like operator (q{}, s/a/b/) is read with.
    static constexpr const char* kQuoteDelimiters = "{([</|!#'\"`";

    explicit LanguageRules(const Language& row);

    const Language& row() const { return *m_row; }
    const std::vector<LineComment>& lineComments() const { return m_line; }
    const std::vector<BlockComment>& blockComments() const { return m_block; }
    const std::vector<StringForm>& strings() const { return m_strings; }
    // The string forms whose opener may start with `c`, in the order of the row.
    std::span<const unsigned char> stringsAt(char c) const {
        const auto u = static_cast<unsigned char>(c);
        return {m_formsAt.data() + m_formsFrom[u], m_formsFrom[u + 1u] - m_formsFrom[u]};
    }
    // The form a quote `c` opens when no longer quote stands there: a one-character quote
    // form that may stand anywhere, with only longer quotes of `c` before it; or -1.
    int plainQuoteAt(char c) const { return m_plainQuote[static_cast<unsigned char>(c)]; }
    std::string_view codeEscapes() const { return m_row->codeEscapes; }
    bool Has(unsigned flag) const { return (m_row->flags & flag) != 0; }
    // Whether some block comment opens only at the start of a line.
    bool lineStartBlocks() const { return m_lineStartBlocks; }
    // Whether some line comment is told by its column.
    bool columnComments() const { return m_columnComments; }
    // Whether a string opens at the start of a line by its first word (help-text).
    bool lineStartStrings() const { return m_lineStartStrings; }
    // The bytes a scan stops at: LF and the first byte of every token that a state read by
    // its stops may meet (the closer of a comment that does not nest is searched for).
    const ByteClassMask& stops() const { return m_stops; }
    // What a byte may start outside comments and strings, as bits of Role; 0: nothing.
    enum Role : unsigned char {
        kEscape = 1,
        kBlock = 2,
        kLine = 4,
        kString = 8,
        kBracket = 16,
        kEmbed = 32,
    };
    unsigned codeRole(char c) const { return m_codeRole[static_cast<unsigned char>(c)]; }
    // Whether a line's start means nothing of itself: no block, fence, recipe or help text
    // opens there, and no comment is told by its column.
    bool plainStarts() const { return m_plainStarts; }
    // What a stop byte in code means where the byte alone tells it, for the classifier's quick
    // scan; kQuickNo where the full scan must look.
    enum Quick : unsigned char {
        kQuickNo,
        kQuickCode,    // starts nothing: code
        kQuickLine,    // the line comment quickIndex(c), if its token stands there, alone
        kQuickQuote,   // the one-character quote form quickIndex(c), with escapes or doubled
        kQuickJoin,    // a backslash: before a line end, joins the next line
        kQuickEscape,  // escapes the next byte
        kQuickBlock,   // the block comment quickBlock(c), if its opener stands there
    };
    // With kQuickGuard: what it says holds only where no letter stands before `c` (white
    // space between), for a Perl quote-like operator may open there.
    static constexpr unsigned kQuickGuard = 0x80;
    unsigned quick(char c) const { return m_quick[static_cast<unsigned char>(c)]; }
    // Whether the quick scan may read the language at all: what may open at a line's start
    // is told by its first byte, and startByte(c) says which bytes those are.
    bool quickStarts() const { return m_quickStarts; }
    bool startByte(char c) const { return m_startByte[static_cast<unsigned char>(c)]; }
    unsigned char quickIndex(char c) const { return m_quickIndex[static_cast<unsigned char>(c)]; }
    // The block comment a byte opens, in the quick scan, where the next is its opener's
    // second: one of two bytes that does not nest; or -1.
    int quickBlock(char c) const { return m_quickBlock[static_cast<unsigned char>(c)]; }

  private:
    const Language* m_row;
    std::vector<LineComment> m_line;
    std::vector<BlockComment> m_block;
    std::vector<StringForm> m_strings;
    std::vector<unsigned char> m_formsAt;  // indexes of m_strings, by first byte
    std::array<std::size_t, 257> m_formsFrom{};
    std::array<int, 256> m_plainQuote{};
    bool m_lineStartBlocks = false;
    bool m_columnComments = false;
    bool m_lineStartStrings = false;
    ByteClassMask m_stops;
    std::array<unsigned char, 256> m_codeRole{};
    bool m_plainStarts = false;
    bool m_quickStarts = false;
    std::array<unsigned char, 256> m_quick{};
    std::array<bool, 256> m_startByte{};
    std::array<unsigned char, 256> m_quickIndex{};
    std::array<signed char, 256> m_quickBlock{};
    void AddRole(char c, Role role);
    void MakeQuick();
};
