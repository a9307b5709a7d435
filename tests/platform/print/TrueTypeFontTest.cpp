// SPDX-License-Identifier: MIT
// Reading a TrueType font for embedding: glyphs by character, advances, and a subset that
// reads back as a font with the same glyph numbers and metrics.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/print/PdfDevice.h"
#include "platform/print/TrueTypeFont.h"

namespace {

class TrueTypeFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const std::string& file : CPdfDevice::DefaultFontFiles()) {
            if ((m_font = TrueTypeFont::Load(file)) != nullptr) {
                return;
            }
        }
        GTEST_SKIP() << "no TrueType font of the list is installed";
    }
    std::unique_ptr<TrueTypeFont> m_font;
};

TEST_F(TrueTypeFontTest, GlyphsAndAdvances) {
    const unsigned a = m_font->GlyphFor(U'A');
    EXPECT_NE(a, 0u);
    EXPECT_NE(m_font->GlyphFor(U'\u03B1'), a);
    EXPECT_EQ(m_font->GlyphFor(U'\U0010FFFD'), 0u);  // a private-use character: none
    EXPECT_GT(m_font->Advance(a), 0);
    EXPECT_GT(m_font->ascent(), 0);
    EXPECT_LT(m_font->descent(), 0);
}

TEST_F(TrueTypeFontTest, SubsetKeepsTheGlyphNumbersAndMetrics) {
    const unsigned alpha = m_font->GlyphFor(U'\u03B1');
    const unsigned accented = m_font->GlyphFor(U'\u01FA');  // often a composite glyph
    const std::string subset = m_font->Subset({alpha, accented});
    const std::unique_ptr<TrueTypeFont> again = TrueTypeFont::FromBytes(subset, "Subset");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Advance(alpha), m_font->Advance(alpha));
    EXPECT_EQ(again->ascent(), m_font->ascent());
    EXPECT_EQ(again->bboxTop(), m_font->bboxTop());
}

TEST(TrueTypeFontFile, WhatIsNoTrueTypeFontIsRefused) {
    EXPECT_EQ(TrueTypeFont::FromBytes("not a font at all", "x"), nullptr);
    EXPECT_EQ(TrueTypeFont::FromBytes(std::string(64, '\0'), "x"), nullptr);
    EXPECT_EQ(TrueTypeFont::Load("/nonexistent/font.ttf"), nullptr);
}

}  // namespace
