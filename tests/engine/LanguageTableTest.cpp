// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/LanguageTable.h"

namespace {

struct Named {
    const char* name;      // a file name or a first line
    const char* language;  // nullptr: none
};

std::string NameOf(int id) {
    return id < 0 ? std::string("(none)") : std::string(LanguageTable::Get().row(id).name);
}

class ByFileName : public testing::TestWithParam<Named> {};
TEST_P(ByFileName, FindsTheRow) {
    const Named& n = GetParam();
    EXPECT_EQ(NameOf(LanguageTable::Get().ForFileName(n.name)), n.language ? n.language : "(none)")
        << n.name;
}
INSTANTIATE_TEST_SUITE_P(
    Rows, ByFileName,
    testing::Values(Named{"main.c", "C"}, Named{"x.hpp", "C++"}, Named{"a.C", "C++"},
                    Named{"X.PY", "Python"}, Named{"CMakeLists.txt", "CMake"},
                    Named{"Makefile", "Makefile"}, Named{"GNUmakefile", "Makefile"},
                    Named{"Dockerfile", "Dockerfile"}, Named{"Dockerfile.dev", "Dockerfile"},
                    Named{"meson.build", "Meson"}, Named{"notes.txt", nullptr},
                    Named{"README", nullptr}, Named{".hidden", nullptr}, Named{"archive.", nullptr},
                    Named{"page.HTML", "HTML"}));

class ByInterpreter : public testing::TestWithParam<Named> {};
TEST_P(ByInterpreter, FindsTheRow) {
    const Named& n = GetParam();
    EXPECT_EQ(NameOf(LanguageTable::Get().ForInterpreterLine(n.name)),
              n.language ? n.language : "(none)")
        << n.name;
}
INSTANTIATE_TEST_SUITE_P(Rows, ByInterpreter,
                         testing::Values(Named{"#!/usr/bin/env python3", "Python"},
                                         Named{"#!/bin/sh -e", "Bourne Shell"},
                                         Named{"#!/usr/bin/perl -w", "Perl"},
                                         Named{"#! /bin/bash", "Bash"},
                                         Named{"#!/usr/bin/env -S ruby --jit", "Ruby"},
                                         Named{"#!/usr/bin/python3.11\r", "Python"},
                                         Named{"#!/usr/bin/env VAR=1 node", "JavaScript"},
                                         Named{"#!/usr/bin/unknown", nullptr},
                                         Named{"# not a shebang", nullptr}, Named{"#!", nullptr}));

TEST(LanguageTable, NamesExtensionsAndFileNamesAreEachOnce) {
    const LanguageTable& table = LanguageTable::Get();
    std::set<std::string> names;
    std::set<std::string> extensions;
    std::set<std::string> fileNames;
    const auto words = [](std::string_view text, std::set<std::string>& seen, const char* what,
                          std::string_view language) {
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t end = std::min(text.find(' ', i), text.size());
            if (end > i) {
                EXPECT_TRUE(seen.insert(std::string(text.substr(i, end - i))).second)
                    << what << " " << text.substr(i, end - i) << " again in " << language;
            }
            i = end + 1;
        }
    };
    for (std::size_t id = 0; id < table.size(); ++id) {
        const Language& row = table.row(static_cast<int>(id));
        std::string lower(row.name);
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_TRUE(names.insert(lower).second) << row.name;
        EXPECT_EQ(row.name.find(';'), std::string_view::npos) << row.name;
        EXPECT_EQ(row.name.find('='), std::string_view::npos) << row.name;
        words(row.extensions, extensions, "extension", row.name);
        words(row.fileNames, fileNames, "file name", row.name);
    }
}

}  // namespace
