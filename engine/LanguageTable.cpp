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
    {"C#", "cs csx", "", "", "//", "/* */", "cs-raw cs-verbatim \"e 'ea", "", L::kNone},
    {"Java", "java", "", "", "//", "/* */", "\"\"\"em \"e 'ea", "", L::kNone},
    {"JavaScript", "js mjs cjs jsx", "", "node nodejs", "//", "/* */", "\"e 'e `em", "", L::kNone},
    {"TypeScript", "ts tsx mts cts", "", "deno ts-node", "//", "/* */", "\"e 'e `em", "", L::kNone},
    {"Go", "go", "", "", "//", "/* */", "\"e 'e `m", "", L::kNone},
    {"Rust", "rs", "", "", "//", "!/* */", "rust-raw \"em 'eta", "", L::kNone},
    {"Swift", "swift", "", "", "//", "!/* */", "swift-raw \"\"\"em \"e", "", L::kNone},
    {"Kotlin", "kt kts", "", "kotlin", "//", "!/* */", "\"\"\"m \"e 'eta", "", L::kNone},
    {"Scala", "scala sc sbt", "", "scala", "//", "!/* */", "\"\"\"m \"e 'eta", "", L::kNone},
    {"Haskell", "hs", "", "runhaskell runghc", "--", "!{- -}", "\"e 'eta", "", L::kNone},
    {"D", "d di", "", "rdmd", "//", "/* */ !/+ +/", "\"emr `m 'eta", "", L::kNone},
    {"Python", "py pyw pyi", "SConstruct SConscript", "python python2 python3 pypy pypy3", "#", "", "\"\"\"em '''em \"e 'e", "", L::kDocStrings},
    {"Bourne Shell", "sh", "", "sh dash ash", "~#", "", "\"em 'm `em heredoc", "\\", L::kNone},
    {"Bash", "bash", ".bashrc .bash_profile .bash_logout .bash_aliases", "bash", "~#", "", "\"em 'm `em heredoc", "\\", L::kNone},
    {"Perl", "pl pm t psgi", "", "perl", "#", "pod", "\"em 'em `em heredoc-ruby", "$", L::kNone},
    {"Ruby", "rb rake gemspec ru", "Rakefile Gemfile Vagrantfile Guardfile Podfile Brewfile", "ruby", "#", "^=begin ^=end", "\"em 'em `em heredoc-ruby", "$", L::kNone},
    {"CMake", "cmake", "CMakeLists.txt", "", "#", "#[=[ ]=]", "\"em long-bracket", "", L::kNone},
    {"Makefile", "mk mak make", "Makefile makefile GNUmakefile Makefile.am Makefile.in", "make", "#", "", "", "\\", L::kContinuation},
    {"HTML", "html htm xhtml", "", "", "", "<!-- -->", "", "", L::kEmbedsScripts},
    {"CSS", "css", "", "", "", "/* */", "\"e 'e", "", L::kNone},
    {"Markdown", "md markdown mkd mdown", "", "", "", "<!-- -->", "", "", L::kFences},
    {"SQL", "sql", "", "", "--", "/* */", "'d \"d", "", L::kNone},
    {"Lua", "lua", "", "lua luajit", "--", "--[=[ ]=]", "\"e 'e long-bracket", "", L::kNone},
    {"YAML", "yaml yml", ".clang-format .clang-tidy", "", "~#", "", "\"ema 'dma", "", L::kNone},
    {"JSON", "json", "", "", "", "", "\"e", "", L::kNone},
    {"XML", "xml xsd xsl xslt svg plist xaml", "", "", "", "<!-- -->", "", "", L::kNone},
    {"Dockerfile", "dockerfile", "Dockerfile Containerfile Dockerfile.*", "", "^#", "", "", "", L::kNone},
    {"Meson", "", "meson.build meson_options.txt meson.options", "", "#", "", "'''m 'e", "", L::kNone},
    {"Objective-C", "m", "", "", "//", "/* */", "\"e 'ea", "", L::kContinuation},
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
