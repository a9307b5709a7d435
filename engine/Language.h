// SPDX-License-Identifier: MIT
// Language: one row of the table of languages, as plain text fields that read like the
// language's own reference: how files are named, how comments and strings are written.
// LanguageRules turns a row into what the classifier matches; the rows live in LanguageTable.
#pragma once

#include <string_view>

struct Language {
    // Flags of a row.
    enum : unsigned {
        kNone = 0,
        kContinuation = 1u << 0,    // a line comment ending in a backslash goes on to the next line
        kDocStrings = 1u << 1,      // a string standing alone as a statement is comment
        kFences = 1u << 2,          // fenced code blocks hold other languages (Markdown)
        kEmbedsScripts = 1u << 3,   // <script> and <style> hold other languages (HTML)
        kRecipes = 1u << 4,         // a line that starts with a tab goes to the shell (Makefile)
        kCommentStrings = 1u << 5,  // a "..." inside a nesting comment is a string (OCaml, F#)
    };

    std::string_view name;
    // Space-separated lists.
    std::string_view extensions;    // without the dot: "c h"
    std::string_view fileNames;     // whole names: "Makefile GNUmakefile"
    std::string_view interpreters;  // the program a "#!" line names: "python python3"
    // Line comment tokens. "^REM": only as the first thing on a line; "~#": only at the start
    // of a word; "%--": not where the token, with the repeats of its last character after it,
    // is part of an operator of symbols (Haskell's "-->" and "|--"). A token of letters
    // matches in any case and must end its word. ">//": first on its line, and the lines
    // indented deeper below it belong to it (blank ones too).
    // "&REM": only as a command's first word (first on its line or after & | or ().
    // "@#": only where a command starts (first on its line, or after ; { [ and white space).
    // "#?[": not where one of the bytes after "?" follows. "7*": the whole line, where its
    // 7th byte (one to nine) starts the token. "rst": reStructuredText's ".." that is not a
    // directive, target, footnote, citation or substitution, with its indented block.
    std::string_view lineComments;
    // Block comments as opener and closer pairs: "/* */ (* *)". An opener written "!/*"
    // nests; "~/*" opens only after something else on its line. "(*?)": "(*" opens nothing
    // where one of the bytes after "?" follows.
    // "--[=[ ]=]" is a long bracket of any level ("--[[ ]]", "--[==[ ]==]").
    // "^=begin ^=end" open and close only at the start of a line; "pod" is Perl's POD;
    // "datum" is Scheme's "#;", which comments out the datum after it, "discard" the "#_" of
    // Clojure and Hy, which does the same.
    // "raku-embedded" is Raku's #`( .. ) with any bracket: nested pairs inside count, and a
    // run of brackets (#`{{ .. }}) closes at the same run.
    // A line starting with "^#" or "^!" that goes on from a line ending in one of the
    // escapes below holds no comment (a continued value of Java properties).
    std::string_view blockComments;
    // String forms. A run of quote characters (" ' ` | """) followed by options:
    //   e  a backslash escapes the next character      d  a doubled quote stands for one
    //   m  may span lines (otherwise it ends at its line's end)
    //   a  not a string right after a name, a digit or a closing bracket (primes, 1'000)
    //   t  a character literal: one character or one escape, then the quote; otherwise the
    //      quote is ordinary text (Rust lifetimes, type variables)
    //   r  raw after an "r" or "R" prefix (no escapes)
    //   i  "${ }" holds code, whose strings are read in turn (JavaScript templates, Kotlin)
    //   p  "\( )" holds code the same way (Swift)      h  "#{ }" the same way (Ruby)
    //   n  holds code only after a name before the quote (Scala's s"..", f"..")
    //   s  a backslash escapes the next character after a "$" prefix (Bash's $'...')
    //   &  a line that ends in "&" goes on with the next one (Fortran's continued strings)
    //   x  the closer followed by ' $ or \ is text, not the end (Nix's ''${ and ''')
    // or one of: cpp-raw (R"d(...)d"), rust-raw (r#"..."#), swift-raw (#"..."#),
    // cs-verbatim (@"..."), cs-raw ("""..."""), long-bracket ([=[ ... ]=]),
    // heredoc (<<EOF, <<-EOF, <<'EOF'), heredoc-ruby (<<~EOF, <<-EOF), zig-lines (\\ text),
    // yaml-block (YAML's "|" and ">" block scalars: the lines below, blank or indented as
    // deep as the first that is not, are text), cdata (XML's <![CDATA[ ... ]]>), dollar-slashy
    // (Groovy's $/ ... /$, over lines), and the forms below, each read only where it can stand:
    //   regex            /re/flags where an expression may start (after an operator, an opening
    //                    bracket, "," ";" "}", a keyword such as return, or at the start of a
    //                    line), never after a name, a number or ")" "]"; escapes and classes
    //                    ([/]) inside; it never spans lines: without its closer it is a slash
    //   slashy           /text/ where a regex may start, spanning lines, "\/" its one escape
    //   perl-quote       q qq qw qx m qr s tr y standing as a word, found at a delimiter of
    //                    { ( [ < / | ! # or a quote; the brackets () [] {} <> nest, and s tr y
    //                    take two parts (s{a}{b}); and a bare /.../ match where one clearly
    //                    stands (after =~, "(", ",", split...), on its line
    //   raku-quote       q qq Q qw qqw qx qqx the same way ("Q" has no escapes, "q(" is a call)
    //   ruby-percent     %q() %Q[] %w{} %W %i<> %I %r %s %x and %() with any delimiter that is
    //                    not a letter, digit or space, where "%" cannot be the modulo operator
    //   crystal-percent  % %q %Q %w %i %r %x with ( [ { < or |, the same way
    //   heredoc-php      <<<EOT, <<<"EOT", <<<'EOT'; the closing name may stand indented and
    //                    be followed by ; , ) or anything that cannot go on a name
    //   cs-interpolated  $"..{x}..", $@"..", @$"..", $"""...""" and $$"""..{{x}}..""": a hole
    //                    may hold strings; the string ends at the quote outside every hole
    //   ps-string        PostScript's (text), whose brackets nest, "\" escaping, over lines
    //   m4-quote         M4's `text', whose quotes nest, over lines
    //   racket-here      #<<END: the lines after it up to the line "END"
    //   hy-bracket       #[[text]] and #[x[text]x]
    //   q-quote          q'[text]' (q'{ }' q'< >' q'( )' q'!text!'), with no doubling inside
    //   ocaml-quoted     {|text|} and {id|text|id}
    //   eiffel-verbatim  "[ or "{ ending its line, up to ]" or }"
    //   css-url          url(text) without quotes, up to its ")" on its line
    //   template-tag     {{ }} and {% %} read with their strings; {% raw %} and
    //                    {% verbatim %} hold text up to their end tag
    //   tex-verb         \verb|text| with any delimiter, on its line
    //   erb-code         <% ruby %>: its strings, and "#" comments up to "%>" or the line's end
    //   ejs-code         <% script %>: its strings, "//" and "/* */" comments
    //   razor-code       @{ C# }: up to the brace that closes it, its strings and comments
    //   haml-ruby        the Ruby after = ~ - != &= or %tag= first on a line, to its end, with
    //                    its strings and "#" comments
    //   mustache-delimiters  {{=<% %>=}}: the rest of the text with the new delimiters, its
    //                    comments <%! %>, and any later change of them
    //   r-raw            R's r"(...)", R'[...]', r"--{...}--": no escapes, any lines
    //   here-string      @' or @" ending its line; the text ends at a line that starts '@ "@
    //   sigil            Elixir's ~s(..) ~r/../ ~w[..] (escapes) and ~S(..) ~HTML|..| (none),
    //                    with / | " ' ( [ { <; the brackets do not nest
    //   backtick-run     a run of backticks opens a string that the same run closes
    //   iri              <iri> with no white space nor < " { } | ^ ` \ inside; else "<" is code
    //   heredoc-puppet   @(END), @("END"), @(END:json/t): text to the line END, "| END", "|- END"
    //   heredoc-raku     q:to/END/, qq:to/END/, Q:heredoc/END/: text to the line END
    //   help-text=help   a line that is one of the words (comma-separated) is followed by
    //                    text: the lines indented at least as far as the first, blank ones too
    // A pair of words written "^----" "^----" is a block of text lines, from a line that
    // starts with the first to a line that starts with the second.
    std::string_view strings;
    // Characters that, outside comments and strings, make the next character ordinary
    // (a shell's backslash, Perl's and Erlang's $).
    std::string_view codeEscapes;
    unsigned flags = kNone;
};
