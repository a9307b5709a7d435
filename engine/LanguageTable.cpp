// SPDX-License-Identifier: MIT
#include "LanguageTable.h"

#include <algorithm>
#include <cctype>

namespace {

using L = Language;

// The table of languages, one row each. The fields are described in Language.h: name,
// extensions, file names, interpreters, line comments, block comments, string forms, the
// characters that escape the next one outside strings, flags. Each row is written from the
// language's own reference; adding a language is a row here and a fixture in
// tests/fixtures/languages/.
// clang-format off
const Language kRows[] = {
    {"C", "c h", "", "", "//", "/* */", "\"e 'ea", "", L::kContinuation},
    {"C++", "cpp cc cxx c++ hpp hh hxx h++ ipp tpp ixx cppm C H", "", "", "//", "/* */", "cpp-raw \"e 'ea", "", L::kContinuation},
    {"C#", "cs csx", "", "", "//", "/* */", "cs-interpolated cs-raw cs-verbatim \"e 'ea", "", L::kNone},
    {"Java", "java", "", "", "//", "/* */", "\"\"\"em \"e 'ea", "", L::kNone},
    {"JavaScript", "js mjs cjs jsx", "", "node nodejs", "//", "/* */", "\"e 'e `emi regex", "", L::kNone},
    {"TypeScript", "ts tsx mts cts", "", "deno ts-node", "//", "/* */", "\"e 'e `emi regex", "", L::kNone},
    {"Go", "go", "", "", "//", "/* */", "\"e 'e `m", "", L::kNone},
    {"Rust", "rs", "", "", "//", "!/* */", "rust-raw \"em 'eta", "", L::kNone},
    {"Swift", "swift", "", "", "//", "!/* */", "swift-raw \"\"\"emp \"ep", "", L::kNone},
    {"Kotlin", "kt kts", "", "kotlin", "//", "!/* */", "\"\"\"mi \"ei 'eta", "", L::kNone},
    {"Scala", "scala sc sbt", "", "scala", "//", "!/* */", "\"\"\"min \"ein 'eta", "", L::kNone},
    {"Haskell", "hs", "", "runhaskell runghc", "%--", "!{- -}", "\"e 'eta", "", L::kNone},
    {"D", "d di", "", "rdmd", "//", "/* */ !/+ +/", "\"emr `m 'eta", "", L::kNone},
    {"Python", "py pyw pyi", "SConstruct SConscript", "python python2 python3 pypy pypy3", "#", "", "\"\"\"em '''em \"e 'e", "", L::kDocStrings},
    {"Bourne Shell", "sh", "", "sh dash ash", "~#", "", "\"em 'm `em heredoc", "\\", L::kNone},
    {"Bash", "bash", ".bashrc .bash_profile .bash_logout .bash_aliases", "bash", "~#", "", "\"em 'ms `em heredoc", "\\", L::kNone},
    {"Perl", "pl pm t psgi", "", "perl", "#", "pod", "perl-quote \"em 'em `em heredoc-ruby", "$", L::kNone},
    {"Ruby", "rb rake gemspec ru", "Rakefile Gemfile Vagrantfile Guardfile Podfile Brewfile", "ruby", "#", "^=begin ^=end", "\"emh 'em `emh heredoc-ruby ruby-percent regex", "$", L::kNone},
    {"CMake", "cmake", "CMakeLists.txt", "", "#", "#[=[ ]=]", "\"em long-bracket", "", L::kNone},
    {"Makefile", "mk mak make", "Makefile makefile GNUmakefile Makefile.am Makefile.in", "make", "#", "", "", "\\", L::kContinuation | L::kRecipes},
    {"HTML", "html htm xhtml", "", "", "", "<!-- -->", "", "", L::kEmbedsScripts},
    {"CSS", "css", "", "", "", "/* */", "\"e 'e", "", L::kNone},
    {"Markdown", "md markdown mkd mdown", "", "", "", "<!-- -->", "", "", L::kFences},
    {"SQL", "sql", "", "", "--", "/* */", "'dm \"dm", "", L::kNone},
    {"Lua", "lua", "", "lua luajit", "--", "--[=[ ]=]", "\"e 'e long-bracket", "", L::kNone},
    {"YAML", "yaml yml", ".clang-format .clang-tidy", "", "~#", "", "\"ema 'dma yaml-block", "", L::kNone},
    {"JSON", "json", "", "", "", "", "\"e", "", L::kNone},
    {"XML", "xml xsd xsl xslt svg plist xaml", "", "", "", "<!-- -->", "cdata", "", L::kNone},
    {"Dockerfile", "dockerfile", "Dockerfile Containerfile Dockerfile.*", "", "^#", "", "heredoc", "", L::kNone},
    {"Meson", "", "meson.build meson_options.txt meson.options", "", "#", "", "'''m 'e", "", L::kNone},
    {"Objective-C", "m", "", "", "//", "/* */", "\"e 'ea", "", L::kContinuation},
    {"Objective-C++", "mm", "", "", "//", "/* */", "cpp-raw \"e 'ea", "", L::kContinuation},
    {"CUDA", "cu cuh", "", "", "//", "/* */", "cpp-raw \"e 'ea", "", L::kContinuation},
    {"GLSL", "glsl vert frag geom comp tesc tese", "", "", "//", "/* */", "", "", L::kContinuation},
    {"HLSL", "hlsl fx fxh hlsli", "", "", "//", "/* */", "\"e", "", L::kContinuation},
    {"OpenCL", "cl", "", "", "//", "/* */", "\"e 'ea", "", L::kContinuation},
    {"Metal", "metal", "", "", "//", "/* */", "cpp-raw \"e 'ea", "", L::kContinuation},
    {"Protocol Buffers", "proto", "", "", "//", "/* */", "\"e 'e", "", L::kNone},
    {"Thrift", "thrift", "", "", "// #", "/* */", "\"e 'e", "", L::kNone},
    {"FlatBuffers", "fbs", "", "", "//", "/* */", "\"e", "", L::kNone},
    {"Solidity", "sol", "", "", "//", "/* */", "\"e 'e", "", L::kNone},
    {"ActionScript", "as", "", "", "//", "/* */", "\"e 'e regex", "", L::kNone},
    {"Haxe", "hx", "", "", "//", "/* */", "\"em 'em", "", L::kNone},
    {"Vala", "vala vapi", "", "", "//", "/* */", "\"\"\"m \"e 'ea", "", L::kNone},
    {"Groovy", "groovy gvy gradle", "Jenkinsfile", "groovy", "//", "/* */", "'''em \"\"\"emi \"ei 'e slashy dollar-slashy", "", L::kNone},
    {"Dart", "dart", "", "", "//", "!/* */", "'''emr \"\"\"emr \"er 'er", "", L::kNone},
    {"Ceylon", "ceylon", "", "", "//", "/* */", "\"\"\"m \"em 'e", "", L::kNone},
    {"Pony", "pony", "", "", "//", "!/* */", "\"\"\"m \"em 'e", "", L::kNone},
    {"Odin", "odin", "", "", "//", "!/* */", "\"e 'e `m", "", L::kNone},
    {"Hare", "ha", "", "", "//", "", "\"e 'e `m", "", L::kNone},
    {"Gleam", "gleam", "", "", "//", "", "\"em", "", L::kNone},
    {"Zig", "zig", "", "", "//", "", "zig-lines \"e 'e", "", L::kNone},
    {"Jsonnet", "jsonnet libsonnet", "", "", "// #", "/* */", "\"e 'e", "", L::kNone},
    {"JSON5", "json5", "", "", "//", "/* */", "\"e 'e", "", L::kNone},
    {"JSON with Comments", "jsonc", "", "", "//", "/* */", "\"e", "", L::kNone},
    {"Device Tree", "dts dtsi", "", "", "//", "/* */", "\"e", "", L::kContinuation},
    {"Linker Script", "ld lds", "", "", "", "/* */", "\"", "", L::kNone},
    {"QML", "qml", "", "", "//", "/* */", "\"e 'e regex", "", L::kNone},
    {"Verilog", "v vh", "", "", "//", "/* */", "\"e", "", L::kNone},
    {"SystemVerilog", "sv svh", "", "", "//", "/* */", "\"e", "", L::kNone},
    {"Chapel", "chpl", "", "", "//", "/* */", "\"e 'e", "", L::kNone},
    {"Cypher", "cypher cyp", "", "", "//", "/* */", "\"e 'e `d", "", L::kNone},
    {"ReScript", "res resi", "", "", "//", "!/* */", "\"e `m", "", L::kNone},
    {"Reason", "re rei", "", "", "//", "!/* */", "ocaml-quoted \"e 'eta", "", L::kNone},
    {"Move", "move", "", "", "//", "/* */", "\"e", "", L::kNone},
    {"Ballerina", "bal", "", "", "// ^#", "", "\"e `m", "", L::kNone},
    {"Bicep", "bicep", "", "", "//", "/* */", "'''m 'e", "", L::kNone},
    {"Processing", "pde", "", "", "//", "/* */", "\"e 'ea", "", L::kNone},
    {"Arduino", "ino", "", "", "//", "/* */", "\"e 'ea", "", L::kContinuation},
    {"Squirrel", "nut", "", "", "// #", "/* */", "cs-verbatim \"e 'e", "", L::kNone},
    {"Pawn", "pwn", "", "", "//", "/* */", "\"e 'e", "", L::kContinuation},
    {"CUE", "cue", "", "", "//", "", "\"\"\"m \"e", "", L::kNone},
    {"Pkl", "pkl", "", "", "//", "/* */", "\"e", "", L::kNone},
    {"Crystal", "cr", "", "crystal", "#", "", "\"em 'et heredoc-ruby crystal-percent regex", "", L::kNone},
    {"Elixir", "ex exs", "", "elixir", "#", "", "sigil \"\"\"em '''em \"em 'em", "", L::kNone},
    {"R", "r", "", "Rscript", "#", "", "r-raw \"em 'em `em", "", L::kNone},
    {"Julia", "jl", "", "julia", "#", "!#= =#", "\"\"\"em \"em 'eta", "", L::kDocStrings},
    {"Nim", "nim nims nimble", "", "nim", "#", "!#[ ]#", "\"\"\"m \"er 'et", "", L::kNone},
    {"Raku", "raku rakumod rakutest p6 pm6", "", "raku perl6", "#", "raku-embedded ^=begin ^=end", "\"em 'em heredoc-raku raku-quote", "", L::kNone},
    {"Tcl", "tcl tk", "", "tclsh wish", "@#", "", "\"em", "\\", L::kContinuation},
    {"AWK", "awk", "", "awk gawk mawk nawk", "#", "", "\"e", "", L::kNone},
    {"Fish", "fish", "", "fish", "~#", "", "\"em 'em", "\\", L::kNone},
    {"Zsh", "zsh", ".zshrc .zshenv .zprofile .zlogin", "zsh", "~#", "", "\"em 'ms `em heredoc", "\\", L::kNone},
    {"Korn Shell", "ksh", "", "ksh mksh pdksh", "~#", "", "\"em 'm `em heredoc", "\\", L::kNone},
    {"C Shell", "csh tcsh", ".cshrc .tcshrc .login", "csh tcsh", "~#", "", "\"m 'm `m heredoc", "\\", L::kNone},
    {"PowerShell", "ps1 psm1 psd1", "", "pwsh powershell", "#", "<# #>", "here-string \"dm 'dm", "`", L::kNone},
    {"Starlark", "bzl star", "BUILD BUILD.bazel WORKSPACE WORKSPACE.bazel MODULE.bazel", "", "#", "", "\"\"\"em '''em \"e 'e", "", L::kDocStrings},
    {"Cython", "pyx pxd pxi", "", "", "#", "", "\"\"\"em '''em \"e 'e", "", L::kDocStrings},
    {"Mojo", "mojo", "", "", "#", "", "\"\"\"em '''em \"e 'e", "", L::kDocStrings},
    {"Vyper", "vy", "", "", "#", "", "\"\"\"em '''em \"e 'e", "", L::kDocStrings},
    {"Xonsh", "xsh", "", "xonsh", "#", "", "\"\"\"em '''em \"e 'e", "", L::kDocStrings},
    {"QMake", "pro pri prf", "", "", "#", "", "\"e", "", L::kNone},
    {"GN", "gn gni", "", "", "#", "", "\"e", "", L::kNone},
    {"Just", "just", "justfile Justfile .justfile", "", "#", "", "```m ` \"e 'm", "", L::kNone},
    {"Ninja", "ninja", "", "", "^#", "", "", "", L::kNone},
    {"Kconfig", "", "Kconfig", "", "#", "", "help-text=help,---help--- \"e 'e", "", L::kNone},
    {"TOML", "toml", "Cargo.lock Pipfile poetry.lock", "", "#", "", "\"\"\"em '''m \"e 'm", "", L::kNone},
    {"INI", "ini", ".editorconfig .gitconfig", "", "^; ^#", "", "", "", L::kNone},
    {"Java Properties", "properties", "", "", "^# ^!", "", "", "\\", L::kNone},
    {"Gettext Catalog", "po pot", "", "", "#", "", "\"e", "", L::kNone},
    {"Nix", "nix", "", "", "#", "/* */", "\"em ''mx", "", L::kNone},
    {"HCL", "hcl tf tfvars", "", "", "# //", "/* */", "\"e heredoc-ruby", "", L::kNone},
    {"Puppet", "pp", "", "", "#", "/* */", "heredoc-puppet \"e 'e", "", L::kNone},
    {"GraphQL", "graphql gql", "", "", "#", "", "\"\"\"m \"e", "", L::kNone},
    {"SPARQL", "rq sparql", "", "", "#", "", "iri \"\"\"em '''em \"e 'e", "", L::kNone},
    {"Turtle", "ttl", "", "", "#", "", "iri \"\"\"em '''em \"e 'e", "", L::kNone},
    {"Gnuplot", "gp gnuplot plt", "", "gnuplot", "#", "", "\"e 'd", "", L::kNone},
    {"CoffeeScript", "coffee", "", "coffee", "#", "###?# ###", "\"\"\"em '''em \"em 'em regex", "", L::kNone},
    {"Cap'n Proto", "capnp", "", "", "#", "", "\"e", "", L::kNone},
    {"BitBake", "bb bbappend bbclass", "", "", "#", "", "\"e 'e", "", L::kNone},
    {"RPM Spec", "spec", "", "", "^#", "", "", "", L::kNone},
    {"Rego", "rego", "", "", "#", "", "\"e `m", "", L::kNone},
    {"Gherkin", "feature", "", "", "^#", "", "\"\"\"m ```m", "", L::kNone},
    {"NSIS", "nsi nsh", "", "", "; #", "/* */", "\"e 'e `e", "", L::kContinuation},
    {"Janet", "janet", "", "janet", "#", "", "\"em backtick-run", "", L::kNone},
    {"Elm", "elm", "", "", "--", "!{- -}", "\"\"\"em \"e 'et", "", L::kNone},
    {"PureScript", "purs", "", "", "--", "!{- -}", "\"\"\"m \"e 'eta", "", L::kNone},
    {"Idris", "idr", "", "", "--", "!{- -}", "\"e 'eta", "", L::kNone},
    {"Agda", "agda", "", "", "--", "!{- -}", "\"e", "", L::kNone},
    {"Lean", "lean", "", "", "--", "!/- -/", "\"e", "", L::kNone},
    {"Dhall", "dhall", "", "", "--", "!{- -}", "\"e ''mx", "", L::kNone},
    {"Cabal", "cabal", "", "", "^--", "", "", "", L::kNone},
    {"Ada", "adb ads ada", "", "", "--", "", "\"d 'ta", "", L::kNone},
    {"VHDL", "vhd vhdl", "", "", "--", "/* */", "\"d 'ta", "", L::kNone},
    {"Eiffel", "e", "", "", "--", "", "eiffel-verbatim \"", "", L::kNone},
    {"AppleScript", "applescript", "", "osascript", "-- #", "!(* *)", "\"e", "", L::kNone},
    {"MoonScript", "moon", "", "moon", "--", "", "\"em 'em long-bracket", "", L::kNone},
    {"PL/SQL", "pks pkb pls plsql", "", "", "--", "/* */", "q-quote 'd \"d", "", L::kNone},
    {"Clojure", "clj cljs cljc edn", "", "clojure bb", ";", "discard", "\"em", "\\", L::kNone},
    {"Common Lisp", "lisp lsp asd", "", "sbcl clisp", ";", "!#| |#", "\"em", "\\", L::kNone},
    {"Scheme", "scm ss sld sls", "", "guile scheme chicken", ";", "!#| |# datum", "\"em", "\\", L::kNone},
    {"Racket", "rkt", "", "racket", ";", "!#| |# datum", "\"em racket-here", "\\", L::kNone},
    {"Emacs Lisp", "el", "", "", ";", "", "\"em", "\\", L::kNone},
    {"Fennel", "fnl", "", "fennel", ";", "", "\"em", "\\", L::kNone},
    {"Hy", "hy", "", "hy", ";", "discard", "\"em hy-bracket", "\\", L::kNone},
    {"Assembly", "asm nasm", "", "", ";", "", "\"e 'e `e", "", L::kNone},
    {"GNU Assembly", "s S", "", "", "#", "/* */", "\"e", "", L::kNone},
    {"LLVM IR", "ll", "", "", ";", "", "\"", "", L::kNone},
    {"WebAssembly Text", "wat wast", "", "", ";;", "!(; ;)", "\"e", "", L::kNone},
    {"AutoHotkey", "ahk", "", "", "~;", "/* */", "\"d", "", L::kNone},
    {"Erlang", "erl hrl", "", "escript", "%", "", "\"\"\"m \"e 'e", "$", L::kNone},
    {"TeX", "tex ltx sty cls dtx ins", "", "", "%", "", "tex-verb ^\\begin{verbatim} ^\\end{verbatim}", "\\", L::kNone},
    {"PostScript", "ps eps", "", "", "%", "", "ps-string", "", L::kNone},
    {"Pascal", "pas dpr lpr dpk", "", "", "//", "{ } (* *)", "'d", "", L::kNone},
    {"Fortran", "f90 f95 f03 f08", "", "", "!", "", "'d& \"d&", "", L::kNone},
    {"Fortran Fixed Form", "f for ftn f77", "", "", "^C ^* !", "", "'d \"d", "", L::kNone},
    {"COBOL", "cob cbl cpy", "", "", "*> 7* 7/", "", "\"d 'd", "", L::kNone},
    {"ABAP", "abap", "", "", "^* \"", "", "'d `d |e", "", L::kNone},
    {"REXX", "rexx rex", "", "rexx regina", "--", "!/* */", "\"d 'd", "", L::kNone},
    {"Smalltalk", "st", "", "", "", "\" \"", "'d", "$", L::kNone},
    {"F#", "fs fsi fsx", "", "", "//", "!(*?) *)", "\"\"\"m cs-verbatim \"em 'eta", "", L::kCommentStrings},
    {"OCaml", "ml mli", "", "ocaml", "", "!(* *)", "ocaml-quoted \"em 'eta", "", L::kCommentStrings},
    {"Standard ML", "sml sig", "", "", "", "!(* *)", "\"em", "", L::kNone},
    {"Isabelle", "thy", "", "", "", "!(* *) \\<comment> \\<close>", "\"", "", L::kNone},
    {"Wolfram Language", "wl wls", "", "wolframscript", "", "!(* *)", "\"e", "", L::kNone},
    {"XQuery", "xq xquery xqy", "", "", "", "!(: :)", "\"d 'd", "", L::kNone},
    {"M4", "m4 ac", "", "", "dnl #", "", "m4-quote", "", L::kNone},
    {"Visual Basic .NET", "vb", "", "", "' ~REM", "", "\"d", "", L::kNone},
    {"VBScript", "vbs", "", "", "' ~REM", "", "\"d", "", L::kNone},
    {"Visual Basic", "bas frm", "", "", "' ~REM", "", "\"d", "", L::kNone},
    {"Batch", "bat cmd", "", "", "&REM ^@REM ^::", "", "\"", "", L::kNone},
    {"Handlebars", "hbs handlebars", "", "", "", "{{!-- --}} {{! }} <!-- -->", "template-tag", "", L::kNone},
    {"Mustache", "mustache", "", "", "", "{{! }}", "mustache-delimiters", "", L::kNone},
    {"Jinja", "j2 jinja jinja2", "", "", "", "{# #}", "template-tag", "", L::kNone},
    {"Twig", "twig", "", "", "", "{# #}", "template-tag", "", L::kNone},
    {"ERB", "erb", "", "", "", "<%# %> <!-- -->", "erb-code", "", L::kNone},
    {"EJS", "ejs", "", "", "", "<%# %> <!-- -->", "ejs-code", "", L::kNone},
    {"Razor", "cshtml razor", "", "", "", "@* *@ <!-- -->", "razor-code", "", L::kNone},
    {"Pug", "pug jade", "", "", ">//", "", "", "", L::kNone},
    {"Haml", "haml", "", "", ">-# >/", "", "haml-ruby", "", L::kNone},
    {"Slim", "slim", "", "", ">/", "", "", "", L::kNone},
    {"SCSS", "scss", "", "", "//", "/* */", "css-url \"e 'e", "", L::kNone},
    {"Less", "less", "", "", "//", "/* */", "css-url \"e 'e", "", L::kNone},
    {"Sass", "sass", "", "", ">// >/* //", "~/* */", "css-url \"e 'e", "", L::kNone},
    {"Stylus", "styl", "", "", "//", "/* */", "\"e 'e", "", L::kNone},
    {"PostCSS", "pcss postcss", "", "", "", "/* */", "\"e 'e", "", L::kNone},
    {"Vue", "vue", "", "", "", "<!-- -->", "", "", L::kEmbedsScripts},
    {"Svelte", "svelte", "", "", "", "<!-- -->", "", "", L::kEmbedsScripts},
    {"PHP", "php phtml php3 php4 php5 phps", "", "php", "// #?[", "/* */", "\"em 'em `em heredoc-php", "", L::kNone},
    {"reStructuredText", "rst", "", "", "rst", "", "", "", L::kNone},
    {"AsciiDoc", "adoc asciidoc", "", "", "^//", "^//// ^////", "^---- ^---- ^.... ^.... ^++++ ^++++", "", L::kNone},
};
// clang-format on

std::string Lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return out;
}

template <class F>
void EachWord(std::string_view text, F f) {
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
            f(text.substr(start, i - start));
        }
    }
}

}  // namespace

const LanguageTable& LanguageTable::Get() {
    static const LanguageTable table;
    return table;
}

LanguageTable::LanguageTable() {
    for (const Language& row : kRows) {
        const int id = static_cast<int>(m_rules.size());
        m_rules.push_back(std::make_unique<LanguageRules>(row));
        m_names.emplace(Lowered(row.name), id);
        EachWord(row.extensions,
                 [&](std::string_view w) { m_extensions.emplace(std::string(w), id); });
        EachWord(row.fileNames, [&](std::string_view w) {
            if (w.size() > 2 && w.substr(w.size() - 2) == ".*") {
                m_fileNamePrefixes.emplace_back(std::string(w.substr(0, w.size() - 1)), id);
            } else {
                m_fileNames.emplace(std::string(w), id);
            }
        });
        EachWord(row.interpreters,
                 [&](std::string_view w) { m_interpreters.emplace(std::string(w), id); });
    }
}

int LanguageTable::Find(std::string_view name) const {
    const auto it = m_names.find(Lowered(name));
    return it != m_names.end() ? it->second : -1;
}

int LanguageTable::ForFileName(std::string_view fileName) const {
    if (const auto it = m_fileNames.find(std::string(fileName)); it != m_fileNames.end()) {
        return it->second;
    }
    for (const auto& [prefix, id] : m_fileNamePrefixes) {
        if (fileName.size() > prefix.size() && fileName.substr(0, prefix.size()) == prefix) {
            return id;
        }
    }
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == fileName.size()) {
        return -1;
    }
    const std::string ext(fileName.substr(dot + 1));
    if (const auto it = m_extensions.find(ext); it != m_extensions.end()) {
        return it->second;
    }
    if (const auto it = m_extensions.find(Lowered(ext)); it != m_extensions.end()) {
        return it->second;
    }
    return -1;
}

int LanguageTable::ForInterpreterLine(std::string_view line) const {
    if (line.size() < 3 || line[0] != '#' || line[1] != '!') {
        return -1;
    }
    std::vector<std::string_view> words;
    EachWord(line.substr(2), [&](std::string_view w) {
        while (!w.empty() && (w.back() == '\r' || w.back() == '\t')) {
            w.remove_suffix(1);
        }
        if (!w.empty()) {
            words.push_back(w);
        }
    });
    std::size_t i = 0;
    const auto base = [](std::string_view w) {
        const std::size_t slash = w.rfind('/');
        return slash == std::string_view::npos ? w : w.substr(slash + 1);
    };
    if (i < words.size() && base(words[i]) == "env") {
        ++i;
        while (i < words.size() &&
               (words[i][0] == '-' || words[i].find('=') != std::string_view::npos)) {
            ++i;
        }
    }
    if (i >= words.size()) {
        return -1;
    }
    std::string program(base(words[i]));
    if (const auto it = m_interpreters.find(program); it != m_interpreters.end()) {
        return it->second;
    }
    // python3.11, perl5.36, ruby3: the name without its version.
    while (!program.empty() && (std::isdigit(static_cast<unsigned char>(program.back())) ||
                                program.back() == '.' || program.back() == '-')) {
        program.pop_back();
        if (const auto it = m_interpreters.find(program); it != m_interpreters.end()) {
            return it->second;
        }
    }
    return -1;
}

int LanguageTable::ForFenceInfo(std::string_view info) const {
    if (const int id = Find(info); id >= 0) {
        return id;
    }
    const std::string word = Lowered(info);
    if (const auto it = m_extensions.find(word); it != m_extensions.end()) {
        return it->second;
    }
    if (const auto it = m_interpreters.find(word); it != m_interpreters.end()) {
        return it->second;
    }
    return -1;
}
