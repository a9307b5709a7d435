// SPDX-License-Identifier: MIT
#include "PdfDevice.h"

#include <cstdio>
#include <set>

#include "platform/files/SaveFile.h"
#include "platform/print/TabbedText.h"
#include "platform/print/TrueTypeFont.h"
#include "platform/text/AnsiText.h"

using namespace ansi_text;

namespace {

// Courier's bounding box above and below the baseline, and its advance, in 1/1000 em.
constexpr int kCourierTop = 805;
constexpr int kCourierBottom = 250;
// The same for every character, as Courier has a fixed pitch; GlyphOf gives it for the characters
// Courier draws.
constexpr int kCourierAdvance = 600;

int CeilPerMille(int size, int perMille) {
    return static_cast<int>((static_cast<long long>(size) * perMille + 999) / 1000);
}

// Rounds down, in contrast to CeilPerMille: one character at size 7 is 4.2 units and gives 4.
long long Advance(int fontSize, int length) {
    return static_cast<long long>(length) * fontSize * kCourierAdvance / 1000;
}

// A PDF string of WinAnsiEncoding bytes: '(', ')' and '\' escaped with a backslash, and every
// byte outside printable ASCII as a three-digit octal escape.
void AppendString(std::string& out, const std::string& bytes) {
    out += '(';
    for (const char ch : bytes) {
        // Through unsigned char, since a plain char may be negative for bytes from 0x80 up and
        // would fail the comparisons below.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escape[5];
            // Always three digits, so that a digit following in the text is not read as part of
            // the escape. Byte 0x80 becomes \200.
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += ')';
}

// UTF-16BE hex digits of a character: one unit, or a surrogate pair.
std::string Utf16Hex(char32_t c) {
    char hex[16];
    if (c < 0x10000) {
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
    } else {
        // For U+1F600 v is 0xF600: its upper ten bits 0x3D give D83D, its lower ten bits 0x200
        // give DE00, and the result is D83DDE00.
        const unsigned v = static_cast<unsigned>(c) - 0x10000;
        std::snprintf(hex, sizeof hex, "%04X%04X", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
    }
    return hex;
}

// A PDF text string for the document information: UTF-16BE with its byte-order mark, as hex.
std::string TextString(std::string_view text) {
    std::string out = "<FEFF";
    // UTF-8 is used if the whole text is valid as such, otherwise the ANSI code page. The title
    // "A" comes out as <FEFF0041>.
    for (const char32_t c : DecodeText(text, IsUtf8(text))) {
        out += Utf16Hex(c);
    }
    out += '>';
    return out;
}

// The ToUnicode map of an embedded font: CID i + 1 is character codes[i].
std::string ToUnicodeMap(const std::vector<char32_t>& codes) {
    std::string map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block may hold at most 100 entries, so 250 characters make blocks of 100, 100 and
    // 50.
    for (std::size_t first = 0; first < codes.size(); first += 100) {
        const std::size_t n = std::min<std::size_t>(100, codes.size() - first);
        map += std::to_string(n) + " beginbfchar\n";
        for (std::size_t i = first; i < first + n; ++i) {
            char cid[24];
            std::snprintf(cid, sizeof cid, "<%04X> <", static_cast<unsigned>(i + 1));
            map += cid;
            map += Utf16Hex(codes[i]);
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

// The page's frame around what was drawn: device units to points, y turned upwards from the
// printable area's bottom edge, and a clip to the printable area.
std::string PagePrologue() {
    char text[160];
    // The q opened here is closed by the Q that GetBytes writes after the page's content. The clip
    // rectangle comes after the scaling, so it is given in device units like the drawing itself.
    std::snprintf(text, sizeof text, "q\n%g 0 0 %g %d %d cm\n0 0 %d %d re W n\n",
                  1.0 / CPdfDevice::kUnitsPerPoint, 1.0 / CPdfDevice::kUnitsPerPoint,
                  CPdfDevice::kMargin / CPdfDevice::kUnitsPerPoint,
                  CPdfDevice::kMargin / CPdfDevice::kUnitsPerPoint, CPdfDevice::kPrintableWidth,
                  CPdfDevice::kPrintableHeight);
    return text;
}

// The remainder is written as the digit after the point, which is right only while a point has ten
// units.
std::string Points(int units) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d", units / CPdfDevice::kUnitsPerPoint,
                  units % CPdfDevice::kUnitsPerPoint);
    return text;
}

}  // namespace

// A TrueType font the document draws characters from, with the characters it drew: CID i + 1
// (the code in the content stream) is character codes[i], drawn with glyph glyphs[i].
struct CPdfDevice::EmbeddedFont {
    std::unique_ptr<TrueTypeFont> font;
    // From a character to its CID, so that a character drawn again reuses the number it got the
    // first time.
    std::map<char32_t, unsigned> cids;
    // codes, glyphs and widths run in parallel, with CID n at index n - 1, and must grow together.
    // Entries are never removed or reordered, because content already written refers to the CIDs.
    std::vector<char32_t> codes;
    std::vector<unsigned> glyphs;
    // Advances in 1/1000 em, used both to measure text and for the font's /W array.
    std::vector<int> widths;
};

// A size below 1 becomes 1. The metrics are computed from the corrected member, so m_fontSize has
// to be declared before m_metrics.
CPdfDevice::CPdfDevice(int fontSize)
    : m_fontSize(fontSize > 0 ? fontSize : 1), m_metrics(CourierMetrics(m_fontSize)) {}

// Defined here because destroying the fonts needs EmbeddedFont complete, which it is only in this
// file.
CPdfDevice::~CPdfDevice() = default;

const std::vector<std::string>& CPdfDevice::DefaultFontFiles() {
    // Fixed pitch first, as Courier is; then faces with a wide repertoire, CJK included.
    static const std::vector<std::string> files = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
        "/usr/share/fonts/truetype/freefont/FreeMono.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/truetype/arphic-gkai00mp/gkai00mp.ttf",
        "/usr/share/fonts/truetype/unfonts-core/UnDotum.ttf",
    };
    return files;
}

// Finds how to draw a character. Font -1 is Courier with an ANSI byte as code, a font from 0 up is
// an index into m_fonts with a CID as code, and -2 is a '?' standing in where no font file can be
// used. A character new to an embedded font is registered with it, so measuring text adds
// characters just as drawing does.
CPdfDevice::Glyph CPdfDevice::GlyphOf(char32_t c) {
    if (const int byte = UnicodeToAnsi(c); byte >= 0) {
        return {-1, static_cast<unsigned>(byte), kCourierAdvance};
    }
    // The first font that has the glyph; further font files are read only when needed.
    int chosen = -1;
    unsigned glyph = 0;
    for (std::size_t i = 0;; ++i) {
        if (i == m_fonts.size()) {
            std::unique_ptr<TrueTypeFont> next;
            // The counter moves on for files that fail to load as well, so each file is tried once
            // per document. A document that needs only ANSI characters reads none.
            while (next == nullptr && m_fontFilesTried < m_fontFiles.size()) {
                next = TrueTypeFont::Load(m_fontFiles[m_fontFilesTried++]);
            }
            if (next == nullptr) {
                break;
            }
            m_fonts.push_back(std::make_unique<EmbeddedFont>());
            m_fonts.back()->font = std::move(next);
        }
        glyph = m_fonts[i]->font->GlyphFor(c);
        // Glyph 0 is a TrueType font's missing glyph, so 0 means that this font lacks the
        // character.
        if (glyph != 0) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    if (chosen < 0 || m_fonts[static_cast<std::size_t>(chosen)]->codes.size() >= 0xFFFE) {
        chosen = -1;
    }
    if (chosen < 0) {
        if (m_fonts.empty() || m_fonts.front()->codes.size() >= 0xFFFE) {
            return {-2, '?', kCourierAdvance};
        }
        chosen = 0;  // no font has it: the missing glyph's box, the character in ToUnicode
    }
    EmbeddedFont& font = *m_fonts[static_cast<std::size_t>(chosen)];
    // CIDs count up from 1 in order of first use, leaving 0 to the missing glyph. try_emplace
    // changes nothing when the character is already there.
    const auto [it, added] = font.cids.try_emplace(c, static_cast<unsigned>(font.codes.size() + 1));
    if (added) {
        font.codes.push_back(c);
        font.glyphs.push_back(glyph);
        font.widths.push_back(font.font->Advance(glyph));
    }
    return {chosen, it->second, font.widths[it->second - 1]};
}

// Writes the characters as show operators, switching fonts where needed. The text position must
// already be set; each string then starts where the one before it ended.
void CPdfDevice::AppendRun(std::string& page, const std::u32string& run) {
    // One string per stretch of characters from the same font.
    int& current = m_textFont;
    std::string bytes;
    int bytesFont = -1;
    const auto flush = [&] {
        if (bytes.empty()) {
            return;
        }
        // m_textFont is the font last selected in the content stream, so a Tf is written only on a
        // change. Courier (-1) is /F1 and embedded font i is /F(i + 2), the names that GetBytes
        // puts into the page resources.
        if (bytesFont != current) {
            char op[48];
            std::snprintf(op, sizeof op, "/F%d %d Tf\n", bytesFont < 0 ? 1 : bytesFont + 2,
                          m_fontSize);
            page += op;
            current = bytesFont;
        }
        // Courier strings hold raw bytes that still need escaping, while strings for embedded
        // fonts are already hex digits.
        if (bytesFont < 0) {
            AppendString(page, bytes);
        } else {
            page += '<';
            page += bytes;
            page += '>';
        }
        page += " Tj\n";
        bytes.clear();
    };
    for (const char32_t c : run) {
        const Glyph glyph = GlyphOf(c);
        const int font = glyph.font == -2 ? -1 : glyph.font;
        if (font != bytesFont) {
            flush();
            bytesFont = font;
        }
        if (glyph.font == -2) {
            // No font file at all: a '?' that readers copy as the character it stands for.
            flush();
            page += "/Span << /ActualText <FEFF";
            page += Utf16Hex(c);
            page += "> >> BDC\n";
            // The text before was flushed ahead of BDC and the '?' is flushed ahead of EMC, so the
            // marked span covers this one character and nothing else.
            bytes.assign(1, '?');
            flush();
            page += "EMC\n";
        } else if (font < 0) {
            bytes += static_cast<char>(glyph.code);
        } else {
            char cid[16];
            // Four digits for each character, matching the two-byte codes that Identity-H and the
            // ToUnicode map's code space expect.
            std::snprintf(cid, sizeof cid, "%04X", glyph.code & 0xFFFF);
            bytes += cid;
        }
    }
    flush();
}

// At size 100 the ascent is 81 and the descent 25, so the height is 106, the internal leading 6
// and the character width 60.
TEXTMETRIC CPdfDevice::CourierMetrics(int fontSize) {
    TEXTMETRIC metrics;
    metrics.tmAscent = CeilPerMille(fontSize, kCourierTop);
    metrics.tmDescent = CeilPerMille(fontSize, kCourierBottom);
    metrics.tmHeight = metrics.tmAscent + metrics.tmDescent;
    metrics.tmInternalLeading = metrics.tmHeight - fontSize;
    metrics.tmExternalLeading = 0;
    metrics.tmAveCharWidth = static_cast<int>(Advance(fontSize, 1));
    metrics.tmMaxCharWidth = metrics.tmAveCharWidth;
    return metrics;
}

int CPdfDevice::FontSizeForHeight(int lineHeight) {
    // Tries multiples of 5 downwards, since a line is taller than its font size. A line height of
    // 106 starts at 105, whose height is 112, and settles on 100 with exactly 106. The result is
    // at least 5, even where that is too tall for the line.
    int size = (lineHeight / 5) * 5;
    while (size > 5 && CourierMetrics(size).tmHeight > lineHeight) {
        size -= 5;
    }
    return size > 5 ? size : 5;
}

void CPdfDevice::StartPage() {
    // A page still open is ended first, so a missing EndPage does not merge two pages.
    if (m_inPage) {
        EndPage();
    }
    m_pages.emplace_back();
    m_inPage = true;
}

void CPdfDevice::EndPage() {
    // The content stays in m_pages; the flag only makes the next drawing call open a new page.
    m_inPage = false;
}

bool CPdfDevice::GetTextMetrics(TEXTMETRIC* metrics) const {
    *metrics = m_metrics;
    return true;
}

CSize CPdfDevice::TabbedTextOut(int x, int y, const char* text, int count, int tabPositions,
                                const int* tabStops, int tabOrigin) {
    if (!m_inPage) {
        StartPage();
    }
    std::string& page = m_pages.back();
    // PDF measures y upwards and places text by its baseline, whereas y here is the top of the
    // character box counted downwards. With an ascent of 81, text at y 0 has its baseline 81 units
    // below the top edge.
    const int baseline = kPrintableHeight - (y + m_metrics.tmAscent);
    char op[96];
    std::snprintf(op, sizeof op, "BT\n/F1 %d Tf\n", m_fontSize);
    page += op;
    // Records the Tf just written for /F1, so that AppendRun starts from the font that is really
    // selected.
    m_textFont = -1;
    // Decided once for the whole text: a piece between two tabs could look like a different
    // encoding when judged alone. A negative count is taken as 0, as it would turn into a huge
    // size.
    const bool utf8 = IsUtf8(std::string_view(text, static_cast<std::size_t>(std::max(count, 0))));
    const int size = m_fontSize;
    const auto width = [this](const std::u32string& run) {
        long long thousandths = 0;
        for (const char32_t c : run) {
            thousandths += GlyphOf(c).advance;
        }
        return thousandths;
    };
    const int end = LayOutTabbedText(
        x, text, count, tabPositions, tabStops, tabOrigin, m_metrics.tmAveCharWidth,
        [&](const char* run, int length) {
            const std::u32string chars =
                DecodeText(std::string_view(run, static_cast<std::size_t>(length)), utf8);
            // The advances are summed in 1/1000 em and rounded down once per run, so errors do not
            // add up: five Courier characters at size 7 measure 21 units, not five times 4.
            return static_cast<int>(width(chars) * size / 1000);
        },
        [&](int runX, const char* run, int length) {
            // Each run sets an absolute position, so tab stops hold whatever the width of the text
            // before them.
            std::snprintf(op, sizeof op, "1 0 0 1 %d %d Tm\n", runX, baseline);
            page += op;
            AppendRun(page,
                      DecodeText(std::string_view(run, static_cast<std::size_t>(length)), utf8));
        });
    page += "ET\n";
    return {end - x, m_metrics.tmHeight};
}

std::string CPdfDevice::GetBytes() const {
    // A document nothing was drawn in still gets one blank page.
    const std::size_t pageCount = m_pages.empty() ? 1 : m_pages.size();
    // Objects: 1 catalog, 2 page tree, 3 font, 4 document information, then a page and its
    // content stream for every page.
    constexpr int kFirstPage = 5;
    // After the pages, six objects for each embedded font that was drawn from: the Type 0
    // font, its CID font, the font descriptor, the font file, the CID-to-glyph map and the
    // ToUnicode map.
    constexpr int kObjectsPerFont = 6;
    std::vector<std::size_t> usedFonts;
    for (std::size_t k = 0; k < m_fonts.size(); ++k) {
        // A font that was loaded only to look for a glyph, and drew nothing, is left out of the
        // file.
        if (!m_fonts[k]->codes.empty()) {
            usedFonts.push_back(k);
        }
    }
    const int firstFont = kFirstPage + 2 * static_cast<int>(pageCount);
    // Counts the free object 0 as well. Two pages and one font give pages 5 and 7 with contents 6
    // and 8, font objects 9 to 14, and a count of 15.
    const int objectCount = firstFont + kObjectsPerFont * static_cast<int>(usedFonts.size());
    std::vector<std::size_t> offsets(static_cast<std::size_t>(objectCount), 0);

    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    const auto beginObject = [&](int id) {
        // The cross-reference table needs the exact byte where each object starts, so every object
        // has to be begun through here, before any of its text is added.
        offsets[static_cast<std::size_t>(id)] = out.size();
        out += std::to_string(id) + " 0 obj\n";
    };
    const auto pageId = [](std::size_t index) { return kFirstPage + 2 * static_cast<int>(index); };

    beginObject(1);
    out += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    beginObject(2);
    out += "<< /Type /Pages /Kids [";
    for (std::size_t i = 0; i < pageCount; ++i) {
        if (i > 0) {
            out += ' ';
        }
        out += std::to_string(pageId(i));
        out += " 0 R";
    }
    out += "] /Count " + std::to_string(pageCount) + " >>\nendobj\n";
    beginObject(3);
    out +=
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>\n"
        "endobj\n";
    beginObject(4);
    out += "<< /Title " + TextString(m_title) + " /Producer (Kelmora) >>\nendobj\n";

    std::string fontResources = "/F1 3 0 R";
    for (std::size_t i = 0; i < usedFonts.size(); ++i) {
        // The name follows the font's place in m_fonts, as AppendRun wrote it, while the object
        // number follows its place among the used fonts. With two pages and fonts 0 and 2 used,
        // /F2 is object 9 and /F4 is object 15.
        fontResources += " /F" + std::to_string(usedFonts[i] + 2) + " " +
                         std::to_string(firstFont + kObjectsPerFont * static_cast<int>(i)) + " 0 R";
    }
    const std::string prologue = PagePrologue();
    const std::string mediaBox = "[0 0 " + Points(kPageWidth) + " " + Points(kPageHeight) + "]";
    for (std::size_t i = 0; i < pageCount; ++i) {
        const int id = pageId(i);
        beginObject(id);
        out += "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox + " /Resources << /Font << " +
               fontResources + " >> >> /Contents " + std::to_string(id + 1) + " 0 R >>\nendobj\n";
        static const std::string kNoPage;
        const std::string& body = m_pages.empty() ? kNoPage : m_pages[i];
        // Has to match the bytes written between stream and endstream, so a change to the closing
        // Q line must change the 2 as well.
        const std::size_t length = prologue.size() + body.size() + 2;  // and "Q\n"
        beginObject(id + 1);
        out += "<< /Length " + std::to_string(length) + " >>\nstream\n";
        out += prologue;
        out += body;
        out += "Q\nendstream\nendobj\n";
    }

    for (std::size_t i = 0; i < usedFonts.size(); ++i) {
        const EmbeddedFont& font = *m_fonts[usedFonts[i]];
        const TrueTypeFont& face = *font.font;
        const int id = firstFont + kObjectsPerFont * static_cast<int>(i);
        const auto ref = [id](int k) { return std::to_string(id + k) + " 0 R"; };
        // A subset's name carries a tag of six capital letters.
        std::string name = "KELMR";
        // The last letter tells the subsets apart; it repeats after 26 fonts.
        name += static_cast<char>('A' + static_cast<int>(i % 26));
        name += "+" + face.name();
        const auto stream = [&](int k, const std::string& data, const std::string& extra) {
            beginObject(id + k);
            // The length leaves out the line break before endstream, which is not part of the
            // data.
            out += "<< /Length " + std::to_string(data.size()) + extra + " >>\nstream\n";
            out += data;
            out += "\nendstream\nendobj\n";
        };

        beginObject(id);
        out += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
               " /Encoding /Identity-H /DescendantFonts [" + ref(1) + "] /ToUnicode " + ref(5) +
               " >>\nendobj\n";
        std::string widths;
        for (std::size_t c = 0; c < font.widths.size(); ++c) {
            if (c > 0) {
                widths += ' ';
            }
            // Each CID gets its own entry, as in "1 [602] 2 [602]"; CIDs not listed have the
            // default width of 1000.
            widths += std::to_string(c + 1);
            widths += " [";
            widths += std::to_string(font.widths[c]);
            widths += ']';
        }
        beginObject(id + 1);
        out += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
               " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
               " /FontDescriptor " +
               ref(2) + " /DW 1000 /W [" + widths + "] /CIDToGIDMap " + ref(4) + " >>\nendobj\n";
        beginObject(id + 2);
        out += "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" +
               std::to_string(face.bboxLeft()) + " " + std::to_string(face.bboxBottom()) + " " +
               std::to_string(face.bboxRight()) + " " + std::to_string(face.bboxTop()) +
               "] /ItalicAngle 0 /Ascent " + std::to_string(face.ascent()) + " /Descent " +
               std::to_string(face.descent()) + " /CapHeight " + std::to_string(face.ascent()) +
               " /StemV 80 /FontFile2 " + ref(3) + " >>\nendobj\n";
        // A set, since several characters can share a glyph, such as the missing glyph's box.
        const std::set<unsigned> glyphs(font.glyphs.begin(), font.glyphs.end());
        const std::string file = face.Subset(glyphs);
        stream(3, file, " /Length1 " + std::to_string(file.size()));
        // Two bytes for each CID, high byte first, with CID 0 left at glyph 0. Glyph 0x0123 for
        // CID 1 puts 01 and 23 into bytes 2 and 3. These are the face's own glyph numbers, so the
        // subset has to keep its glyphs under them.
        std::string map(2 * (font.glyphs.size() + 1), '\0');
        for (std::size_t c = 0; c < font.glyphs.size(); ++c) {
            map[2 * (c + 1)] = static_cast<char>(font.glyphs[c] >> 8);
            map[2 * (c + 1) + 1] = static_cast<char>(font.glyphs[c] & 0xFF);
        }
        stream(4, map, "");
        stream(5, ToUnicodeMap(font.codes), "");
    }

    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objectCount) + "\n0000000000 65535 f \n";
    for (int id = 1; id < objectCount; ++id) {
        char entry[24];
        // An entry must be exactly 20 bytes, the space before the line break included, because
        // readers find entries by multiplying.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n",
                      offsets[static_cast<std::size_t>(id)]);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objectCount) +
           " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

bool CPdfDevice::Save(const std::string& path, CFileException* error) const {
    // The whole document is built in memory before the file is opened. GetBytes changes nothing in
    // the device, so drawing can go on and the document can be saved again.
    const std::string bytes = GetBytes();
    CSaveFile file;
    if (!file.Open(path.c_str(), error)) {
        return false;
    }
    // CSaveFile raises the framework's file exception after dropping its temporary file;
    // here the exception becomes the result.
    try {
        file.Write(bytes.data(), bytes.size());
        // Inside the try because closing can fail as well, and the result is true only once it has
        // succeeded.
        file.Close();
    } catch (const CFileException& failure) {
        if (error != nullptr) {
            *error = failure;
        }
        return false;
    }
    return true;
}
