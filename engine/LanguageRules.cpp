// SPDX-License-Identifier: MIT
#include "LanguageRules.h"

#include <cctype>
#include <cstring>

namespace {

// Parses a language row's space-separated specs into comment, block and string rules, and fills
// tables indexed by byte that tell a scan where to stop and what may start there. The constructor
// reads line comments, then blocks, then strings, and most rules add their first byte to m_stops
// and a role bit to m_codeRole as they are stored. Bytes that open strings get their role only
// after the whole string list is built, since the per-byte index and the longer-quote lists need
// every form. MakeQuick runs last because it condenses all those tables into one code per byte.
// The anonymous helpers split the words and map named forms to their kinds.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

// The cast matters: a char may be signed, and isalpha is undefined for a negative value other than
// EOF, as a byte from 0x80 up would give.
bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Registers both cases of a leading letter, so a token "REM" stops the scan at R and at r. An
// empty token adds nothing, which also keeps token[0] valid.
void AddFirst(ByteClassMask& stops, std::string_view token) {
    if (token.empty()) {
        return;
    }
    const auto c = static_cast<unsigned char>(token[0]);
    stops.Add(c);
    if (IsLetter(token[0])) {
        stops.Add(static_cast<unsigned char>(std::tolower(c)));
        stops.Add(static_cast<unsigned char>(std::toupper(c)));
    }
}

// The size test must come first: with a shorter s the subtraction would wrap and substr would
// throw.
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The forms of one language or two, by name: their kind and the byte they open at (0: not one
// of them).
struct OwnForm {
    std::string_view name;
    LanguageRules::StringKind kind;
    char first;
};
// Read in both directions: by name while parsing, and by kind in opensAt. So each kind may stand
// here once, and a new entry also needs its kind in opensAt's list of cases, or it falls to the
// default there and is taken to open at a double quote.
constexpr OwnForm kOwnForms[] = {
    {"ps-string", LanguageRules::StringKind::PsString, '('},
    {"m4-quote", LanguageRules::StringKind::M4Quote, '`'},
    {"racket-here", LanguageRules::StringKind::RacketHere, '#'},
    {"hy-bracket", LanguageRules::StringKind::HyBracket, '#'},
    {"q-quote", LanguageRules::StringKind::OracleQ, '\''},
    {"ocaml-quoted", LanguageRules::StringKind::OcamlQuoted, '{'},
    {"eiffel-verbatim", LanguageRules::StringKind::EiffelVerbatim, '"'},
    {"css-url", LanguageRules::StringKind::CssUrl, 'u'},
    {"template-tag", LanguageRules::StringKind::TemplateTag, '{'},
    {"tex-verb", LanguageRules::StringKind::TexVerb, '\\'},
    {"erb-code", LanguageRules::StringKind::ErbCode, '<'},
    {"ejs-code", LanguageRules::StringKind::EjsCode, '<'},
    {"razor-code", LanguageRules::StringKind::RazorCode, '@'},
    {"haml-ruby", LanguageRules::StringKind::HamlRuby, '='},
    {"mustache-delimiters", LanguageRules::StringKind::MustacheDelimiters, '{'},
};
// Writes kind only on a match, so the caller's form keeps its default, Quote, when the name is
// unknown.
char OwnFormFirst(std::string_view name, LanguageRules::StringKind& kind) {
    for (const OwnForm& f : kOwnForms) {
        if (f.name == name) {
            kind = f.kind;
            return f.first;
        }
    }
    return 0;
}
std::string_view OwnFormName(LanguageRules::StringKind kind) {
    for (const OwnForm& f : kOwnForms) {
        if (f.kind == kind) {
            return f.name;
        }
    }
    return {};
}

}  // namespace

void LanguageRules::AddRole(char c, Role role) {
    const auto u = static_cast<unsigned char>(c);
    m_codeRole[u] |= role;
    if (IsLetter(c)) {
        m_codeRole[static_cast<unsigned char>(std::tolower(u))] |= role;
        m_codeRole[static_cast<unsigned char>(std::toupper(u))] |= role;
    }
}

// Keeps a pointer to the row, not a copy, so the row must outlive this object; codeEscapes() and
// Has() go on reading it. Tokens are copied into strings of their own.
LanguageRules::LanguageRules(const Language& row) : m_row(&row) {
    for (std::string_view w : Words(row.lineComments)) {
        LineComment rule;
        // A reserved word rather than a token: it stands for a fixed rule and skips the prefix
        // handling below.
        if (w == "rst") {
            rule.token = "..";
            rule.firstOnLine = true;
            rule.indentBlock = true;
            rule.rst = true;
            AddFirst(m_stops, rule.token);
            AddRole('.', kLine);
            m_line.push_back(std::move(rule));
            continue;
        }
        // A leading digit is the column, so "7*" means a star in column 7. One digit is read,
        // which limits this to columns 1 to 9, and a lone digit is left as an ordinary token.
        if (w.size() > 1 && w[0] >= '1' && w[0] <= '9') {
            // Told at the start of each line, by its column: no stop.
            rule.column = static_cast<std::size_t>(w[0] - '0');
            rule.token = std::string(w.substr(1));
            m_columnComments = true;
            m_line.push_back(std::move(rule));
            continue;
        }
        // At most one prefix mark is taken from a word. The size test lets a mark be a token
        // itself: "%" alone is a comment that starts with a percent sign, while "%--" is "--" with
        // notInOperator set.
        if (w.size() > 1 && w[0] == '^') {
            rule.firstOnLine = true;
            w.remove_prefix(1);
        } else if (w.size() > 1 && w[0] == '~') {
            rule.wordStart = true;
            w.remove_prefix(1);
        } else if (w.size() > 1 && w[0] == '%') {
            rule.notInOperator = true;
            w.remove_prefix(1);
        } else if (w.size() > 1 && w[0] == '@') {
            rule.scriptStart = true;
            w.remove_prefix(1);
        } else if (w.size() > 1 && w[0] == '>') {
            rule.firstOnLine = true;
            rule.indentBlock = true;
            w.remove_prefix(1);
        } else if (w.size() > 1 && w[0] == '&') {
            rule.commandStart = true;
            w.remove_prefix(1);
        }
        // The search starts at index 1, so a token may itself begin with a question mark and what
        // is left of w is never empty, which back() and token[0] below rely on. "--?|" gives the
        // token "--" that is no comment before a bar.
        if (const std::size_t q = w.find('?', 1); q != std::string_view::npos) {
            rule.notBefore = std::string(w.substr(q + 1));
            w = w.substr(0, q);
        }
        rule.token = std::string(w);
        // The last character decides: "REM" must end as a word, "--" need not.
        rule.word = IsLetter(w.back());
        AddFirst(m_stops, rule.token);
        AddRole(rule.token[0], kLine);
        m_line.push_back(std::move(rule));
    }
    const std::vector<std::string_view> blocks = Words(row.blockComments);
    // The named blocks take one word of the list; the others take two, an opener and its closer,
    // and step i over the second. A named block followed by a closer would put the pairs after it
    // out of step.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        BlockComment rule;
        std::string_view open = blocks[i];
        if (open == "raku-embedded") {
            rule.kind = BlockKind::Embedded;
            rule.open = "#`";
            AddFirst(m_stops, rule.open);
            AddRole('#', kBlock);
            m_block.push_back(std::move(rule));
            continue;
        }
        if (open == "datum" || open == "discard") {
            rule.kind = BlockKind::Datum;
            rule.open.assign(1, '#');
            // Gives "#;" for datum and "#_" for discard. No closer is set.
            rule.open += open == "datum" ? ';' : '_';
            AddFirst(m_stops, rule.open);
            AddRole('#', kBlock);
            m_block.push_back(std::move(rule));
            continue;
        }
        // Adds no stop and no role, since it is met at a line's start; m_lineStartBlocks announces
        // it, and MakeQuick marks '=' as its start byte.
        if (open == "pod") {
            rule.kind = BlockKind::Pod;
            rule.open = "=";
            rule.close = "=cut";
            m_lineStartBlocks = true;
            m_block.push_back(std::move(rule));
            continue;
        }
        if (open.size() > 1 && open[0] == '!') {
            rule.nests = true;
            open.remove_prefix(1);
        } else if (open.size() > 1 && open[0] == '~') {
            rule.notFirst = true;
            open.remove_prefix(1);
        }
        // An opener that ends the list gets an empty closer instead of a read past the end.
        const std::string_view close = i + 1 < blocks.size() ? blocks[i + 1] : "";
        ++i;
        if (open.size() > 1 && open[0] == '^') {
            rule.kind = BlockKind::LineStart;
            open.remove_prefix(1);
            rule.open = std::string(open);
            // The closer may be written with or without its caret; both give the same rule.
            rule.close = std::string(close.size() > 1 && close[0] == '^' ? close.substr(1) : close);
            m_lineStartBlocks = true;
            m_block.push_back(std::move(rule));
            continue;
        }
        // The three bracket characters are cut off, so "--[=[" leaves the prefix "--". A bare
        // "[=[" leaves an empty prefix, which is why the stop and the role come from the uncut
        // opener, and why MakeQuick tests open for being empty before it reads the first byte.
        if (EndsWith(open, "[=[")) {
            rule.kind = BlockKind::LongBracket;
            rule.open = std::string(open.substr(0, open.size() - 3));
            AddFirst(m_stops, open);
            AddRole(open[0], kBlock);
        } else {
            // Same suffix as for line comments: "(*?)" opens at "(*" unless a closing parenthesis
            // follows.
            if (const std::size_t q = open.find('?', 1); q != std::string_view::npos) {
                rule.notBefore = std::string(open.substr(q + 1));
                open = open.substr(0, q);
            }
            rule.open = std::string(open);
            rule.close = std::string(close);
            AddFirst(m_stops, rule.open);
            AddRole(rule.open[0], kBlock);
            // Only a nesting comment is read by its stops; the others search for the closer,
            // and a closer's byte means nothing in code (a star in C).
            if (rule.nests) {
                AddFirst(m_stops, rule.close);
            }
        }
        m_block.push_back(std::move(rule));
    }
    const std::vector<std::string_view> forms = Words(row.strings);
    for (std::size_t wi = 0; wi < forms.size(); ++wi) {
        const std::string_view w = forms[wi];
        if (w.size() > 1 && w[0] == '^') {
            // Lines of text between a line that starts with the opener and one that starts
            // with the closer.
            BlockComment block;
            block.kind = BlockKind::LineStart;
            block.text = true;
            block.open = std::string(w.substr(1));
            // Takes the next word as the closer and moves wi past it. Where none is left, the
            // opener closes the text too. The rule goes to m_block, not m_strings, because it is
            // matched by lines.
            const std::string_view close = wi + 1 < forms.size() ? forms[++wi] : w;
            block.close =
                std::string(close.size() > 1 && close[0] == '^' ? close.substr(1) : close);
            m_lineStartBlocks = true;
            m_block.push_back(std::move(block));
            continue;
        }
        StringForm form;
        // For the named forms, each stop added here must agree with the byte opensAt gives below:
        // a byte given a role without a stop would never halt the scan for it. Raw strings stop at
        // the quote, so a prefix such as R or r# has already been passed when the scan halts.
        if (w == "cpp-raw") {
            form.kind = StringKind::CppRaw;
            m_stops.Add('"');
        } else if (w == "rust-raw") {
            form.kind = StringKind::RustRaw;
            m_stops.Add('"');
        } else if (w == "swift-raw") {
            form.kind = StringKind::SwiftRaw;
            m_stops.Add('"');
        } else if (w == "cs-verbatim") {
            form.kind = StringKind::CsVerbatim;
            m_stops.Add('"');
        } else if (w == "cs-raw") {
            form.kind = StringKind::CsRaw;
            m_stops.Add('"');
        } else if (w == "long-bracket") {
            form.kind = StringKind::LongBracket;
            m_stops.Add('[');
        } else if (w == "heredoc") {
            form.kind = StringKind::Heredoc;
            m_stops.Add('<');
        } else if (w == "heredoc-ruby") {
            form.kind = StringKind::HeredocRuby;
            m_stops.Add('<');
        } else if (w == "dollar-slashy") {
            form.kind = StringKind::DollarSlashy;
            m_stops.Add('$');
        } else if (w == "yaml-block") {
            form.kind = StringKind::YamlBlock;
            m_stops.Add('|');
            m_stops.Add('>');
        } else if (w == "cdata") {
            form.kind = StringKind::Cdata;
            m_stops.Add('<');
        } else if (w == "zig-lines") {
            form.kind = StringKind::ZigLines;
            m_stops.Add('\\');
        } else if (w == "regex" || w == "slashy") {
            form.kind = w == "regex" ? StringKind::Regex : StringKind::Slashy;
            m_stops.Add('/');
        } else if (w == "perl-quote" || w == "raku-quote") {
            // Read at the delimiter, which looks back for the operator's word: a letter as a
            // stop byte would cost on nearly every line.
            form.kind = w == "perl-quote" ? StringKind::PerlQuote : StringKind::RakuQuote;
            for (char c : std::string_view(kQuoteDelimiters)) {
                m_stops.Add(static_cast<unsigned char>(c));
            }
        } else if (w == "ruby-percent" || w == "crystal-percent") {
            form.kind = w == "ruby-percent" ? StringKind::RubyPercent : StringKind::CrystalPercent;
            m_stops.Add('%');
        } else if (w == "heredoc-php") {
            form.kind = StringKind::HeredocPhp;
            m_stops.Add('<');
        } else if (w == "cs-interpolated") {
            form.kind = StringKind::CsInterpolated;
            m_stops.Add('"');
        } else if (w == "r-raw" || w == "here-string") {
            // Read at the quote, which looks back for the prefix (r"(, @').
            form.kind = w == "r-raw" ? StringKind::RRaw : StringKind::HereString;
            m_stops.Add('\'');
            m_stops.Add('"');
        } else if (w == "sigil") {
            form.kind = StringKind::Sigil;
            m_stops.Add('~');
        } else if (w == "backtick-run") {
            form.kind = StringKind::BacktickRun;
            m_stops.Add('`');
        } else if (w == "iri") {
            form.kind = StringKind::Iri;
            m_stops.Add('<');
        } else if (w == "heredoc-puppet") {
            form.kind = StringKind::HeredocPuppet;
            m_stops.Add('@');
        } else if (w == "heredoc-raku") {
            form.kind = StringKind::HeredocRaku;
            m_stops.Add('/');
        } else if (w.substr(0, 10) == "help-text=") {
            form.kind = StringKind::HelpText;
            // Splits at the commas: "help-text=help,usage" gives two words. With no comma left,
            // substr takes the rest and the list becomes empty, which ends the loop; a comma at
            // the very end adds no empty word.
            for (std::string_view list = w.substr(10); !list.empty();) {
                const std::size_t comma = list.find(',');
                form.words.emplace_back(list.substr(0, comma));
                list = comma == std::string_view::npos ? "" : list.substr(comma + 1);
            }
            // No stop is added; the form is tried at line starts, by its first word.
            m_lineStartStrings = true;
        } else if (const char first = OwnFormFirst(w, form.kind); first != 0) {
            m_stops.Add(static_cast<unsigned char>(first));
            if (form.kind == StringKind::HamlRuby) {
                for (char c : std::string_view("~-!&%")) {
                    m_stops.Add(static_cast<unsigned char>(c));
                }
            }
        } else {
            // The word is a run of quote characters and then one letter per option: three double
            // quotes followed by "em" give a three-character quote with escapes and multiLine set.
            // The bar counts as a quote character here. Unknown option letters are ignored.
            std::size_t n = 0;
            while (n < w.size() && (w[n] == '"' || w[n] == '\'' || w[n] == '`' || w[n] == '|')) {
                ++n;
            }
            form.quote = std::string(w.substr(0, n));
            for (char option : w.substr(n)) {
                switch (option) {
                    case 'e':
                        form.escapes = true;
                        break;
                    case 'd':
                        form.doubled = true;
                        break;
                    case 'm':
                        form.multiLine = true;
                        break;
                    case 'a':
                        form.notAfterName = true;
                        break;
                    case 't':
                        form.character = true;
                        break;
                    case 'r':
                        form.rawPrefix = true;
                        break;
                    // The letters i, p and h write the same field, so a form has one kind of hole
                    // and the last letter given wins.
                    case 'i':
                        form.hole = '$';
                        break;
                    case 'p':
                        form.hole = '\\';
                        break;
                    case 'h':
                        form.hole = '#';
                        break;
                    case 'n':
                        form.holeAfterName = true;
                        break;
                    case 'x':
                        form.closerEscapes = true;
                        break;
                    case '&':
                        form.ampersand = true;
                        break;
                    case 's':
                        form.dollarEscapes = true;
                        break;
                    default:
                        break;
                }
            }
            AddFirst(m_stops, form.quote);
            // A backslash must halt the scan inside such a string, or an escaped quote would look
            // like the end. It gets no role here, so in code it means nothing unless another rule
            // gives it one.
            if (form.escapes) {
                m_stops.Add('\\');
            }
        }
        m_strings.push_back(std::move(form));
    }
    // The bytes each form opens at.
    const auto opensAt = [](const StringForm& form, unsigned char c) {
        switch (form.kind) {
            case StringKind::Quote:
                return c == static_cast<unsigned char>(form.quote[0]);
            case StringKind::LongBracket:
                return c == '[';
            case StringKind::Heredoc:
            case StringKind::HeredocRuby:
            case StringKind::HeredocPhp:
            case StringKind::Cdata:
                return c == '<';
            case StringKind::DollarSlashy:
                return c == '$';
            case StringKind::YamlBlock:
                return c == '|' || c == '>';
            case StringKind::ZigLines:
                return c == '\\';
            case StringKind::Regex:
            case StringKind::Slashy:
                return c == '/';
            case StringKind::PerlQuote:
            case StringKind::RakuQuote:
                // strchr also finds the terminating zero, so a zero byte has to be ruled out
                // first.
                return c != 0 && std::strchr(kQuoteDelimiters, c) != nullptr;
            case StringKind::RubyPercent:
            case StringKind::CrystalPercent:
                return c == '%';
            case StringKind::RRaw:
            case StringKind::HereString:
                return c == '"' || c == '\'';
            case StringKind::Sigil:
                return c == '~';
            case StringKind::BacktickRun:
                return c == '`';
            case StringKind::Iri:
                return c == '<';
            case StringKind::HeredocPuppet:
                return c == '@';
            case StringKind::HeredocRaku:
                return c == '/';
            case StringKind::HelpText:
                // Opened by a word and not by a byte, so it never enters the index by first byte.
                return false;
            case StringKind::HamlRuby:
                return c != 0 && std::strchr("=~-!&%", c) != nullptr;
            case StringKind::PsString:
            case StringKind::M4Quote:
            case StringKind::RacketHere:
            case StringKind::HyBracket:
            case StringKind::OracleQ:
            case StringKind::OcamlQuoted:
            case StringKind::EiffelVerbatim:
            case StringKind::CssUrl:
            case StringKind::TemplateTag:
            case StringKind::TexVerb:
            case StringKind::ErbCode:
            case StringKind::EjsCode:
            case StringKind::RazorCode:
            case StringKind::MustacheDelimiters: {
                // A scratch copy, because OwnFormFirst writes to its second argument and form is
                // const.
                StringKind kind = form.kind;
                return c == static_cast<unsigned char>(OwnFormFirst(OwnFormName(kind), kind));
            }
            // Reached by the C++, Rust and Swift raw forms and the three C# forms. A new kind
            // without a case of its own also lands here and is taken to open at a double quote.
            default:
                return c == '"';
        }
    };
    // Which of the bytes below 0x80 each form opens at, worked out once.
    std::vector<std::array<bool, 128>> opens(m_strings.size());
    for (std::size_t i = 0; i < m_strings.size(); ++i) {
        for (unsigned c = 1; c < 128; ++c) {
            opens[i][c] = opensAt(m_strings[i], static_cast<unsigned char>(c));
            if (opens[i][c]) {
                AddRole(static_cast<char>(c), kString);
            }
        }
    }
    // With a one-character and a three-character double quote in the row, the short form lists the
    // long one in longer, and longerDoubled stays true because the long one's second character is
    // a quote as well. A single longer quote with another second character turns it false for
    // good.
    for (StringForm& form : m_strings) {
        if (form.kind != StringKind::Quote) {
            continue;
        }
        for (const StringForm& other : m_strings) {
            if (other.kind == StringKind::Quote && other.quote.size() > form.quote.size() &&
                other.quote[0] == form.quote[0]) {
                form.longer.push_back(other.quote);
                form.longerDoubled = form.longerDoubled && other.quote[1] == form.quote[0];
            }
        }
    }
    // Lays the lists end to end: the forms for byte c are m_formsAt from m_formsFrom[c] up to
    // m_formsFrom[c + 1]. With form 0 a triple double quote, form 1 a double quote and form 2 a
    // single quote, byte 34 spans 0 to 2 and byte 39 spans 2 to 3. Taking i in ascending order
    // keeps the row's order. Indexes are stored in one byte, so a row can hold at most 256 forms.
    for (std::size_t c = 0; c < 256; ++c) {
        m_formsFrom[c] = m_formsAt.size();
        for (std::size_t i = 0; c < 128 && i < m_strings.size(); ++i) {
            if (opens[i][c]) {
                m_formsAt.push_back(static_cast<unsigned char>(i));
            }
        }
    }
    // The extra entry gives byte 255 an end, so stringsAt needs no special case.
    m_formsFrom[256] = m_formsAt.size();
    m_plainQuote.fill(-1);
    // Longer quotes are stepped over, and the first one-character quote settles the byte, even if
    // it is unfit and leaves -1. Any other kind met before it also leaves -1, since the quote
    // alone would not tell which form opens.
    for (std::size_t c = 0; c < 256; ++c) {
        for (std::size_t k = m_formsFrom[c]; k < m_formsFrom[c + 1]; ++k) {
            const StringForm& form = m_strings[m_formsAt[k]];
            if (form.kind != StringKind::Quote) {
                break;
            }
            if (form.quote.size() == 1) {
                if (!form.notAfterName && !form.character) {
                    m_plainQuote[c] = m_formsAt[k];
                }
                break;
            }
        }
    }
    for (char c : row.codeEscapes) {
        m_stops.Add(static_cast<unsigned char>(c));
        AddRole(c, kEscape);
    }
    if (Has(Language::kDocStrings)) {
        // The scan keeps the bracket depth from masks; only a backslash that may join lines
        // must stop it. A bracket that stops it for another reason is counted there.
        m_stops.Add('\\');
        for (char c : std::string_view("()[]{}\\")) {
            AddRole(c, kBracket);
        }
    }
    // The kEmbed bit keeps these bytes out of the quick scan: a double quote that also opens a
    // string has kString | kEmbed, 40, which matches no case in MakeQuick and stays kQuickNo.
    if (Has(Language::kEmbedsScripts)) {
        m_stops.Add('<');
        m_stops.Add('>');
        AddRole('<', kEmbed);
        AddRole('>', kEmbed);
        // Quotes hold attribute values inside a tag.
        m_stops.Add('"');
        m_stops.Add('\'');
        AddRole('"', kEmbed);
        AddRole('\'', kEmbed);
    }
    MakeQuick();
}

// Reads the finished stops, roles, form index and rule lists, so it must run after all of them are
// filled. Bytes it passes over keep the zero of m_quick, which is kQuickNo and leaves them to the
// full scan.
void LanguageRules::MakeQuick() {
    // Differs from m_quickStarts only in the blocks that open at a line's start: they rule out
    // plain starts, but the quick scan can still tell them by m_startByte. Has() is true if either
    // of the two flags is set.
    m_plainStarts = !m_lineStartBlocks && !m_columnComments && !m_lineStartStrings &&
                    !Has(Language::kFences | Language::kRecipes);
    // Blocks that open at a line's start are told by its first byte.
    m_quickStarts =
        !m_columnComments && !m_lineStartStrings && !Has(Language::kFences | Language::kRecipes);
    for (const BlockComment& block : m_block) {
        if (block.kind == BlockKind::Pod) {
            m_startByte['='] = true;
        } else if (block.kind == BlockKind::LineStart && !block.open.empty()) {
            m_startByte[static_cast<unsigned char>(block.open[0])] = true;
        }
    }
    m_quickBlock.fill(-1);
    for (unsigned c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        if (ch == '\n' || !m_stops.Has(static_cast<unsigned char>(c))) {
            continue;
        }
        unsigned role = m_codeRole[c];
        int blocks = 0;
        for (std::size_t b = 0; b < m_block.size(); ++b) {
            const BlockComment& block = m_block[b];
            if (!block.open.empty() && static_cast<unsigned char>(block.open[0]) == c) {
                ++blocks;
                if (block.kind == BlockKind::Pair && !block.nests && block.notBefore.empty() &&
                    !block.notFirst && block.open.size() == 2) {
                    m_quickBlock[c] = static_cast<signed char>(b);
                }
            }
        }
        if (blocks != 1) {
            m_quickBlock[c] = -1;
        }
        int quote = m_plainQuote[c];
        // Perl's quote-like operators open at their delimiter only after their word: where
        // no letter stands before it, the byte means what it would without them.
        const std::span<const unsigned char> forms = stringsAt(ch);
        // Counts the PerlQuote forms at the front of the byte's list, so the result depends on the
        // row naming perl-quote before its plain quotes. RakuQuote forms are not counted and keep
        // their kString role.
        std::size_t operators = 0;
        while (operators < forms.size() &&
               m_strings[forms[operators]].kind == StringKind::PerlQuote) {
            ++operators;
        }
        if (operators > 0) {
            if (ch == '/') {
                continue;  // also a bare match
            }
            // With nothing but operators at this byte, the string role is dropped: an opening
            // parenthesis that starts nothing else becomes kQuickCode, and a '#' that also starts
            // a line comment can become kQuickLine. Both carry the guard bit set at the end.
            if (operators == forms.size()) {
                // m_plainQuote is -1 here because an operator form comes first in the list, so the
                // quote behind it is found again, under the same conditions as in the constructor.
                role &= ~static_cast<unsigned>(kString);
            } else if (const StringForm& next = m_strings[forms[operators]];
                       next.kind == StringKind::Quote && next.quote.size() == 1 &&
                       !next.notAfterName && !next.character) {
                quote = forms[operators];
            }
        }
        // A stop can have no role in code, such as a backslash that matters only inside strings or
        // the first byte of a nesting comment's closer.
        if (role == 0) {
            m_quick[c] = kQuickCode;
        } else if (role == kEscape) {
            m_quick[c] = kQuickEscape;
        } else if (role == kBracket && ch == '\\') {
            m_quick[c] = kQuickJoin;
        } else if (role == kString && quote >= 0) {
            const StringForm& form = m_strings[static_cast<std::size_t>(quote)];
            // A hole or an escaped closer needs more than the quote byte to find the end, so those
            // forms stay with the full scan, as does a quote with none of the three escape
            // options.
            if (form.hole == 0 && !form.closerEscapes &&
                (form.escapes || form.doubled || form.dollarEscapes)) {
                m_quick[c] = kQuickQuote;
                m_quickIndex[c] = static_cast<unsigned char>(quote);
            }
        } else if (role == kBlock && m_quickBlock[c] >= 0) {
            m_quick[c] = kQuickBlock;
        } else if (role == kLine || role == (kLine | kBlock)) {
            // One plain comment token of one or two bytes starts with the byte, and no block
            // comment that may stand where it does.
            int found = -1;
            int count = 0;
            for (std::size_t i = 0; i < m_line.size(); ++i) {
                if (static_cast<unsigned char>(m_line[i].token[0]) == c) {
                    found = static_cast<int>(i);
                    ++count;
                }
            }
            // Two line comments that share a first byte, such as "#" and "#!", cannot be told
            // apart by it, so the byte stays kQuickNo.
            if (count != 1) {
                continue;
            }
            const LineComment& rule = m_line[static_cast<std::size_t>(found)];
            bool plain = !rule.firstOnLine && !rule.wordStart && !rule.notInOperator &&
                         !rule.word && !rule.commandStart && !rule.scriptStart &&
                         !rule.indentBlock && !rule.rst && rule.column == 0 &&
                         rule.notBefore.empty() && rule.token.size() <= 2;
            for (const BlockComment& block : m_block) {
                if (!block.open.empty() && static_cast<unsigned char>(block.open[0]) == c &&
                    (rule.token.size() < 2 || block.open.size() < 2 ||
                     block.open[1] == rule.token[1])) {
                    plain = false;
                }
            }
            if (plain) {
                m_quick[c] = kQuickLine;
                m_quickIndex[c] = static_cast<unsigned char>(found);
            }
        }
        // The guard is added only to a byte that got a meaning; kQuickNo with the bit set would no
        // longer compare equal to kQuickNo.
        if (operators > 0 && m_quick[c] != kQuickNo) {
            m_quick[c] |= kQuickGuard;
        }
    }
}
