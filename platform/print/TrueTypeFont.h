// SPDX-License-Identifier: MIT
// TrueTypeFont: a TrueType font file (glyph outlines in 'glyf') read for embedding in a PDF
// file: the glyph of a character (from the font's Unicode 'cmap'), a glyph's advance, the
// metrics a font descriptor states, and a subset of the file that keeps only the glyphs a
// document uses (glyph numbers unchanged, the other glyphs emptied). Collections (.ttc) and
// CFF-outline fonts are not read. Placing text is left to the PDF device.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

class TrueTypeFont {
  public:
    // The font in the file at `path`, or nullptr when it cannot be read as a TrueType font.
    static std::unique_ptr<TrueTypeFont> Load(const std::string& path);
    // The same from the bytes of a font file.
    static std::unique_ptr<TrueTypeFont> FromBytes(std::string bytes, std::string name);

    // The glyph of Unicode code point `c`; 0 (the missing glyph) when the font has none.
    unsigned GlyphFor(char32_t c) const;
    // A glyph's advance, in thousandths of the em.
    int Advance(unsigned glyph) const;

    // In thousandths of the em.
    int ascent() const { return Scale(m_ascent); }
    int descent() const { return Scale(m_descent); }
    int bboxLeft() const { return Scale(m_xMin); }
    int bboxBottom() const { return Scale(m_yMin); }
    int bboxRight() const { return Scale(m_xMax); }
    int bboxTop() const { return Scale(m_yMax); }
    // The PostScript-style name of the font (its file's name without the extension).
    const std::string& name() const { return m_name; }

    // A font file with only `glyphs`, the glyphs their composites are made of, and glyph 0.
    std::string Subset(const std::set<unsigned>& glyphs) const;

  private:
    TrueTypeFont() = default;
    bool Parse();
    std::string_view Table(std::string_view tag) const;
    std::string_view GlyphData(unsigned glyph) const;
    int Scale(int units) const { return units * 1000 / m_unitsPerEm; }

    std::string m_bytes;
    std::string m_name;
    int m_unitsPerEm = 1000;
    int m_ascent = 0, m_descent = 0;
    int m_xMin = 0, m_yMin = 0, m_xMax = 0, m_yMax = 0;
    bool m_longLoca = false;
    unsigned m_glyphCount = 0;
    unsigned m_metricCount = 0;
    std::string_view m_cmap;  // the Unicode subtable chosen, format 4 or 12
};
