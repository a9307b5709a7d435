// SPDX-License-Identifier: MIT
// LanguageClassifier: counts a whole text by the lexical rules of its language (comments,
// nesting, strings, raw strings, here-documents, doc strings), and the parts it embeds
// (HTML's scripts and styles, Markdown's fenced code) by their own rules, giving one tally
// per language. Choosing the language and reading the file are left to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FileTally.h"
#include "LanguageRules.h"

class LanguageClassifier {
  public:
    struct Part {
        int language = -1;  // an index of LanguageTable
        FileTally tally;
    };

    // Counts `size` bytes by the rules of `language` into `parts`, which is cleared first:
    // the file's own language comes first, then each embedded one in the order met. A line
    // ends at an LF (a CR before it is white space); a last line without one counts too. A
    // line belongs to the part that holds its first character that is not white space.
    void Count(const char* data, std::size_t size, int language, std::vector<Part>& parts);

  private:
    enum class Mode {
        Code,
        LineComment,
        Nested,
        Search,
        String,
        LineBlock,
        Heredoc,
        Literal,
        Interpolated,
        Template
    };
    enum class Doc { None, Open, Closed };
    struct Heredoc {
        std::string delimiter;
        bool indented = false;  // the closing word may stand after white space
        bool followed = false;  // and be followed by what cannot go on a name (PHP)
        // A YAML block scalar: the indentation of its indicator's line, and of its content
        // (0 until its first line that is not blank says it).
        bool block = false;
        std::size_t parent = 0;
        std::size_t content = 0;
        bool prefix = false;         // the closing line starts with it, anything may follow ('@)
        bool marked = false;         // it may follow "|" and "-" (Puppet's "|- END")
        bool help = false;           // no word: ends before a line indented less than its first
        std::size_t helpIndent = 0;  // help: the first line's indentation, once known
    };
    // C#'s interpolated strings: a string or a hole, innermost last.
    struct Interpolation {
        bool hole = false;
        bool verbatim = false;      // string: "" for a quote, no backslash escapes
        bool interpolated = false;  // string: holds holes
        std::size_t quotes = 1;     // string: 3 or more for a raw string
        std::size_t dollars = 1;    // string: the braces that open a hole
        std::int64_t depth = 0;     // hole: brackets open inside it
        bool format = false;        // hole: in its format after ":"
    };
    // Strings with holes of code ("${x}", "\\(x)", "#{x}"): a string or a hole, innermost last.
    struct TemplatePart {
        bool hole = false;
        std::string quote;          // string: its closer
        bool escapes = false;       // string: a backslash escapes the next character
        bool multiLine = false;     // string: may span lines
        bool escapedLf = false;     // string: an escaped LF lets a one-line string go on
        char holeOpener = 0;        // string: as LanguageRules::StringForm::hole
        bool doubleDollar = false;  // string: "$$" stands for a dollar (Scala)
        char open = 0;              // hole: its bracket, counted inside it
        char close = 0;
        std::int64_t depth = 0;
    };
    struct Lex;
    struct Window;

    struct Line {
        bool text = false;
        bool code = false;
        bool comment = false;
        bool doc = false;
        int owner = -1;
        std::size_t start = 0;         // where the line starts
        std::size_t first = SIZE_MAX;  // its first character that is not white space, once known
        bool regexOpen = false;        // a regex was left open here: no other starts on it
    };

    // Counts a "#!" first line; returns where the scan starts.
    std::size_t InterpreterLine(Lex& lx);
    // Whether the line comment `token` at `q` is part of an operator of symbols.
    bool InOperator(std::size_t q, std::size_t end, std::string_view token) const;
    void Scan(Lex& lx, std::size_t pos, std::size_t end);
    std::size_t StepCode(Lex& lx, Window& win, std::size_t pos, std::size_t end);
    // Reads on from `pos` while the byte at each stop tells what it is; returns the first stop
    // that needs the full scan, with `atStart` when it is a line's start and `atBlock` when a
    // block comment that does not nest opens there (`plainStarts`: no line's start means
    // anything of itself; `docs`: the language has doc strings, and the window brackets).
    template <bool plainStarts, bool docs>
    std::size_t QuickLines(Lex& lx, Window& win, std::size_t pos, std::size_t end, bool& atStart,
                           bool& atBlock);
    std::size_t StepNested(Lex& lx, Window& win, std::size_t pos, std::size_t end);
    std::size_t StepString(Lex& lx, Window& win, std::size_t pos, std::size_t end);
    // Whole lines of a string that runs on, from a line's start; returns the first byte of
    // the set other than LF, or the window's end.
    std::size_t StringLines(Lex& lx, Window& win, std::size_t pos);
    std::size_t StepSearch(Lex& lx, Window& win, std::size_t pos, std::size_t end);
    std::size_t SearchComment(Lex& lx, Window& win, std::size_t pos, std::size_t end);
    std::size_t StepLineComment(Lex& lx, std::size_t pos, std::size_t end);
    std::size_t StepLineBlock(Lex& lx, Window& win, std::size_t pos, std::size_t end);
    std::size_t StepHeredoc(Lex& lx, Window& win, std::size_t pos, std::size_t end);
    // The start of the first line from `pos` (a line's start) that starts with `word` as a
    // word (`alone`: and holds nothing else but a CR), or `end`.
    std::size_t LineStartingWith(std::size_t pos, std::size_t end, std::string_view word,
                                 bool alone) const;
    // Whole lines of `kind` or blank from a line's start up to `to`; returns `to`.
    std::size_t KindLines(Lex& lx, Window& win, std::size_t pos, std::size_t to, int kind);
    std::size_t StepBlockScalar(Lex& lx, std::size_t pos, std::size_t end);
    bool OpenBlockScalar(Lex& lx, std::size_t q, std::size_t end, std::size_t& next);
    // The LF at `lf` ends a line; returns where scanning goes on.
    std::size_t NewLine(Lex& lx, std::size_t lf, std::size_t end);
    std::size_t AtLineStart(Lex& lx, std::size_t pos, std::size_t end);
    std::size_t TryFence(Lex& lx, std::size_t pos, std::size_t end);
    std::size_t RecipeLine(Lex& lx, std::size_t pos, std::size_t end);
    // Whether `q` follows an "=" (white space between) on its line: an attribute's value.
    bool AfterEquals(std::size_t q) const;
    bool OpenStringAt(Lex& lx, Window& win, std::size_t q, std::size_t end, std::size_t& next);
    bool OpenString(Lex& lx, Window& win, std::size_t q, std::size_t end, std::size_t& next);
    // The string part a string form opens (Form: LanguageRules::StringForm).
    template <class Form>
    static TemplatePart PartOf(const Form& form);
    bool OpenTemplate(Lex& lx, TemplatePart part, std::size_t q, std::size_t& next);
    std::size_t StepTemplate(Lex& lx, std::size_t pos, std::size_t end);
    [[gnu::always_inline]] bool OpenQuote(Lex& lx, Window& win,
                                          const LanguageRules::StringForm& form, std::size_t q,
                                          std::size_t end, std::size_t& next);
    void MaybeDoc(Lex& lx, std::size_t prefixStart);
    // A block comment that does not nest, read to `close` by a search.
    void EnterCommentSearch(Lex& lx, const std::string& close);
    bool EnterSearch(Lex& lx, std::size_t q, std::size_t start, std::string_view close,
                     bool multiLine, std::size_t prefixStart, std::size_t& next);
    [[gnu::always_inline]] bool ReadShortString(Lex& lx, Window& win, std::size_t pos,
                                                std::size_t end, char quote, bool escapes,
                                                bool doubled, std::size_t& next);
    // The forms read by functions of their own (see Language.h for where each may stand).
    bool ExpressionMayStart(std::size_t q, bool percent) const;
    std::size_t ReadRegex(std::size_t q, std::size_t end);
    bool OpenRRaw(Lex& lx, std::size_t q, std::size_t end, std::size_t& next);
    bool OpenSigil(Lex& lx, std::size_t q, std::size_t end, std::size_t& next);
    bool ReadIri(Lex& lx, std::size_t q, std::size_t end, std::size_t& next);
    bool OpenPuppetHeredoc(Lex& lx, std::size_t q, std::size_t end, std::size_t& next);
    bool OpenRakuHeredoc(Lex& lx, std::size_t q, std::size_t end, std::size_t& next);
    void OpenHelpText(Lex& lx, std::size_t pos, std::size_t end);
    bool HeredocCloses(const Heredoc& h, std::size_t pos, std::size_t lf) const;
    bool OpenQuoteLike(Lex& lx, std::size_t q, std::size_t end, bool raku, std::size_t& next);
    bool OpenPerlMatch(Lex& lx, std::size_t q, std::size_t end, std::size_t& next);
    bool OpenPercent(Lex& lx, std::size_t q, std::size_t end, bool crystal, std::size_t& next);
    bool OpenPhpHeredoc(Lex& lx, std::size_t q, std::size_t end, std::size_t& next);
    bool OpenInterpolated(Lex& lx, std::size_t q, std::size_t end, std::size_t& next);
    void EnterLiteral(Lex& lx, char open, int parts, bool escapes, bool slashOnly);
    std::size_t StepLiteral(Lex& lx, std::size_t pos, std::size_t end);
    std::size_t StepInterpolated(Lex& lx, std::size_t pos, std::size_t end);
    std::size_t Embed(Lex& lx, std::size_t tagStart, std::size_t tagEnd, std::size_t end);
    void CountPlain(int slot, std::size_t pos, std::size_t end);
    // The forms of one language or two (PostScript's strings, M4's quotes, Scheme's datum
    // comments...): each found to its end at once, then its lines marked.
    bool OpenOwnForm(Lex& lx, LanguageRules::StringKind kind, std::size_t q, std::size_t end,
                     std::size_t& next);
    void SpanLines(Lex& lx, std::size_t from, std::size_t to, int kind);
    std::size_t QuotedEnd(std::size_t pos, std::size_t end, char quote) const;
    std::size_t DatumEnd(std::size_t pos, std::size_t end) const;
    std::size_t TagEnd(std::size_t pos, std::size_t end, char closer) const;
    // Mustache from a set-delimiter tag at `q` to the end of the text.
    std::size_t ReadMustache(Lex& lx, std::size_t q, std::size_t end);
    // Code embedded in a template, from `from` (its opener at `q`): up to `closer` (empty:
    // the line's end; "}": the brace that balances), with its strings and comments.
    std::size_t ReadCode(Lex& lx, std::size_t q, std::size_t from, std::size_t end,
                         std::string_view closer, std::string_view lineComment, bool cBlocks);

    void Mark(Lex& lx, int kind, std::size_t at);
    void EndLine(Lex& lx);
    void Finish(Lex& lx, bool wholeFile);
    int SlotFor(int language);
    std::size_t FirstText();

    const char* m_data = nullptr;
    std::size_t m_size = 0;
    std::vector<Part>* m_parts = nullptr;
    Line m_line;
};
