// SPDX-License-Identifier: MIT
// LanguageCase: one row of the language syntax's case tables (a text, its language and the
// counts worked out by hand) and the check that counts it; the tables are the tests' own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/LanguageClassifier.h"
#include "engine/LanguageTable.h"

namespace language_case {

struct Case {
    const char* language;
    std::string text;
    std::int64_t lines, code, comment, blank;
};

inline std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.language << ": " << testing::PrintToString(c.text);
}

// The counts of the file's own language part.
inline FileTally CountAs(const char* language, const std::string& text) {
    const int id = LanguageTable::Get().Find(language);
    EXPECT_GE(id, 0) << language;
    LanguageClassifier classifier;
    std::vector<LanguageClassifier::Part> parts;
    classifier.Count(text.data(), text.size(), id, parts);
    EXPECT_FALSE(parts.empty());
    return parts.empty() ? FileTally{} : parts[0].tally;
}

inline void Check(const Case& c) {
    const FileTally t = CountAs(c.language, c.text);
    EXPECT_EQ(t.lines, c.lines);
    EXPECT_EQ(t.code, c.code);
    EXPECT_EQ(t.comment, c.comment);
    EXPECT_EQ(t.blank, c.blank);
}

}  // namespace language_case
