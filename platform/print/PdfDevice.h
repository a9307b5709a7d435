// CPdfDevice: a device context whose pages become a PDF file: A4 pages in portrait, text in
// the standard Courier font (one of the fonts every PDF reader has, so nothing is embedded),
// 8-bit text read as WinAnsiEncoding. What goes on a page and where is the caller's; Save
// writes the file atomically.
#pragma once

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

    // The document title that PDF readers show (8-bit text, as the device's text is).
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

  private:
    int m_fontSize;
    TEXTMETRIC m_metrics;
    std::string m_title;
    std::vector<std::string> m_pages;  // content streams, the last one open while m_inPage
    bool m_inPage = false;
};
