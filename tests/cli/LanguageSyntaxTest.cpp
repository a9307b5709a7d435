// SPDX-License-Identifier: MIT
// kelmora-count --syntax language: the language of each row in every format, the rows per
// language, the choice of languages, the files left out, and the default left as it is.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace {

// A drive path as JSON writes it: each backslash doubled.
std::string JsonEscaped(const std::string& path) {
    std::string out;
    for (char c : path) {
        out += c;
        if (c == '\\') {
            out += c;
        }
    }
    return out;
}

class LanguageSyntax : public CliTest {
  protected:
    void SetUp() override {
        CliTest::SetUp();
        // A string that holds "/*": the three-token rule reads a comment opener there.
        m_dir.Write("p/a.c", "char *s = \"/*\";\nint x;\n/* c */\n");
        m_dir.Write("p/b.py", "\"\"\"Doc.\"\"\"\nx = 1  # c\n\n");
        m_dir.Write("p/page.html", "<p>\n<script>\n// js\n</script>\n");
        m_dir.Write("p/run", "#!/bin/sh\necho hi # c\n");
        m_dir.Write("p/notes.txt", "text\n");
    }
};

TEST_F(LanguageSyntax, TheDefaultIsTheThreeTokenRuleByteForByte) {
    for (const char* format : {"report", "json", "csv", "tsv"}) {
        const ToolResult plain = Run({"--format", format, "--filter", "all", "p"});
        const ToolResult named =
            Run({"--format", format, "--filter", "all", "--syntax", "kelmora", "p"});
        EXPECT_EQ(plain.status, 0) << format;
        EXPECT_EQ(plain.out, named.out) << format;
        EXPECT_EQ(plain.out.find("language"), std::string::npos) << format;
    }
    // The string holding "/*" opens a comment under the default, not under the language's.
    EXPECT_NE(Run({"p/a.c"}).out.find("03\t01\t03\t"), std::string::npos);
    EXPECT_NE(Run({"--syntax", "language", "p/a.c"}).out.find("03\t02\t01\t"), std::string::npos);
}

TEST_F(LanguageSyntax, RowsCarryTheirLanguageInEveryFormat) {
    struct Row {
        const char* format;
        std::vector<std::string> lines;  // each a line of the output
    };
    const Row rows[] = {
        {"csv",
         {"kind,lines,code,comment,path,blank,both,native_path,language\r",
          "file,3,2,1," + E("p/a.c") + ",0,0," + (m_dir.path() / "p/a.c").string() + ",C\r",
          "file,3,1,2," + E("p/b.py") + ",1,1," + (m_dir.path() / "p/b.py").string() + ",Python\r",
          "total,12,7,6,,1,2,,\r"}},
        {"tsv",
         {"kind\tlines\tcode\tcomment\tblank\tboth\tpath\tlanguage",
          "file\t2\t1\t2\t0\t1\t" + (m_dir.path() / "p/run").string() + "\tBourne Shell",
          "total\t12\t7\t6\t1\t2\t\t"}},
        {"json",
         {"    {\"path\": \"" + JsonEscaped(E("p/a.c")) + "\", \"native_path\": \"" +
          (m_dir.path() / "p/a.c").string() +
          "\", \"language\": \"C\", \"lines\": 3, \"code\": 2, \"comment\": 1, \"blank\": 0, "
          "\"both\": 0},"}},
    };
    for (const Row& row : rows) {
        const ToolResult r = Run({"--syntax", "language", "--format", row.format, "p/a.c", "p/b.py",
                                  "p/page.html", "p/run"});
        EXPECT_EQ(r.status, 0) << row.format << r.err;
        for (const std::string& line : row.lines) {
            EXPECT_NE(("\n" + r.out).find("\n" + line + "\n"), std::string::npos)
                << row.format << ": " << line << "\n"
                << r.out;
        }
    }
}

TEST_F(LanguageSyntax, ByLanguageSortsAndCutsInEveryFormat) {
    const ToolResult report =
        Run({"--syntax", "language", "--filter", "all", "--by", "lang", "--sort", "code", "p"});
    EXPECT_EQ(report.status, 0);
    EXPECT_EQ(report.out,
              "Lines\tCode\tComment\tBlank\tBoth\tFiles\t\tLanguage\r\n\r\n"
              "03\t03\t00\t00\t00\t01\t\tHTML\r\n"
              "03\t02\t01\t00\t00\t01\t\tC\r\n"
              "03\t01\t02\t01\t01\t01\t\tPython\r\n"
              "02\t01\t02\t00\t01\t01\t\tBourne Shell\r\n"
              "01\t00\t01\t00\t00\t00\t\tJavaScript\r\n"
              "\r\n12\t07\t06\t01\t02\t04\t\tTotal\r\n");
    const ToolResult csv = Run({"--syntax", "language", "--filter", "all", "--by", "lang",
                                "--format", "csv", "--sort", "name", "--top", "2", "p"});
    EXPECT_EQ(csv.out,
              "kind,lines,code,comment,name,blank,both,files\r\n"
              "lang,2,1,2,Bourne Shell,0,1,1\r\n"
              "lang,3,2,1,C,0,0,1\r\n"
              "total,12,7,6,,1,2,4\r\n");
    const ToolResult tsv =
        Run({"--syntax", "language", "--by", "lang", "--format", "tsv", "p/page.html"});
    EXPECT_EQ(tsv.out,
              "kind\tlines\tcode\tcomment\tblank\tboth\tfiles\tname\n"
              "lang\t3\t3\t0\t0\t0\t1\tHTML\n"
              "lang\t1\t0\t1\t0\t0\t0\tJavaScript\n"
              "total\t4\t3\t1\t0\t0\t1\t\n");
    const ToolResult json =
        Run({"--syntax", "language", "--by", "lang", "--format", "json", "p/page.html"});
    EXPECT_NE(json.out.find("\"by\": \"lang\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("{\"name\": \"JavaScript\", \"files\": 0, \"lines\": 1"),
              std::string::npos)
        << json.out;
}

TEST_F(LanguageSyntax, FilterAllNamesTheFilesOfNoKnownLanguage) {
    const ToolResult r = Run({"--syntax", "language", "--filter", "all", "p"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("notes.txt"), std::string::npos);
    EXPECT_NE(r.out.find(E("p/run")), std::string::npos);  // by its "#!" line
    EXPECT_NE(r.err.find("1 file of no known language left out: " +
                         (m_dir.path() / "p/notes.txt").string()),
              std::string::npos)
        << r.err;
}

TEST_F(LanguageSyntax, LangChoosesTheLanguagesCounted) {
    const ToolResult r =
        Run({"--syntax", "language", "--filter", "all", "--lang", "python,C", "p"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(E("p/a.c")), std::string::npos);
    EXPECT_NE(r.out.find(E("p/b.py")), std::string::npos);
    EXPECT_EQ(r.out.find(E("p/page.html")), std::string::npos);
    EXPECT_NE(r.err.find("2 files of other languages left out (--lang)"), std::string::npos)
        << r.err;
}

TEST_F(LanguageSyntax, RefusesWhatItCannotDo) {
    struct Refused {
        std::vector<std::string> args;
        const char* message;
    };
    const Refused rows[] = {
        {{"--by", "lang", "p"}, "--by lang needs --syntax language"},
        {{"--lang", "C", "p"}, "--lang needs --syntax language"},
        {{"--syntax", "language", "--lang", "C,Klingon", "p"}, "unknown language 'Klingon'"},
        {{"--syntax", "mine", "p"}, "unknown syntax 'mine' (expected kelmora or language)"},
        {{"--syntax", "language", "--history", "p"},
         "--syntax language does not combine with --history"},
    };
    for (const Refused& row : rows) {
        const ToolResult r = Run(row.args);
        EXPECT_EQ(r.status, 2) << row.message;
        EXPECT_EQ(r.out, "") << row.message;
        EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
    }
}

TEST_F(LanguageSyntax, ListLanguagesNamesEachOnce) {
    const ToolResult r = Run({"--list-languages"});
    EXPECT_EQ(r.status, 0);
    std::set<std::string> names;
    std::size_t lines = 0;
    for (std::size_t at = 0; at < r.out.size();) {
        const std::size_t end = r.out.find('\n', at);
        const std::string line = r.out.substr(at, end - at);
        EXPECT_TRUE(names.insert(line.substr(0, line.find('\t'))).second) << line;
        ++lines;
        at = end + 1;
    }
    EXPECT_GT(lines, 30u);
    EXPECT_NE(r.out.find("\nC++\t.cpp .cc"), std::string::npos);
    EXPECT_NE(r.out.find("\nCMake\t.cmake\tCMakeLists.txt\t\n"), std::string::npos);
    EXPECT_NE(r.out.find("\tpython python2 python3"), std::string::npos);
}

}  // namespace
