// SPDX-License-Identifier: MIT
// CPdfDevice: a device context whose pages become a PDF file: A4 pages in portrait, text in
// the standard Courier font (one of the fonts every PDF reader has, not embedded). A line of
// text is read as UTF-8 when it is valid UTF-8, as file names on Linux are, and otherwise
// byte by byte in the ANSI code page. Characters of WinAnsiEncoding are drawn in Courier;
// any other is drawn from a subset of a system TrueType font embedded in the file, with a
// ToUnicode map so that readers copy and search the text as it stands. Where no font has
// the glyph, the text still reads right (the missing glyph's box, or '?' marked with its
// actual text when no font file is found). What goes on a page and where is the caller's;
// Save writes the file atomically.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/FileException.h"
#include "platform/print/DeviceContext.h"

class CPdfDevice : public CDC {
  public:
    // Device units are 1/720 inch, ten to the PDF point, mapped by a scale in each page's
    // content stream. At this resolution a line's layout constants (x = 20, tab stops within
    // the first 40 units) behave as on a printer of hundreds of dots to the inch: the text
    // before a line's first TAB always ends past the last stop, so every column is placed by
    // the same rule and the columns line up.
    static constexpr int kUnitsPerInch = 720;
    static constexpr int kUnitsPerPoint = 10;
    // A4, 210 mm x 297 mm, rounded to whole units.
    static constexpr int kPageWidth = 5953;
    static constexpr int kPageHeight = 8419;
    // Half an inch on every side is left unprinted, as a printer leaves its margins; (0, 0)
    // is the top-left corner of the rest, and nothing is drawn outside it.
    static constexpr int kMargin = 360;
    static constexpr int kPrintableWidth = kPageWidth - 2 * kMargin;
    static constexpr int kPrintableHeight = kPageHeight - 2 * kMargin;

    // Courier at `fontSize` device units to the em (100 is 10 points). A size that is a
    // multiple of 5 gives a whole number of units a character (0.6 em).
    explicit CPdfDevice(int fontSize);

    // Courier's text metrics at a size: ascent and descent from its bounding box, no external
    // leading.
    static TEXTMETRIC CourierMetrics(int fontSize);
    // The largest multiple of 5 whose Courier tmHeight is at most `lineHeight` (at least 5).
    static int FontSizeForHeight(int lineHeight);

    // The TrueType font files searched, in order, for characters outside WinAnsiEncoding.
    static const std::vector<std::string>& DefaultFontFiles();
    void SetFontFiles(std::vector<std::string> paths) { m_fontFiles = std::move(paths); }

    // The document title that PDF readers show (8-bit text, read as the device's text is).
    void SetTitle(std::string_view title) { m_title.assign(title); }

    // Pages are begun and ended by the print loop; drawing outside a page begins one.
    void StartPage();
    void EndPage();
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }

    bool GetTextMetrics(TEXTMETRIC* metrics) const override;
    CSize TabbedTextOut(int x, int y, const char* text, int count, int tabPositions,
                        const int* tabStops, int tabOrigin) override;

    // The whole file: header, objects, cross-reference table, trailer. A document with no
    // page gets one empty page.
    std::string GetBytes() const;

    // Writes the file to `path` (a Linux path): into a temporary file beside it, flushed to
    // the disk and renamed over it. False, with the reason in `error`, when that fails; the
    // file at `path` is then as it was.
    bool Save(const std::string& path, CFileException* error = nullptr) const;

    ~CPdfDevice() override;
    CPdfDevice(const CPdfDevice&) = delete;
    CPdfDevice& operator=(const CPdfDevice&) = delete;

  private:
    struct EmbeddedFont;
    // Where a character is drawn from: Courier's byte, or a character of embedded font
    // `font`, or nothing at all (drawn as '?' with its actual text).
    struct Glyph {
        int font;  // -1 Courier, -2 none, otherwise an index into m_fonts
        unsigned code;
        int advance;  // thousandths of the em
    };
    Glyph GlyphOf(char32_t c);
    void AppendRun(std::string& page, const std::u32string& run);

    int m_fontSize;
    TEXTMETRIC m_metrics;
    std::string m_title;
    std::vector<std::string> m_pages;  // content streams, the last one open while m_inPage
    bool m_inPage = false;
    std::vector<std::string> m_fontFiles = DefaultFontFiles();
    std::size_t m_fontFilesTried = 0;
    std::vector<std::unique_ptr<EmbeddedFont>> m_fonts;
    int m_textFont = -1;  // the font the open text object draws in, as in Glyph::font
};
