// SPDX-License-Identifier: MIT
#include "engine/ByteClassMask.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Path = ByteClassMask::Path;

// What a mask must say, byte by byte.
void Expect(const ByteClassMask& set, Path path, const std::string& text) {
    std::vector<std::uint64_t> special(ByteClassMask::kWords, ~std::uint64_t{0});
    std::vector<std::uint64_t> nonBlank(ByteClassMask::kWords, ~std::uint64_t{0});
    std::vector<std::uint64_t> lf(ByteClassMask::kWords, ~std::uint64_t{0});
    std::vector<std::uint64_t> open(ByteClassMask::kWords, ~std::uint64_t{0});
    std::vector<std::uint64_t> close(ByteClassMask::kWords, ~std::uint64_t{0});
    set.Load(path, text.data(), text.size(), special.data(), nonBlank.data(), lf.data(),
             open.data(), close.data());
    // Without the bracket masks asked for, the others are the same.
    std::vector<std::uint64_t> alone(ByteClassMask::kWords, 0);
    std::vector<std::uint64_t> ignored(2 * ByteClassMask::kWords, 0);
    set.Load(path, text.data(), text.size(), alone.data(), ignored.data(),
             ignored.data() + ByteClassMask::kWords);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        const auto bit = [&](const std::vector<std::uint64_t>& m) {
            return (m[i / 64] >> (i % 64)) & 1;
        };
        ASSERT_EQ(bit(special), set.Has(c) ? 1u : 0u) << i << " " << int(c);
        ASSERT_EQ(bit(alone), bit(special)) << i;
        ASSERT_EQ(bit(nonBlank), space ? 0u : 1u) << i << " " << int(c);
        ASSERT_EQ(bit(lf), c == '\n' ? 1u : 0u) << i;
        ASSERT_EQ(bit(open), c == '(' || c == '[' || c == '{' ? 1u : 0u) << i << " " << int(c);
        ASSERT_EQ(bit(close), c == ')' || c == ']' || c == '}' ? 1u : 0u) << i << " " << int(c);
    }
    // The bits past the text are clear.
    if (text.size() % 64 != 0) {
        const std::size_t last = text.size() / 64;
        EXPECT_EQ(special[last] >> (text.size() % 64), 0u);
        EXPECT_EQ(nonBlank[last] >> (text.size() % 64), 0u);
        EXPECT_EQ(lf[last] >> (text.size() % 64), 0u);
        EXPECT_EQ(open[last] >> (text.size() % 64), 0u);
        EXPECT_EQ(close[last] >> (text.size() % 64), 0u);
    }
}

class ByteClassMaskPaths : public testing::TestWithParam<Path> {};

TEST_P(ByteClassMaskPaths, AgreeWithTheSetOnEveryByte) {
    if (!ByteClassMask::Available(GetParam())) {
        GTEST_SKIP() << "this processor lacks the path";
    }
    const char* sets[] = {"", "/*\"'\\", "#\"'`\\<$", "()[]{}\\#\"'", "-[]=\"'", "\x7f\x01 ~"};
    std::mt19937 random(7);
    for (const char* members : sets) {
        ByteClassMask set;
        for (const char* p = members; *p != 0; ++p) {
            set.Add(static_cast<unsigned char>(*p));
        }
        EXPECT_TRUE(set.Has('\n'));
        EXPECT_FALSE(set.Has(0xC3));
        for (std::size_t size : {0u, 1u, 31u, 63u, 64u, 65u, 200u, 4096u}) {
            std::string text(size, ' ');
            for (char& c : text) {
                // Brackets often, so that every lane sees them.
                c = random() % 4 == 0 ? "([{)]}"[random() % 6] : static_cast<char>(random() % 256);
            }
            Expect(set, GetParam(), text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Each, ByteClassMaskPaths,
                         testing::Values(Path::Plain, Path::Sse2, Path::Avx2));

}  // namespace
