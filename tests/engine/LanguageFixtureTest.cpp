// SPDX-License-Identifier: MIT
// One fixture a language in tests/fixtures/languages/: each states on its first line, in its
// own comment syntax, what it holds: "counts: C=12,6,4,2" (lines, code, comment, blank), one
// group a part, in the order the parts are met, separated by ";". Every row of the table has
// at least one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/LanguageClassifier.h"
#include "engine/LanguageTable.h"

namespace {

namespace fs = std::filesystem;

struct Expected {
    std::string language;
    FileTally tally;
};

std::string Trim(std::string s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.erase(s.begin());
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.pop_back();
    }
    return s;
}

// "counts: A=1,2,3,4; B=5,6,7,8" somewhere on the first line, closed by the end of the
// groups (a comment closer may follow).
bool ParseCounts(const std::string& line, std::vector<Expected>& out) {
    const std::size_t at = line.find("counts:");
    if (at == std::string::npos) {
        return false;
    }
    std::stringstream groups(line.substr(at + 7));
    std::string group;
    while (std::getline(groups, group, ';')) {
        const std::size_t eq = group.find('=');
        if (eq == std::string::npos) {
            return false;
        }
        Expected e;
        e.language = Trim(group.substr(0, eq));
        long long v[4] = {0, 0, 0, 0};
        if (std::sscanf(group.c_str() + eq + 1, "%lld,%lld,%lld,%lld", &v[0], &v[1], &v[2],
                        &v[3]) != 4) {
            return false;
        }
        e.tally.lines = v[0];
        e.tally.code = v[1];
        e.tally.comment = v[2];
        e.tally.blank = v[3];
        out.push_back(e);
    }
    return !out.empty();
}

std::vector<fs::path> Fixtures() {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e :
         fs::directory_iterator(fs::path(KELMORA_SOURCE_DIR) / "tests/fixtures/languages")) {
        if (e.is_regular_file()) {
            files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int LanguageOf(const fs::path& path, const std::string& text) {
    const LanguageTable& table = LanguageTable::Get();
    const int byName = table.ForFileName(path.filename().string());
    if (byName >= 0) {
        return byName;
    }
    return table.ForInterpreterLine(text.substr(0, text.find('\n')));
}

TEST(LanguageFixtures, EachCountsAsItsFirstLineSays) {
    const LanguageTable& table = LanguageTable::Get();
    const std::vector<fs::path> files = Fixtures();
    ASSERT_FALSE(files.empty());
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = Read(path);
        std::vector<Expected> expected;
        std::string first = text.substr(0, text.find('\n'));
        if (first.rfind("#!", 0) == 0) {
            // A fixture found by its "#!" line states its counts on the next line.
            const std::size_t from = first.size() + 1;
            first = text.substr(from, text.find('\n', from) - from);
        }
        ASSERT_TRUE(ParseCounts(first, expected)) << "no counts on the first line";
        const int language = LanguageOf(path, text);
        ASSERT_GE(language, 0) << "no language for this file";
        LanguageClassifier classifier;
        std::vector<LanguageClassifier::Part> parts;
        classifier.Count(text.data(), text.size(), language, parts);
        ASSERT_EQ(parts.size(), expected.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const FileTally& t = parts[i].tally;
            EXPECT_EQ(table.row(parts[i].language).name, expected[i].language);
            EXPECT_EQ(t, expected[i].tally) << expected[i].language << " counted " << t.lines << ","
                                            << t.code << "," << t.comment << "," << t.blank;
        }
    }
}

TEST(LanguageFixtures, EveryLanguageHasOne) {
    const LanguageTable& table = LanguageTable::Get();
    std::set<int> covered;
    for (const fs::path& path : Fixtures()) {
        covered.insert(LanguageOf(path, Read(path)));
    }
    for (std::size_t id = 0; id < table.size(); ++id) {
        EXPECT_TRUE(covered.count(static_cast<int>(id)) != 0)
            << "no fixture for " << table.row(static_cast<int>(id)).name;
    }
}

}  // namespace
