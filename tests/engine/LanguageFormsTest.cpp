// SPDX-License-Identifier: MIT
// The literal forms read by functions of their own: regular expressions, Perl's and Raku's
// quote-like operators, PHP's here-documents, Ruby's and Crystal's percent literals, C#'s
// interpolated strings, Groovy's slashy strings. One table a form, each row counted by hand
// from the language's rules: a comment token inside the literal, a literal inside a comment,
// and the places where the same characters are no literal at all.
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

class Form : public testing::TestWithParam<Case> {};
TEST_P(Form, CountsByTheLanguagesRules) {
    Check(GetParam());
}

// A slash starts a regex only where an expression may start.
INSTANTIATE_TEST_SUITE_P(
    Regex, Form,
    testing::Values(
        Case{"JavaScript", "var r = /\\/*x/; // c\nlet y = 1;\n", 2, 2, 1, 0},
        Case{"JavaScript", "s = s.replace(/[/*]/g, '');\nlet y = 1; /* c */\n", 2, 2, 1, 0},
        Case{"JavaScript", "return /'/.test(s); // c\n", 1, 1, 1, 0},
        Case{"JavaScript", "x = y\n/\"/.test(z) // c\n", 2, 2, 1, 0},  // at a line's start
        Case{"JavaScript", "if (a && /#|\\/\\*/.test(b)) f(); // c\n", 1, 1, 1, 0},
        // Division: after a name, a number, a closing bracket, x++.
        Case{"JavaScript", "x = a / b /* c */\ny = 2;\n", 2, 2, 1, 0},
        Case{"JavaScript", "f(x) / 2 /* c */\nnext();\n", 2, 2, 1, 0},
        Case{"JavaScript", "a / b / c; // d\n", 1, 1, 1, 0},
        Case{"JavaScript", "n = i++ / 2 /* c */\nz;\n", 2, 2, 1, 0},
        Case{"JavaScript", "const e = <div>a</div>; // c\n", 1, 1, 1, 0},  // JSX
        // A regex inside a comment is comment; one left open on its line is a slash.
        Case{"JavaScript", "// /'/\nx = 1;\n", 2, 1, 1, 0},
        Case{"JavaScript", "/* /'/ */ x = 1;\n", 1, 1, 1, 0},
        Case{"JavaScript", "x = (/abc\n// c\n", 2, 1, 1, 0},
        Case{"JavaScript", "x = (/[ (/[ /* c */\ny;\n", 2, 2, 1, 0},
        Case{"TypeScript", "let t = /\\/*/g.test(s);\nlet y = 1;\n", 2, 2, 0, 0},
        Case{"CoffeeScript", "x = /#/.test(s)\ny = 1 # c\n", 2, 2, 1, 0},
        Case{"CoffeeScript", "x = a / b # c\n", 1, 1, 1, 0},
        Case{"ActionScript", "var r:RegExp = /'/g; // c\n", 1, 1, 1, 0},
        Case{"QML", "property var r: /\\/*/\nproperty int y: 1\n", 2, 2, 0, 0},
        Case{"Ruby", "s = t.sub(/#.*/, '')\nu = 1\n", 2, 2, 0, 0},
        Case{"Ruby", "ok = line =~ /'/ # c\nu = 1 # d\n", 2, 2, 2, 0},
        Case{"Ruby", "z = a / b # c /\n", 1, 1, 1, 0},
        Case{"Crystal", "s = t.gsub(/#/, \"\")\n", 1, 1, 0, 0}));

// Groovy's slashy strings: where a regex may start, across lines, "\/" their one escape.
INSTANTIATE_TEST_SUITE_P(
    Slashy, Form,
    testing::Values(Case{"Groovy", "def p = /a\\/* b/\nprintln p // c\n", 2, 2, 1, 0},
                    Case{"Groovy", "def s = /one\n  \\/* two\n/\nx = 1 // c\n", 4, 4, 1, 0},
                    Case{"Groovy", "def h = w / 2 /* c */\nx = 1\n", 2, 2, 1, 0},
                    Case{"Groovy", "// /x\ny = 1\n", 2, 1, 1, 0}));

INSTANTIATE_TEST_SUITE_P(
    PerlQuote, Form,
    testing::Values(
        Case{"Perl", "my $s = q{a{b}c # not};\nprint $s; # c\n", 2, 2, 1, 0},
        Case{"Perl", "$x =~ s/#/-/g;\nprint 1;\n", 2, 2, 0, 0},
        Case{"Perl", "$x =~ s{a}\n  {#b}x;\n", 2, 2, 0, 0},
        Case{"Perl", "$x =~ s{/\\*}{*/}g; # c\n", 1, 1, 1, 0},
        Case{"Perl", "my @w = qw(a # b\n  c);\n", 2, 2, 0, 0},
        Case{"Perl", "tr/a-z#/A-Z#/;\ny|#|x|;\n", 2, 2, 0, 0},
        Case{"Perl", "m!#!\nqr<a<#>> and qq'#'; # c\n", 2, 2, 1, 0},
        Case{"Perl", "$t = q{a\\}# b}; # c\n", 1, 1, 1, 0},
        Case{"Perl", "$l =~ s\"^(.)\"\";\n# c\n", 2, 1, 1, 0},  // quotes as delimiters
        // Not an operator: pairs, variables, file tests, methods, hash keys, longer words.
        Case{"Perl", "my %h = (s => 1, y => 2); # c\n", 1, 1, 1, 0},
        Case{"Perl", "$s = $y / 2; # c\n", 1, 1, 1, 0},
        Case{"Perl", "print -s $file; # size\n", 1, 1, 1, 0},
        Case{"Perl", "$obj->y(1); # c\n", 1, 1, 1, 0}, Case{"Perl", "$h{s} = 1; # c\n", 1, 1, 1, 0},
        Case{"Perl", "sort { $a <=> $b } @x; # c\n", 1, 1, 1, 0},
        // A bare match where one clearly stands; its escapes are no operators.
        Case{"Perl", "return if $s =~ /\\s/;\n# c\n", 2, 1, 1, 0},
        Case{"Perl", "if ($l =~ /^#/) { f() } # c\n", 1, 1, 1, 0},
        Case{"Perl", "my @f = split /#/, $l; # c\n", 1, 1, 1, 0},
        Case{"Perl", "$n = $t / $c; # c /\n", 1, 1, 1, 0},
        Case{"Perl", "$n = f($t) / 2; # c /\n", 1, 1, 1, 0},
        Case{"Perl", "print q #c\n", 1, 1, 1, 0}, Case{"Perl", "# q{\nprint 1;\n", 2, 1, 1, 0},
        Case{"Perl", "q{never\n# closed\n", 2, 2, 0, 0}));

INSTANTIATE_TEST_SUITE_P(
    RakuQuote, Form,
    testing::Values(Case{"Raku", "my $s = q{a # b};\nsay $s; # c\n", 2, 2, 1, 0},
                    Case{"Raku", "my $t = Q[a \\]; # c\n", 1, 1, 1, 0},  // Q: no escapes
                    Case{"Raku", "say qq<#{1}>; # c\n", 1, 1, 1, 0},
                    Case{"Raku", "q(1); # c\n", 1, 1, 1, 0}));  // a call

INSTANTIATE_TEST_SUITE_P(
    HeredocPhp, Form,
    testing::Values(
        Case{"PHP", "<?php\n$s = <<<EOT\n  /* not a comment\n  EOT;\necho $s; // c\n", 5, 5, 1, 0},
        Case{"PHP", "$t = <<<'X'\n# raw\nX;\n# c\n", 4, 3, 1, 0},
        Case{"PHP", "f(<<<\"A\"\n  // x\n  A, 2); // c\n", 3, 3, 1, 0},
        Case{"PHP", "$u = <<<END\nENDING // x\nEND\n", 3, 3, 0, 0},
        Case{"PHP", "$v = <<< EOT\n\n#\nEOT\n", 4, 3, 0, 1},
        Case{"PHP", "$a = $b <<< 2; // c\n", 1, 1, 1, 0},
        Case{"PHP", "$s = <<<EOT x\n// c\n", 2, 1, 1, 0},  // text after the name: no here-document
        Case{"PHP", "// <<<EOT\n# x\n", 2, 0, 2, 0},
        Case{"PHP", "$s = <<<EOT\n// a\n", 2, 2, 0, 0}));

// Ruby's percent literals where "%" cannot be the modulo operator: at a line's start, after an
// operator or an opening bracket, after a keyword, after a method name and a space.
INSTANTIATE_TEST_SUITE_P(RubyPercent, Form,
                         testing::Values(Case{"Ruby", "x = %q(a (b) # c)\ny = 1 # d\n", 2, 2, 1, 0},
                                         Case{"Ruby", "%w{a\n#b}.each { |w| p w }\n", 2, 2, 0, 0},
                                         Case{"Ruby", "puts %Q[#{x} # y]\n", 1, 1, 0, 0},
                                         Case{"Ruby", "r = %r|#|\nf(%i<a #b>, %(#))\n", 2, 2, 0, 0},
                                         Case{"Ruby", "return %s{#} if x\n", 1, 1, 0, 0},
                                         Case{"Ruby", "s = %q(a\\)# b) # c\n", 1, 1, 1, 0},
                                         // Modulo.
                                         Case{"Ruby", "y = $x % 2 # c\n", 1, 1, 1, 0},
                                         Case{"Ruby", "y = x %2 # c\n", 1, 1, 1, 0},
                                         Case{"Ruby", "x %= 3 # c\n", 1, 1, 1, 0},
                                         Case{"Ruby", "y = $x %[#]\n", 1, 1, 1, 0},
                                         Case{"Ruby", "y = @x %[#]\n", 1, 1, 1, 0},
                                         Case{"Ruby", "z = f(a) %[ # ]\n", 1, 1, 1, 0},
                                         Case{"Ruby", "z = \"%d\" % [n] # c\n", 1, 1, 1, 0},
                                         Case{"Ruby", "# %q(\nx = 1\n", 2, 1, 1, 0},
                                         Case{"Ruby", "%w(a\n# b\n", 2, 2, 0, 0}));

INSTANTIATE_TEST_SUITE_P(CrystalPercent, Form,
                         testing::Values(Case{"Crystal", "x = %(a (#) b)\ny = 1 # c\n", 2, 2, 1, 0},
                                         Case{"Crystal", "x = %q|#|\nw = %w[a #b]\n", 2, 2, 0, 0},
                                         Case{"Crystal", "x = %!#!\n", 1, 1, 1,
                                              0},  // not a delimiter of Crystal
                                         Case{"Crystal", "y = a % 2 # c\n", 1, 1, 1, 0}));

// A hole may hold strings and characters; the string ends at the quote outside every hole.
INSTANTIATE_TEST_SUITE_P(
    CsInterpolated, Form,
    testing::Values(
        Case{"C#", "var s = $\"{(a ? \"x\" : \"y\")} /* n\";\nint z; // c\n", 2, 2, 1, 0},
        Case{"C#", "var f = $\"{f(\"\\\"\")} // n\";\n", 1, 1, 0, 0},
        Case{"C#", "var c = $\"{'\"'}\"; // c\n", 1, 1, 1, 0},
        Case{"C#", "var n = $\"{$\"{\"/*\"}\"}\"; // c\n", 1, 1, 1, 0},
        Case{"C#", "var t = $\"{x:0.00} // n\"; // c\n", 1, 1, 1, 0},
        Case{"C#", "var e = $\"{{ \\\"/*\\\" }}\"; // c\n", 1, 1, 1, 0},
        Case{"C#", "var v = $@\"a\n{M(@\"\"\"\")} // n\n\"; // c\n", 3, 3, 1, 0},
        Case{"C#", "var w = @$\"C:\\{d}\\\"; // c\n", 1, 1, 1, 0},
        Case{"C#", "var r = $$\"\"\"\n  {{x}} \"/*\" {\n  \"\"\";\nint z; // c\n", 4, 4, 1, 0},
        Case{"C#", "var q = $$\"\"\"{x} {{M(\"\"\"a\"\"\")}} // n\"\"\"; // c\n", 1, 1, 1, 0},
        Case{"C#", "string s = \"$\"; // c\n", 1, 1, 1, 0},
        Case{"C#", "// $\"{\nint z;\n", 2, 1, 1, 0},
        Case{"C#", "var u = $\"{a} /* n\nint z; // c\n", 2, 2, 1, 0},  // left open: its line
        Case{"C#", "var h = $\"{a\n// c\n", 2, 2, 0, 0},               // a hole goes on
        Case{"C#", "var h = $\"{'\\\n// c\n", 2, 2, 0, 0}));  // an open character hides no line end

// Hostile input stays bounded and is counted the same way every time.
TEST(LanguageFormsLimits, DeepDelimitersAreCountedOnce) {
    std::string perl = "$x = q";
    perl += std::string(100000, '{') + std::string(100000, '}') + "; # c\n";
    EXPECT_EQ(CountAs("Perl", perl), (FileTally{1, 1, 1, 0}));

    std::string ruby = "%w(\n";
    for (int i = 0; i < 100000; ++i) {
        ruby += "(\n";
    }
    for (int i = 0; i < 100000; ++i) {
        ruby += ")\n";
    }
    ruby += ") # c\n";
    EXPECT_EQ(CountAs("Ruby", ruby), (FileTally{200002, 200002, 1, 0}));

    std::string cs = "var s = ";
    for (int i = 0; i < 100000; ++i) {
        cs += "$\"{";
    }
    for (int i = 0; i < 100000; ++i) {
        cs += "}\"";
    }
    cs += "; // c\n";
    EXPECT_EQ(CountAs("C#", cs), (FileTally{1, 1, 1, 0}));
}

TEST(LanguageFormsLimits, UnterminatedFormsRunToTheEnd) {
    std::string lines;
    for (int i = 0; i < 50000; ++i) {
        lines += "# x { y\n";
    }
    EXPECT_EQ(CountAs("Perl", "q{\n" + lines), (FileTally{50001, 50001, 0, 0}));
    EXPECT_EQ(CountAs("Ruby", "%q(\n" + lines), (FileTally{50001, 50001, 0, 0}));
    EXPECT_EQ(CountAs("PHP", "<<<EOT\n" + lines), (FileTally{50001, 50001, 0, 0}));
    EXPECT_EQ(CountAs("Groovy", "x = /\n" + lines), (FileTally{50001, 50001, 0, 0}));
    EXPECT_EQ(CountAs("C#", "$@\"\n" + lines), (FileTally{50001, 50001, 0, 0}));
}

TEST(LanguageFormsLimits, OpenRegexesOnOneLongLine) {
    // Every slash could start a regex that the line never closes.
    std::string line = "x = ";
    for (int i = 0; i < 200000; ++i) {
        line += "(/[ ";
    }
    line += "// c\n";
    const FileTally t = CountAs("JavaScript", line);
    EXPECT_EQ(t, (FileTally{1, 1, 1, 0}));
    EXPECT_EQ(CountAs("JavaScript", line), t);
}

}  // namespace

namespace {

// Past the most strings and holes kept open at once, a quote or brace that would open one
// more is text: the count goes on, the same every time.
TEST(LanguageFormsLimits, InterpolationsPastTheMostAreText) {
    std::string cs = "var s = ";
    for (int i = 0; i < 300000; ++i) {
        cs += "$\"{";
    }
    cs += "\n// c\n";
    const FileTally t = CountAs("C#", cs);
    EXPECT_EQ(t, (FileTally{2, 2, 0, 0}));
    EXPECT_EQ(CountAs("C#", cs), t);
}

}  // namespace
