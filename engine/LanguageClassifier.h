// SPDX-License-Identifier: MIT
// LanguageClassifier: counts a whole text by the lexical rules of its language (comments,
// nesting, strings, raw strings, here-documents, doc strings), and the parts it embeds
// (HTML's scripts and styles, Markdown's fenced code) by their own rules, giving one tally
// per language. Choosing the language and reading the file are left to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FileTally.h"

class LanguageRules;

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
    enum class Mode { Code, LineComment, Nested, Search, String, LineBlock, Heredoc };
    enum class Doc { None, Open, Closed };
    struct Heredoc {
        std::string delimiter;
        bool indented = false;  // the closing word may stand after white space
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
    };

    // Counts a "#!" first line; returns where the scan starts.
    std::size_t InterpreterLine(Lex& lx);
    void Scan(Lex& lx, std::size_t pos, std::size_t end);
    std::size_t StepCode(Lex& lx, Window& win, std::size_t pos, std::size_t end);
    std::size_t PlainLines(Lex& lx, Window& win, std::size_t pos, std::size_t end);
    std::size_t StepNested(Lex& lx, Window& win, std::size_t pos, std::size_t end);
    std::size_t StepString(Lex& lx, Window& win, std::size_t pos, std::size_t end);
    std::size_t StepSearch(Lex& lx, std::size_t pos, std::size_t end);
    std::size_t SearchComment(Lex& lx, std::size_t pos, std::size_t end);
    std::size_t StepLineComment(Lex& lx, std::size_t pos, std::size_t end);
    std::size_t StepLineBlock(Lex& lx, std::size_t pos, std::size_t end);
    std::size_t StepHeredoc(Lex& lx, std::size_t pos, std::size_t end);
    // The LF at `lf` ends a line; returns where scanning goes on.
    std::size_t NewLine(Lex& lx, std::size_t lf, std::size_t end);
    std::size_t AtLineStart(Lex& lx, std::size_t pos, std::size_t end);
    std::size_t TryFence(Lex& lx, std::size_t pos, std::size_t end);
    bool OpenString(Lex& lx, Window& win, std::size_t q, std::size_t end, std::size_t& next);
    bool ReadShortString(Lex& lx, Window& win, std::size_t pos, std::size_t end, char quote,
                         bool escapes, bool doubled, std::size_t& next);
    std::size_t Embed(Lex& lx, std::size_t tagStart, std::size_t tagEnd, std::size_t end);
    void CountPlain(int slot, std::size_t pos, std::size_t end);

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
