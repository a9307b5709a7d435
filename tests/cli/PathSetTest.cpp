// SPDX-License-Identifier: MIT
#include "cli/PathSet.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

TEST(PathSet, AddsEachPathOnce) {
    PathSet set;
    EXPECT_TRUE(set.Insert("c:\\src\\a.c"));
    EXPECT_TRUE(set.Insert("c:\\src\\A.c"));
    EXPECT_TRUE(set.Insert("c:\\src\\a.cc"));
    EXPECT_TRUE(set.Insert("c:\\src\\"));
    EXPECT_TRUE(set.Insert(""));
    EXPECT_FALSE(set.Insert("c:\\src\\a.c"));
    EXPECT_FALSE(set.Insert(""));
    EXPECT_TRUE(set.Contains("c:\\src\\A.c"));
    EXPECT_FALSE(set.Contains("c:\\src\\b.c"));
    EXPECT_FALSE(set.Contains("c:\\src"));
    EXPECT_EQ(set.size(), 5u);
}

// The paths of a walk, a million of them shared folder by folder, and strings with nothing
// in common: every one is found again, none is taken for another. So many random strings
// share 32-bit tags, and some records cross into a new chunk.
TEST(PathSet, KeepsEveryPathOfManyAndNoOther) {
    PathSet set;
    std::vector<std::string> paths;
    for (int d = 0; d < 300; ++d) {
        for (int f = 0; f < 1000; ++f) {
            paths.push_back("c:\\tree\\d" + std::to_string(d) + "\\f" + std::to_string(f) + ".c");
        }
    }
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        std::string s(8 + random() % 40, ' ');
        for (char& c : s) {
            c = static_cast<char>(random() % 256);
        }
        paths.push_back(s);
    }
    paths.push_back(std::string(3u << 20, 'x'));  // longer than a chunk
    std::unordered_set<std::string> reference;
    for (const std::string& p : paths) {
        ASSERT_EQ(set.Insert(p), reference.insert(p).second) << p;
    }
    EXPECT_EQ(set.size(), reference.size());
    for (const std::string& p : paths) {
        ASSERT_TRUE(set.Contains(p));
        ASSERT_FALSE(set.Insert(p));
    }
    for (int d = 0; d < 300; d += 7) {
        EXPECT_FALSE(set.Contains("c:\\tree\\d" + std::to_string(d) + "\\f1000.c"));
        EXPECT_FALSE(set.Contains("c:\\tree\\d" + std::to_string(d) + "\\f1.cc"));
    }
}

}  // namespace
