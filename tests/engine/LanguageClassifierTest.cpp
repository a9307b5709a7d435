// SPDX-License-Identifier: MIT
// The language syntax, one table of small texts per family of rules, each counted by hand
// from the language's own reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LanguageClassifier.h"
#include "engine/LanguageTable.h"
#include "tests/engine/LanguageCase.h"

namespace {

using language_case::Case;
using language_case::Check;
using language_case::CountAs;

class CFamily : public testing::TestWithParam<Case> {};
TEST_P(CFamily, CountsByTheLanguagesRules) {
    Check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Rows, CFamily,
    testing::Values(
        Case{"C", "int a; // x\n", 1, 1, 1, 0}, Case{"C", "/* a\n\n   b */ int x;\n", 3, 1, 2, 1},
        Case{"C", "char* s = \"/*\";\nint x;\n", 2, 2, 0, 0},
        Case{"C", "// a \\\n continued\nint x;\n", 3, 1, 2, 0},
        Case{"C", "/* a /* b */\nc */\nx\n", 3, 2, 1, 0},  // no nesting: "c */" is code
        Case{"C", "char c = '\"'; /* q */\n", 1, 1, 1, 0},
        Case{"C", "char *s = \"abc\n// c\n", 2, 1, 1, 0},     // an open string ends with its line
        Case{"C", "char *s = \"a\\\n// b\";\n", 2, 2, 0, 0},  // an escaped LF goes on
        Case{"C", "/*\n   \t\n*/\n", 3, 0, 2, 1}, Case{"C", "int a;\r\n\r\n// c\r\n", 3, 1, 1, 1},
        Case{"C", "int a;\n// c", 2, 1, 1, 0}, Case{"C", "", 0, 0, 0, 0},
        Case{"C", "   ", 1, 0, 0, 1},
        Case{"C++", "auto s = R\"x(a */ \"b\" /* )x\";\n// c\n", 2, 1, 1, 0},
        Case{"C++", "R\"(\n\n/* )\"\n", 3, 2, 0, 1},
        Case{"C++", "int n = 1'000; // c\n", 1, 1, 1, 0},
        Case{"C++", "u8R\"--(//)--\" x;\n", 1, 1, 0, 0},
        Case{"C#", "var p = @\"C:\\dir\\\";  // c\n", 1, 1, 1, 0},
        Case{"C#", "var q = @\"say \"\"/*\"\"\";\n", 1, 1, 0, 0},
        Case{"Cypher", "RETURN 1 AS `a // b`\n", 1, 1, 0, 0},
        Case{"Cypher", "RETURN `a``// b` AS x\n", 1, 1, 0, 0},
        Case{"Ballerina", "# Doc line.\nfunction f() {} // c\n", 2, 1, 2, 0},
        Case{"Ballerina", "string t = string `a // b\n/* c */`;\n", 2, 2, 0, 0},
        Case{"Squirrel", "local p = @\"a\\\"\"b\"\"\n# c\";\n", 2, 2, 0, 0},
        Case{"Squirrel", "local q = @\"a\\\"; # c\n", 1, 1, 1, 0},
        Case{"C#", "var s = \"\"\"\n  \"/*\" \n  \"\"\";\nint x;\n", 4, 4, 0, 0},
        Case{"Java", "String s = \"\"\"\n    // not a comment\n    \"\"\";\n", 3, 3, 0, 0},
        Case{"JavaScript", "let t = `a\n// b\n`;\n", 3, 3, 0, 0},
        Case{"JavaScript", "let u = 'it\\'s /*'; // c\n", 1, 1, 1, 0},
        Case{"TypeScript", "/** doc\n * more\n */\nlet x: number = 1;\n", 4, 1, 3, 0},
        Case{"Go", "s := `\\`  // c\n", 1, 1, 1, 0},
        Case{"Go", "r := '\\''; /* c */\n", 1, 1, 1, 0},
        // A dollar slashy string: "$$" and "$/" are escapes, "/$" ends it, over lines too.
        Case{"Groovy", "def s = $/a // $$/ \"$/ b\n/* c/$ // d\n", 2, 2, 1, 0},
        Case{"Ceylon", "value s = \"one\n// two\";\n", 2, 2, 0, 0}));

class NestingFamily : public testing::TestWithParam<Case> {};
TEST_P(NestingFamily, CountsByTheLanguagesRules) {
    Check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Rows, NestingFamily,
    testing::Values(Case{"Rust", "/* a /* b */\nc */\nx\n", 3, 1, 2, 0},
                    Case{"Rust", "let s = r##\"a \"# b\"##; // c\n", 1, 1, 1, 0},
                    Case{"Rust", "let s = r\"\\\"; // c\n", 1, 1, 1, 0},
                    Case{"Rust", "fn f<'a>(x: &'a str) -> char { '\"' } // c\n", 1, 1, 1, 0},
                    Case{"Rust", "let s = \"a\n/* b\n\";\n", 3, 3, 0, 0},
                    Case{"Swift", "let s = #\"say \"hi\" // no\"#\n", 1, 1, 0, 0},
                    Case{"Swift", "/* a /* b */ c */ let x = 1\n", 1, 1, 1, 0},
                    Case{"Swift", "let m = \"\"\"\n  /* x\n  \"\"\"\n", 3, 3, 0, 0},
                    Case{"Kotlin", "val s = \"\"\"a\\\"\"\"\nval t = 1 // c\n", 2, 2, 1, 0},
                    Case{"Kotlin", "/* a /* b */ */ val c = '\"'\n", 1, 1, 1, 0},
                    Case{"Scala", "val c = 'x' // c\nval s = 'sym\n", 2, 2, 1, 0},
                    Case{"Haskell", "{- a {- b -} c -}\nf x' = x' -- c\n", 2, 1, 2, 0},
                    Case{"Haskell", "s = \"-- {-\"\n", 1, 1, 0, 0},
                    // "-->" and "|--" are operators; "---" and "-- |" open comments.
                    Case{"Haskell", "a --> b = a ++ b\nx |-- y = x\n", 2, 2, 0, 0},
                    Case{"Haskell", "f = 1 --- c\n-- | doc\ng = 2 --\n", 3, 2, 3, 0},
                    Case{"ReScript", "/* a /* b */\nc */\nlet x = 1\n", 3, 1, 2, 0},
                    Case{"Reason", "let s = {|a // b|};\nlet t = {js|x |}\n/* y |js}; // c\n", 3, 3,
                         1, 0},
                    Case{"Reason", "/* a /* b */\nc */\nlet x = 1;\n", 3, 1, 2, 0},
                    Case{"D", "/+ a /+ b +/ c +/ x\n/* a /* b */ y\n", 2, 2, 2, 0},
                    Case{"D", "s = r\"\\\"; // c\n", 1, 1, 1, 0}));

class HashFamily : public testing::TestWithParam<Case> {};
TEST_P(HashFamily, CountsByTheLanguagesRules) {
    Check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Rows, HashFamily,
    testing::Values(
        Case{"Python", "def f():\n    \"\"\"Doc\n\n    more.\n    \"\"\"\n    return 1\n", 6, 2, 3,
             1},
        Case{"Python", "x = \"\"\"a\nb\"\"\"\n", 2, 2, 0, 0},
        Case{"Python", "r'''raw\ndoc'''  # c\nimport os\n", 3, 1, 2, 0},
        Case{"Python", "f(\n    \"\"\"a\"\"\"\n)\n", 3, 3, 0, 0},
        Case{"Python", "s = '#'  # c\n", 1, 1, 1, 0},
        Case{"Python", "\"\"\"a\"\"\".strip()\n", 1, 1, 0, 0},
        Case{"Python", "'doc'\n", 1, 0, 1, 0},
        Case{"Python", "x = 1 + \\\n    'not doc'\n", 2, 2, 0, 0},
        // A joined line ends with its LF: the string two lines on starts its statement.
        Case{"Python", "x = [a, \\\n     b]\n\n\"\"\"doc\"\"\"\n", 4, 2, 1, 1},
        Case{"Python", "x = 1\nf'doc'  # c\n", 2, 1, 1, 0},
        Case{"Python", "x = (1,\n     'in brackets')  # c\n", 2, 2, 1, 0},
        // A closer at depth 0 counts for nothing, before or after an opener.
        Case{"Python", "x = (1))\n'doc'\n", 2, 1, 1, 0},
        Case{"Python", "x = )(\n'not doc'\n", 2, 2, 0, 0},
        Case{"Python", "\"\"\"open\nto the end\n", 2, 0, 2, 0},
        Case{"Bourne Shell", "echo $# ${#x} a#b # c\n", 1, 1, 1, 0},
        Case{"Bourne Shell", "cat <<EOF\n# not\n\nEOF\necho 1 # c\n", 5, 4, 1, 1},
        Case{"Bourne Shell", "cat <<-'END'\n\t# x\n\tEND\n# done\n", 4, 3, 1, 0},
        Case{"Bourne Shell", "echo \"a # b\" 'c # d' \\# e\n", 1, 1, 0, 0},
        Case{"Bash", "x='a\n# b'\n", 2, 2, 0, 0},
        Case{"Bash", "echo $((1 << 2)) # c\n", 1, 1, 1, 0},
        // $'...' takes backslash escapes; '...' takes none.
        Case{"Bash", "msg=$'\\'x\\' # still'\n", 1, 1, 0, 0},
        Case{"Bash", "msg='a\\' # c\n", 1, 1, 1, 0}, Case{"R", "f(`a # b`)\n", 1, 1, 0, 0},
        Case{"Elixir", "x = ~w[a # b]\ny = ~r/a # b/i\nz = ~S(a \\) # c\n", 3, 3, 1, 0},
        Case{"Elixir", "s = ~s{a\n# b\n}\nt = ~c<x # y>\n", 4, 4, 0, 0},
        Case{"PowerShell",
             "$a = @'\nx '@ y\n# text\n'@\n$b = @\"\n  \"@ # no\n\"@ | Out-Null # c\n", 7, 7, 1, 0},
        Case{"Zsh", "x=$'it\\'s # text'\necho '\\' # c\n", 2, 2, 1, 0},
        Case{"R", "x <- r\"(a\"b # c)\"\ny <- R\"-[a]\" # ]-\"\n", 2, 2, 0, 0},
        Case{"R", "x <- r\"{\n# c\n}\" # d\n", 3, 3, 1, 0},
        Case{"Tcl", "# a \\\nb\nset x 1\n", 3, 1, 2, 0},
        Case{"Turtle", "@prefix ex: <http://e.org/ns#> .\nex:a ex:b \"c\" . # d\n", 2, 2, 1, 0},
        Case{"SPARQL", "PREFIX ex: <http://e.org/ns#>\nSELECT ?x { FILTER(?x < 3) } # c\n", 2, 2, 1,
             0},
        Case{"Janet", "(def u ``\n# text\n``)\n(def v `a # b`) # c\n", 4, 4, 1, 0},
        Case{"Puppet", "$x = @(END)\n  # text\n  | END\n$y = @(\"E\":json/t)\n/* c */\n  |- E\n", 6,
             6, 0, 0},
        Case{"Nix", "x = ''\n  ''${a} /* b */\n'';\n", 3, 3, 0, 0},
        Case{"Nix", "x = ''\n  ''\\n ''' /* b */\n'';\n", 3, 3, 0, 0},
        Case{"Tcl", "lappend items # hash\nset p {a # b}\nif {1} { # c\nset x 1 ;# d\n  # e\n", 5,
             4, 3, 0},
        Case{"C Shell", "cat << EOF\n# text\nEOF\n", 3, 3, 0, 0},
        Case{"Just", "x := `echo # hi`\ny := ```\n  # text\n```\n", 4, 4, 0, 0},
        Case{"SPARQL", "SELECT (\"\"\"a\n# b\"\"\" AS ?x) {} # c\n", 2, 2, 1, 0},
        Case{"CoffeeScript", "#### a\nx = 1\n### b\n###\n", 4, 1, 3, 0},
        Case{"Raku", "=begin pod\nSome # text\n=end pod\nsay 1;\n", 4, 1, 3, 0},
        Case{"Java Properties", "a = b \\\n  # c\n# d \\\ne = f\\\\\n! g\n", 5, 3, 2, 0},
        Case{"Kconfig",
             "config A\n\tbool \"a\"\n\thelp\n\t  Uses # as a marker.\n\n\t  More.\n\t# c\nconfig "
             "B # d\n",
             8, 6, 2, 1},
        Case{"Raku", "my $d = q:to/END/;\n  # text\n  END\nsay $d; # c\n", 4, 4, 1, 0},
        Case{"Raku", "#`[ note ] say 1;\nsay 2 #`( a (b)\nc ) ;\n#`{{ x }\n}} say 3;\n", 5, 4, 5,
             0},
        Case{"NSIS", "# a \\\n  b\nName \"x\" ; c\n", 3, 1, 3, 0},
        Case{"Gherkin",
             "Feature: F\n  Scenario: S\n    Given text:\n      \"\"\"\n      # text\n      "
             "\"\"\"\n# c\n",
             7, 6, 1, 0},
        Case{"Perl", "my $n = $#a; # c\n=pod\n\ntext\n=cut\nprint \"#\";\n", 6, 2, 4, 1},
        Case{"Perl", "print <<\"E\";\n# x\nE\n", 3, 3, 0, 0},
        // A here-document ends at a line that is its word alone (CR LF too), or with the text.
        Case{"Perl", "print <<END;\nEND not yet\nxEND\n\nEND\nprint 1;\n", 6, 5, 0, 1},
        Case{"Bourne Shell", "cat <<EOF\r\na\r\nEOF\r\necho 1 # c\r\n", 4, 4, 1, 0},
        Case{"Perl", "print <<E;\na\n\nb", 4, 3, 0, 1},
        // Pod ends at a line that starts with "=cut" as a word.
        Case{"Perl", "=pod\n\n=cutting\ntext\n=cut\nprint 1;\n", 6, 1, 4, 1},
        // Pod after plain lines; a quote-like operator whose word stands a space before it.
        Case{"Perl", "my $x = 1;\nmy $y = 2;\n=head1 N\n\ntext\n=cut\nprint 1;\n", 7, 3, 3, 1},
        Case{"Perl", "my $s = q (a # b); # c\nprint qq {#};\n", 2, 2, 1, 0},
        Case{"Ruby", "=begin\ndoc\n=end\nx = 1 # c\n", 4, 1, 4, 0},
        Case{"Ruby", "s = <<~EOS\n  # no\n  EOS\n", 3, 3, 0, 0},
        Case{"CMake", "#[[ block\n]] set(x 1) # c\n", 2, 1, 2, 0},
        Case{"CMake", "set(s [=[ # ]] ]=]) # c\n", 1, 1, 1, 0},
        Case{"CMake", "message(\"# \\\" x\") # c\n", 1, 1, 1, 0},
        Case{"Makefile", "# a \\\n b\nall:\n\techo \\# x\n", 4, 2, 2, 0},
        // A recipe line goes to the shell: quotes hide "#", a word that starts with it is a
        // comment, and a "#" inside a word is text.
        Case{"Makefile", "all:\n\techo \"# built\" 'a # b'\n\tcc a#b # c\n\t# d\n", 4, 3, 2, 0},
        Case{"YAML", "a: \"# no\" # c\nb: it's # c\nurl: http://x#y\n", 3, 3, 2, 0},
        // A block scalar holds its indented lines, blank ones too; a line less indented than
        // its content ends it.
        Case{"YAML", "s: | # c\n  # text\n\n    # more\n # c\nt: >-\n  # x\n# c\n", 8, 5, 3, 1},
        Case{"YAML", "- |2\n   # text\n  # also\nk: a|b # c\nm: |\n# c\n", 6, 5, 2, 0},
        Case{"Dockerfile", "# c\nRUN echo # not a comment\n", 2, 1, 1, 0},
        Case{"Dockerfile", "COPY <<EOF /etc/motd\n# text\nEOF\n", 3, 3, 0, 0}));

class DashFamily : public testing::TestWithParam<Case> {};
TEST_P(DashFamily, CountsByTheLanguagesRules) {
    Check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Rows, DashFamily,
    testing::Values(Case{"Lua", "--[==[\n]]\n]==] x = 1\n-- c\ns = [[--]]\n", 5, 2, 4, 0},
                    Case{"Lua", "s = 'a -- b' -- c\n", 1, 1, 1, 0},
                    Case{"Dhall", "let t = ''\n  a ''' b\n  ''\nin t -- end\n", 4, 4, 1, 0},
                    Case{"SQL", "SELECT 'it''s -- no' -- c\n/* a */\n", 2, 1, 2, 0},
                    // A string literal may hold line ends.
                    Case{"SQL", "SELECT 'one\ntwo -- still';\n", 2, 2, 0, 0},
                    Case{"CSS", "a { content: \"/*\"; } /* c */\n", 1, 1, 1, 0},
                    Case{"MoonScript", "s = [[\n-- text\n]]\n", 3, 3, 0, 0},
                    Case{"MoonScript", "s = [==[ ]] -- ]==] -- c\n", 1, 1, 1, 0}));

// Languages with string, character and comment forms of their own.
class OwnForms : public testing::TestWithParam<Case> {};
TEST_P(OwnForms, CountsByTheLanguagesRules) {
    Check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Rows, OwnForms,
    testing::Values(
        Case{"Assembly", "db `a; b`, 0\n", 1, 1, 0, 0},
        Case{"Assembly", "db `\\`; c`\n", 1, 1, 0, 0},
        Case{"Erlang", "'a % b'() -> ok.\n", 1, 1, 0, 0},
        Case{"Erlang", "f() -> \"\"\"\n  % text\n  \"\"\".\n", 3, 3, 0, 0},
        Case{"Erlang", "A = $', B = $\". % c\n", 1, 1, 1, 0},
        Case{"Smalltalk", "^ $\"\nx := 1. \"c\"\n", 2, 2, 1, 0},
        Case{"Smalltalk", "^ $' , 'it''s \"no\"'\n", 1, 1, 0, 0},
        Case{"ABAP", "x = |a \"b|.\n", 1, 1, 0, 0},
        Case{"ABAP", "x = |a \\| \"b|. \" c\n", 1, 1, 1, 0},
        Case{"Visual Basic .NET", "x = 1 REM note\nx = 1 : rem note\n", 2, 2, 2, 0},
        Case{"Visual Basic .NET", "Dim remark = \"REM\" ' c\n", 1, 1, 1, 0},
        Case{"VBScript", "x = 1 : Rem note\nRem all\n", 2, 1, 2, 0},
        Case{"Visual Basic", "x = 1 : Rem note\n", 1, 1, 1, 0},
        Case{"PHP", "<?php\n#[Attr]\nfunction f() {} # c\n", 3, 3, 1, 0},
        Case{"F#", "let f = (*) 2\nlet x = 1 (* c *)\n", 2, 2, 1, 0},
        Case{"F#", "(* a (* b *) (*) c *)\nlet x = 1\n", 2, 1, 1, 0},
        Case{"PostScript", "(a\n% text) show\n", 2, 2, 0, 0},
        Case{"PostScript", "(a (b) % c) show % d\n", 1, 1, 1, 0},
        Case{"PostScript", "(a \\) % c) x\n", 1, 1, 0, 0},
        Case{"M4", "define(`A', `# text')\n", 1, 1, 0, 0},
        Case{"M4", "`a `b' # c' # d\n", 1, 1, 1, 0}, Case{"M4", "`open\n# x\n", 2, 2, 0, 0},
        Case{"Scheme", "#;(define x 1)\n", 1, 0, 1, 0},
        Case{"Scheme", "(a #;(b \"c)\" ; d\n) e)\n", 2, 2, 2, 0},
        Case{"Scheme", "#; x y\n", 1, 1, 1, 0},
        Case{"Racket", "(define s #<<END\n; text\nEND\n)\n", 4, 4, 0, 0},
        Case{"Racket", "#;[a #\\] b]\nc\n", 2, 1, 1, 0},
        Case{"Hy", "(setv s #[[ ; text ]])\n", 1, 1, 0, 0},
        Case{"Hy", "(setv s #[x[ ]] ; ]x]) ; c\n", 1, 1, 1, 0},
        Case{"PL/SQL", "s := q'[it's -- text]';\n", 1, 1, 0, 0},
        Case{"PL/SQL", "s := Q'{a}' || nq'!b'!'; -- c\n", 1, 1, 1, 0},
        Case{"PL/SQL", "seq := 'q'; -- c\n", 1, 1, 1, 0},
        Case{"OCaml", "(* \"*)\" *)\nlet x = 1\n", 2, 1, 1, 0},
        Case{"OCaml", "let s = {|(* x *)|}\n", 1, 1, 0, 0},
        Case{"OCaml", "let s = {id|(* |} *)|id}\n", 1, 1, 0, 0},
        Case{"OCaml", "(* '\"' *) let c = 1\n", 1, 1, 1, 0},
        Case{"F#", "(* \"*)\" *)\nlet x = 1\n", 2, 1, 1, 0},
        Case{"Eiffel", "s := \"[\n-- text\n]\"\n", 3, 3, 0, 0},
        Case{"Eiffel", "s := \"[a]\" -- c\n", 1, 1, 1, 0},
        Case{"SCSS", "a { background: url(http://x.org/a.png); }\n", 1, 1, 0, 0},
        Case{"SCSS", "a { b: url(\"//x\"); } // c\n", 1, 1, 1, 0},
        Case{"Less", "@a: url(//x.org/a.png); // c\n", 1, 1, 1, 0},
        Case{"Jinja", "{{ \"{# x #}\" }}\n", 1, 1, 0, 0},
        Case{"Jinja", "{% raw %}{# x #}{% endraw %}\n{# c #}\n", 2, 1, 1, 0},
        Case{"Jinja", "{%- raw -%}\n{# x #}\n{%- endraw -%}\n", 3, 3, 0, 0},
        Case{"Twig", "{% verbatim %}\n{# x #}\n{% endverbatim %}\n", 3, 3, 0, 0},
        Case{"Twig", "{{ 'a #}' }} {# c #}\n", 1, 1, 1, 0},
        Case{"Fortran", "print *, 'a &\n  &b ! text'\n", 2, 2, 0, 0},
        Case{"Fortran", "print *, 'a' ! c &\nx = 1\n", 2, 2, 1, 0},
        Case{"Fortran", "s = 'it''s &\n&more' ! c\n", 2, 2, 1, 0},
        Case{"Isabelle", "lemma x: \"P\" \\<comment> \\<open>note\\<close>\n", 1, 1, 1, 0},
        Case{"Isabelle", "text \\<open>no comment\\<close>\n", 1, 1, 0, 0},
        Case{"TeX", "Use \\verb|%d| here. % c\n\\verb*!%!\n", 2, 2, 1, 0},
        Case{"TeX", "\\begin{verbatim}\n50% text\n\\end{verbatim}\n% c\n", 4, 3, 1, 0},
        Case{"TeX", "\\% not a comment\n\\\\% c\n", 2, 2, 1, 0},
        Case{"Batch", "if x mkdir y & rem make it\necho rem is echoed\n", 2, 2, 1, 0},
        Case{"Batch", "(rem in brackets\n  REM indented\n", 2, 1, 2, 0},
        Case{"Hy", "#_(print \"x\")\n(print 1)\n", 2, 1, 1, 0},
        Case{"Clojure", "(a #_ (b \"c)\") d)\n#_x\n", 2, 1, 2, 0},
        Case{"Sass", "a\n  b: url(http://x.org/a.png)\n", 2, 2, 0, 0},
        Case{"Handlebars", "{{t \"{{!-- x --}}\"}}\n{{! c }}\n", 2, 1, 1, 0},
        Case{"Mustache", "{{=<% %>=}}\n<%! c %>\n<%={{ }}=%>\n{{! c }}\n", 4, 2, 2, 0},
        Case{"Mustache", "{{! a }}\n{{=<% %>=}}<%!\nb\n%> x\n", 4, 2, 4, 0},
        Case{"ERB", "<% x = 1 # note %>\n<p>#</p>\n", 2, 2, 1, 0},
        Case{"ERB", "<% s = \"# no\" %><%# c %>\n<%% # literal %>\n", 2, 2, 1, 0},
        Case{"ERB", "<%= \"%>\" # c\n", 1, 1, 0, 0},
        Case{"EJS", "<% x = 1 // note %>\n<% /* a\nb */ %>\n<p>// text</p>\n", 4, 4, 3, 0},
        Case{"Razor", "@{\n    // note\n}\n", 3, 2, 1, 0},
        Case{"Razor", "@{ var s = \"@* x *@\"; }\n", 1, 1, 0, 0},
        Case{"Razor", "@{ if (a) { b(); } /* c */ }\n<p>// text</p>\n", 2, 2, 1, 0},
        Case{"Haml", "%footer= render \"f\" # c\n%p a # b\n= \"#{x} # no\"\n", 3, 3, 1, 0}));

// Comments told by where a line starts: blocks indented below a comment line, columns.
class LineStartFamily : public testing::TestWithParam<Case> {};
TEST_P(LineStartFamily, CountsByTheLanguagesRules) {
    Check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Rows, LineStartFamily,
    testing::Values(Case{"Pug", "a(href=\"//x.org\") Docs\nh1 Hello // text\n", 2, 2, 0, 0},
                    Case{"Pug", "//- c\n  block line\np ok\n", 3, 1, 2, 0},
                    Case{"Pug", "div\n  // c\n    under\n  p x\n", 4, 2, 2, 0},
                    Case{"Sass", "// c\n  nested line\na\n  b: 1 // d\n", 4, 2, 3, 0},
                    Case{"Sass", "/* loud\n$a: 1\n", 2, 1, 1, 0},
                    Case{"Sass", "p .sans\n  font: Helvetica, /* c */ sans-serif\n", 2, 2, 1, 0},
                    Case{"Sass", "/* loud\n  more\n\n$a: 1\n", 4, 1, 2, 1},
                    Case{"Haml", "-#\n  nested line\n%p x\n", 3, 1, 2, 0},
                    Case{"Haml", "%p a / b\n/ html\n  %p in\n", 3, 1, 2, 0},
                    Case{"Slim", "/ c\n  nested\np x\n", 3, 1, 2, 0},
                    Case{"reStructuredText", ".. a comment\n\ntext\n", 3, 1, 1, 1},
                    Case{"reStructuredText",
                         ".. note:: x\n.. _t: http://x\n.. [1] f\n.. |s| image:: a.png\n", 4, 4, 0,
                         0},
                    Case{"reStructuredText", "..\n   body\n\n   more\nafter\n", 5, 1, 3, 1},
                    Case{"reStructuredText", "..\n\n   quote\n", 3, 1, 1, 1},
                    Case{"reStructuredText", "... text\n", 1, 1, 0, 0},
                    Case{"COBOL", "      * COMMENT LINE\n       DISPLAY \"X\".\n", 2, 1, 1, 0},
                    Case{"COBOL", "000100* seq\n      / PAGE COMMENT\n       DISPLAY \"*\". *> c\n",
                         3, 1, 3, 0},
                    Case{"COBOL", "  *\n      *\n", 2, 1, 1, 0},
                    Case{"AsciiDoc", "----\n////\n----\ntext\n", 4, 4, 0, 0},
                    Case{"AsciiDoc", "////\nc\n////\n....\n// x\n....\n", 6, 3, 3, 0}));

// A "#!" line that starts a file is an interpreter line, comment in every language; Rust's
// "#![attribute]" is not one, and a "#!" further down is the language's own text.
class InterpreterLine : public testing::TestWithParam<Case> {};
TEST_P(InterpreterLine, IsCommentWhereItStartsTheFile) {
    Check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Rows, InterpreterLine,
    testing::Values(Case{"JavaScript", "#!/usr/bin/env node\nrun();\n", 2, 1, 1, 0},
                    Case{"TypeScript", "#!/usr/bin/env deno\r\nrun();\r\n", 2, 1, 1, 0},
                    Case{"Kotlin", "#!/usr/bin/env kotlin\nprintln(1)\n", 2, 1, 1, 0},
                    Case{"Lua", "#!/usr/bin/lua\nprint(1)\n", 2, 1, 1, 0},
                    Case{"Haskell", "#!/usr/bin/env runghc\nmain = f\n", 2, 1, 1, 0},
                    Case{"Groovy", "#!/usr/bin/env groovy", 1, 0, 1, 0},
                    Case{"Python", "#!/usr/bin/python3\nx = 1\n", 2, 1, 1, 0},
                    Case{"Rust", "#!/usr/bin/env rust-script\nfn main() {}\n", 2, 1, 1, 0},
                    Case{"Rust", "#![allow(dead_code)]\nfn main() {}\n", 2, 2, 0, 0},
                    Case{"JavaScript", "run();\n#!/usr/bin/env node\n", 2, 2, 0, 0},
                    Case{"JavaScript", " #!/usr/bin/env node\n", 1, 1, 0, 0}));

// Strings whose holes hold code: a string inside a hole is read by the language's rules,
// and so is a hole inside that string; the outer string ends at its quote outside them all.
class HoleFamily : public testing::TestWithParam<Case> {};
TEST_P(HoleFamily, CountsByTheLanguagesRules) {
    Check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Rows, HoleFamily,
    testing::Values(Case{"JavaScript", "const t = `${`a // x`}`;\n", 1, 1, 0, 0},
                    Case{"JavaScript", "const t = `${`\n/* a /* b */`}`;\n/* c */\n", 3, 2, 1, 0},
                    Case{"JavaScript", "const t = `a ${ {b: 1}.b } c // d`; // e\n", 1, 1, 1, 0},
                    Case{"TypeScript", "let t = `${x ? `/*` : '`'}`; /* c */\n", 1, 1, 1, 0},
                    Case{"Swift", "let s = \"v: \\(f(\"a // b\"))\"\n", 1, 1, 0, 0},
                    Case{"Swift", "let s = \"\"\"\n\\(\")\") /*\n\"\"\" // c\n", 3, 3, 1, 0},
                    Case{"Kotlin", "val s = \"a ${\"b // c\"} d\"\n", 1, 1, 0, 0},
                    Case{"Kotlin", "val t = \"\"\"${\"}\"}\n// x\"\"\"\n// y\n", 3, 2, 1, 0},
                    Case{"Scala", "val s = s\"a ${\"b // c\"} d\"\n", 1, 1, 0, 0},
                    Case{"Scala", "val s = \"a ${\"b // c\"} d\"\n", 1, 1, 1,
                         0},                                               // no interpolator
                    Case{"Scala", "val s = s\"$${\" // c\n", 1, 1, 1, 0},  // $$ is a dollar
                    Case{"Ruby", "s = \"a #{\"b # c\"} d\"\n", 1, 1, 0, 0},
                    Case{"Ruby", "s = 'a #{' # c\n", 1, 1, 1, 0},
                    Case{"Groovy", "def s = \"${m[\"k\"]} // no\"\n", 1, 1, 0, 0}));

// Each part is reported under its own language.
struct EmbeddedCase {
    const char* language;
    std::string text;
    std::vector<std::pair<std::string, FileTally>> parts;  // lines, code, comment, blank
};

FileTally T(std::int64_t lines, std::int64_t code, std::int64_t comment, std::int64_t blank) {
    FileTally t;
    t.lines = lines;
    t.code = code;
    t.comment = comment;
    t.blank = blank;
    return t;
}

class Embedded : public testing::TestWithParam<EmbeddedCase> {};
TEST_P(Embedded, CountsEachPartByItsOwnRules) {
    const EmbeddedCase& c = GetParam();
    const LanguageTable& table = LanguageTable::Get();
    LanguageClassifier classifier;
    std::vector<LanguageClassifier::Part> parts;
    classifier.Count(c.text.data(), c.text.size(), table.Find(c.language), parts);
    ASSERT_EQ(parts.size(), c.parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(table.row(parts[i].language).name, c.parts[i].first);
        EXPECT_EQ(parts[i].tally, c.parts[i].second) << c.parts[i].first;
    }
}
INSTANTIATE_TEST_SUITE_P(
    Rows, Embedded,
    testing::Values(
        EmbeddedCase{
            "HTML",
            "<html>\n<!-- c -->\n<script>\n// js comment\nvar s = \"</\";\n</script>\n"
            "<style>\n/* css */\np { }\n</style>\n</html>\n",
            {{"HTML", T(7, 6, 1, 0)}, {"JavaScript", T(2, 1, 1, 0)}, {"CSS", T(2, 1, 1, 0)}}},
        EmbeddedCase{"HTML",
                     "<script type=\"text/template\">\n// kept as text\n</script>\n"
                     "<SCRIPT>var a = '</b>'; // c\n</SCRIPT>\n",
                     {{"HTML", T(5, 5, 1, 0)}}},
        EmbeddedCase{
            "Markdown",
            "# Title\n\n```python\n# comment\nx = 1\n```\n<!-- note -->\n~~~\nplain\n~~~\n",
            {{"Markdown", T(8, 6, 1, 1)}, {"Python", T(2, 1, 1, 0)}}},
        // A quoted attribute value holds "<!--" as text, over lines too; a quote in text or
        // in an unquoted value opens nothing.
        EmbeddedCase{"HTML",
                     "<meta content=\"a <!-- b --> c\">\n<p title = 'x\n<!-- y'>it's <!-- c -->\n"
                     "<a t=b'c>\"<!-- d -->\n",
                     {{"HTML", T(4, 4, 2, 0)}}},
        EmbeddedCase{"HTML",
                     "<script src=\"a>/*\">\nlet x = 1; // c\n</script>\n",
                     {{"HTML", T(2, 2, 0, 0)}, {"JavaScript", T(1, 1, 1, 0)}}},
        // A CDATA section is text to its "]]>", over lines too.
        EmbeddedCase{"XML",
                     "<a><![CDATA[ <!-- x --> ]]></a> <!-- c -->\n<![CDATA[\n\n<!--]]>\n",
                     {{"XML", T(4, 3, 1, 1)}}},
        // A shorter fence does not close; in JavaScript it opens a template string.
        EmbeddedCase{"Markdown",
                     "````js\n```\n/* open\n",
                     {{"Markdown", T(1, 1, 0, 0)}, {"JavaScript", T(2, 2, 0, 0)}}}));

// Text that is not valid in its language is counted to its end, the same way every time.
class BadInput : public testing::TestWithParam<Case> {};
TEST_P(BadInput, IsCountedToTheEnd) {
    Check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Rows, BadInput,
    testing::Values(Case{"C", "/* a\nb\n", 2, 0, 2, 0},
                    Case{"C", std::string("int\0x; // c\n", 12), 1, 1, 1, 0},
                    Case{"C", "\xff\xfe // c\n", 1, 1, 1, 0},
                    Case{"Janet", std::string(40, '`') + "x\n# c\n", 2, 1, 1, 0},
                    Case{"Elixir", "x = ~s(a\n# b\n", 2, 2, 0, 0},
                    Case{"PowerShell", "$a = @'\n# b\n", 2, 2, 0, 0},
                    Case{"Raku", "#`( a\nb\n", 2, 0, 2, 0},
                    Case{"PowerShell",
                         [] {
                             std::string s;
                             for (int i = 0; i < 1000; ++i) {
                                 s += "@'";
                             }
                             return s + "\n# c\n";
                         }(),
                         2, 1, 1, 0},
                    Case{"C++", "R\"x(abc\n// d\n", 2, 2, 0, 0},
                    Case{"C++", "R\"waytoolongdelimiter(x)\" // c\n", 1, 1, 1, 0},
                    Case{"Rust", "let s = r#\"never closed\n// x\n", 2, 2, 0, 0},
                    Case{"Python", "'''\n", 1, 0, 1, 0},
                    Case{"Bourne Shell", "cat <<EOF\nno end\n", 2, 2, 0, 0},
                    Case{"Lua", "--[[ open\n", 1, 0, 1, 0}, Case{"Rust", "'", 1, 1, 0, 0},
                    // A hole left open runs to the end, its line ends and all.
                    Case{"Kotlin", "val s = \"${\n// x\n", 2, 2, 0, 0},
                    // A lead byte of four that LFs follow is no character literal.
                    Case{"Rust", "'\xf5\n\nx'\n", 3, 2, 0, 1}, Case{"C", "\"\\", 1, 1, 0, 0},
                    // A NUL may be the delimiter of a quoted string: it closes with NUL, quote.
                    Case{"PL/SQL", std::string("v := q'\0 -- a\n-- b\n", 19), 2, 2, 0, 0},
                    Case{"PL/SQL", std::string("v := q'\0a\0' -- c\n", 17), 1, 1, 1, 0}));

TEST(LanguageClassifierLimits, DeepNestingIsCountedExactly) {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += "/*\n";
    }
    for (int i = 0; i < 99999; ++i) {
        text += "*/\n";
    }
    text += "*/ x\n";
    const FileTally t = CountAs("Rust", text);
    EXPECT_EQ(t.lines, 200000);
    EXPECT_EQ(t.comment, 200000);
    EXPECT_EQ(t.code, 1);
}

TEST(LanguageClassifierLimits, RepeatedRawDelimiterEndsOnce) {
    const std::string delimiter = "0123456789abcdef";
    std::string text = "auto s = R\"" + delimiter + "(";
    for (int i = 0; i < 20000; ++i) {
        text += ")" + delimiter;
    }
    text += ")" + delimiter + "\"; // c\n";
    const FileTally t = CountAs("C++", text);
    EXPECT_EQ(t.lines, 1);
    EXPECT_EQ(t.code, 1);
    EXPECT_EQ(t.comment, 1);
}

TEST(LanguageClassifierLimits, ManyShortStringsOnOneLongLine) {
    // Each closer is looked for up to itself or the line's end, whichever comes first; the
    // closers stand at every offset around the windows the search reads.
    std::string swift;
    std::string eiffel;
    for (int i = 0; i < 600; ++i) {
        swift += "f(#\"" + std::string(static_cast<std::size_t>(i), 'x') + " // \"#) ";
        eiffel += "s := \"" + std::string(static_cast<std::size_t>(i), 'x') + " -- \" ";
    }
    const FileTally a = CountAs("Swift", swift + "\nlet s = #\"open // x\nlet t = 1 // c\n");
    EXPECT_EQ(a.lines, 3);
    EXPECT_EQ(a.code, 3);
    EXPECT_EQ(a.comment, 1);
    const FileTally b = CountAs("Eiffel", eiffel + "\n-- c\n");
    EXPECT_EQ(b.lines, 2);
    EXPECT_EQ(b.code, 1);
    EXPECT_EQ(b.comment, 1);
}

TEST(LanguageClassifierLimits, SameCountsEveryTime) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += "x = \"/* '\\\n";
        text += static_cast<char>(i % 251);
    }
    const FileTally first = CountAs("C", text);
    EXPECT_EQ(CountAs("C", text), first);
    EXPECT_EQ(first.lines, first.code + first.comment + first.blank - first.both());
}

}  // namespace

namespace {

// Lines of plain code are counted a word of masks at a time; lines of every length, blank
// ones and ones of white space, a comment now and then, across words and mask windows.
TEST(LanguageClassifierLimits, PlainLinesAcrossWordsAndWindows) {
    std::string text;
    std::int64_t lines = 0, code = 0, comment = 0, blank = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        if (i % 97 == 0) {
            line = "// note";
            ++comment;
        } else if (i % 7 == 0) {
            line = "";
            ++blank;
        } else if (i % 7 == 1) {
            line = std::string(static_cast<std::size_t>(i % 90), ' ') + "\t";
            ++blank;
        } else if (i % 1000 == 500) {
            line = std::string(5000, 'y');  // longer than a window of masks
            ++code;
        } else {
            line = std::string(static_cast<std::size_t>(i % 13), ' ') +
                   std::string(static_cast<std::size_t>(1 + i % 150), 'x');
            ++code;
        }
        text += line + (i % 11 == 0 ? "\r\n" : "\n");
        ++lines;
    }
    text += "tail";  // a last line without an LF
    ++lines;
    ++code;
    const FileTally t = CountAs("C", text);
    EXPECT_EQ(t.lines, lines);
    EXPECT_EQ(t.code, code);
    EXPECT_EQ(t.comment, comment);
    EXPECT_EQ(t.blank, blank);
}

// The lines of a block comment that does not nest, and of a string that runs on, are
// counted from masks a word at a time: blank where they hold only white space, else lines
// of the comment or the string (comment in a doc string, code in another), with bytes that
// stop the scan, or look like the closer, on some of them.
struct RunOn {
    const char* language;
    const char* open;
    const char* close;
    const char* marked;     // a line of text with such bytes
    char fill;              // a line longer than a window of masks
    bool comment;           // the lines of text count as comment, else as code
    std::int64_t edgeCode;  // code lines besides: the opening and the closing line
};

class RunOnLines : public testing::TestWithParam<RunOn> {};
TEST_P(RunOnLines, AcrossWordsAndWindows) {
    const RunOn& c = GetParam();
    std::string text = c.open;
    std::int64_t lines = 2, texts = 2, blank = 0;  // the opening and the closing line
    for (int i = 0; i < 20000; ++i) {
        if (i % 7 == 0) {
            text += i % 11 == 0 ? "\r\n" : "\n";
            ++blank;
        } else if (i % 7 == 1) {
            text.append(static_cast<std::size_t>(i % 90), ' ').append("\t\n");
            ++blank;
        } else if (i % 1000 == 500) {
            text.append(5000, c.fill).append("\n");
            ++texts;
        } else if (i % 89 == 0) {
            text.append(c.marked).append("\n");
            ++texts;
        } else {
            text.append(static_cast<std::size_t>(i % 13), ' ')
                .append(static_cast<std::size_t>(1 + i % 150), 'x')
                .append(i % 11 == 0 ? "\r\n" : "\n");
            ++texts;
        }
        ++lines;
    }
    text += c.close;
    const FileTally t = CountAs(c.language, text);
    EXPECT_EQ(t.lines, lines);
    EXPECT_EQ(t.code, c.comment ? c.edgeCode : texts);
    EXPECT_EQ(t.comment, c.comment ? texts : 0);
    EXPECT_EQ(t.blank, blank);
}
INSTANTIATE_TEST_SUITE_P(
    Rows, RunOnLines,
    testing::Values(RunOn{"C", "int x; /* a\n", "*/ int y;\n", " * a/b * / and/or", '*', true, 2},
                    RunOn{"Python", "\"\"\"\n", "\"\"\"\n", "  it's # not a comment", 'y', true, 0},
                    RunOn{"Python", "x = \"\"\"\n", "\"\"\"\n", "  it's # not a comment", 'y',
                          false, 0}));

}  // namespace

namespace {

// Whether a string stands alone as a doc string hangs on the bracket depth, which the scan
// keeps from masks without stopping at each bracket: brackets on lines of every length, so
// that they fall in every place of a word and of a mask window, a closer at depth 0 that must
// not count, strings inside brackets (code) and after them (doc strings).
TEST(LanguageClassifierLimits, BracketDepthAcrossWordsAndWindows) {
    std::string text;
    std::int64_t code = 0, comment = 0;
    // Appended piece by piece: GCC 12 warns wrongly on the same built with operator+.
    const auto add = [&text](const char* head, std::size_t n, char fill, const char* tail) {
        text.append(head).append(n, fill).append(tail);
    };
    for (int i = 0; i < 3000; ++i) {
        const std::size_t k = static_cast<std::size_t>(i * 37 % 211);
        add("call(", k, 'a', "\n");          // depth 1
        add("", 0, ' ', "    'inside'\n");   // in brackets: code
        add("", k % 7, ' ', "x)\n");         // depth 0
        add("", 0, ' ', "'doc'\n");          // a doc string
        add(")", k / 2, 'b', "([{}]\n");     // the first ) finds depth 0: 1
        add("", 0, ' ', "'in'\n");           // in brackets: code
        add("]", k % 13, ' ', ")\n");        // the ) finds depth 0
        add("", 0, ' ', "\"\"\"d\"\"\"\n");  // a doc string
        code += 6;
        comment += 2;
    }
    const FileTally t = CountAs("Python", text);
    EXPECT_EQ(t.lines, code + comment);
    EXPECT_EQ(t.code, code);
    EXPECT_EQ(t.comment, comment);
}

}  // namespace
