// SPDX-License-Identifier: MIT
#include "TrueTypeFont.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace {

// Big-endian reads that give 0 past the end, so a damaged file reads as missing glyphs.
std::uint32_t U8(std::string_view d, std::size_t at) {
    // The cast to unsigned char keeps bytes of 0x80 and above from sign-extending into the high
    // bits that U16 and U32 combine.
    return at < d.size() ? static_cast<unsigned char>(d[at]) : 0;
}
std::uint32_t U16(std::string_view d, std::size_t at) {
    return (U8(d, at) << 8) | U8(d, at + 1);
}
int S16(std::string_view d, std::size_t at) {
    return static_cast<std::int16_t>(U16(d, at));
}
std::uint32_t U32(std::string_view d, std::size_t at) {
    return (U16(d, at) << 16) | U16(d, at + 2);
}

void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v >> 16);
    Put16(out, v & 0xFFFF);
}
// Overwrites in place, so the four bytes must already exist in `out`.
void Set32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    }
}

// The sum wraps modulo 2^32. A last partial word counts as zero-padded, because U32 reads 0 past
// the end: bytes 00 00 00 01 02 give 1 + 0x02000000. A table thus sums the same before and after
// its padding.
std::uint32_t CheckSum(std::string_view data) {
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < data.size(); at += 4) {
        sum += U32(data, at);
    }
    return sum;
}

// The tables a subset keeps: what a PDF reader needs of an embedded TrueType font.
constexpr std::string_view kKeptTables[] = {"OS/2", "cvt ", "fpgm", "glyf", "head",
                                            "hhea", "hmtx", "loca", "maxp", "prep"};

}  // namespace

std::unique_ptr<TrueTypeFont> TrueTypeFont::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without a slash, rfind gives npos and npos + 1 is 0, so the whole path is kept.
    // "fonts/My-Font.ttf" becomes "My-Font" here and "MyFont" in FromBytes.
    std::string name = path.substr(path.rfind('/') + 1);
    name = name.substr(0, name.rfind('.'));
    return FromBytes(std::move(bytes), std::move(name));
}

std::unique_ptr<TrueTypeFont> TrueTypeFont::FromBytes(std::string bytes, std::string name) {
    std::unique_ptr<TrueTypeFont> font(new TrueTypeFont);
    // The bytes must be in their final place before Parse, since m_cmap is a view into m_bytes.
    // Changing m_bytes later would leave that view dangling.
    font->m_bytes = std::move(bytes);
    // A PDF name: letters and digits only.
    for (const char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            font->m_name += c;
        }
    }
    if (font->m_name.empty()) {
        font->m_name = "Font";
    }
    return font->Parse() ? std::move(font) : nullptr;
}

// Scans the directory of 16-byte records that follows the 12-byte header. An absent table and one
// reaching past the end of the file both come back empty.
std::string_view TrueTypeFont::Table(std::string_view tag) const {
    const std::string_view d = m_bytes;
    const std::uint32_t count = U16(d, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
        if (d.substr(record, 4) == tag) {
            const std::size_t offset = U32(d, record + 8);
            const std::size_t length = U32(d, record + 12);
            // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids
            // a sum that could overflow.
            if (offset > d.size() || length > d.size() - offset) {
                return {};
            }
            return d.substr(offset, length);
        }
    }
    return {};
}

bool TrueTypeFont::Parse() {
    const std::string_view d = m_bytes;
    const std::uint32_t version = U32(d, 0);
    if (version != 0x00010000 && version != 0x74727565) {  // TrueType outlines only
        return false;
    }
    const std::string_view head = Table("head");
    const std::string_view hhea = Table("hhea");
    const std::string_view maxp = Table("maxp");
    // These sizes cover the fixed offsets read below, and also the bytes of 'head' that Subset
    // overwrites without a check of its own.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || Table("glyf").empty() ||
        Table("loca").empty() || Table("hmtx").empty()) {
        return false;
    }
    m_unitsPerEm = static_cast<int>(U16(head, 18));
    // Scale divides by this value, so zero must be refused.
    if (m_unitsPerEm <= 0) {
        return false;
    }
    m_xMin = S16(head, 36);
    m_yMin = S16(head, 38);
    m_xMax = S16(head, 40);
    m_yMax = S16(head, 42);
    m_longLoca = S16(head, 50) != 0;
    m_ascent = S16(hhea, 4);
    m_descent = S16(hhea, 6);
    m_metricCount = U16(hhea, 34);
    m_glyphCount = U16(maxp, 4);
    // Advance subtracts 1 from the metric count, which would wrap at zero.
    if (m_metricCount == 0 || m_glyphCount == 0) {
        return false;
    }

    // The Unicode subtable: full repertoire (3, 10 or 0, 4, format 12) before the BMP one.
    const std::string_view cmap = Table("cmap");
    const std::uint32_t subtables = U16(cmap, 2);
    int best = 0;
    for (std::uint32_t i = 0; i < subtables; ++i) {
        const std::size_t record = 4 + 8 * static_cast<std::size_t>(i);
        const std::uint32_t platform = U16(cmap, record);
        const std::uint32_t encoding = U16(cmap, record + 2);
        const std::size_t offset = U32(cmap, record + 4);
        if (offset >= cmap.size()) {
            continue;
        }
        const std::uint32_t format = U16(cmap, offset);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        const int rank = !unicode ? 0 : format == 12 ? 2 : format == 4 ? 1 : 0;
        // Strictly greater, so the first of equally ranked subtables wins, while a format 12 one
        // replaces a format 4 one in whichever order they come.
        if (rank > best) {
            best = rank;
            m_cmap = cmap.substr(offset);
        }
    }
    return true;  // without a Unicode subtable every character reads as missing
}

unsigned TrueTypeFont::GlyphFor(char32_t c) const {
    const std::string_view t = m_cmap;
    unsigned glyph = 0;
    if (t.empty()) {
        return 0;
    }
    if (U16(t, 0) == 12) {
        const std::uint32_t groups = U32(t, 12);
        // Binary search, which relies on the groups being sorted by character. Each holds a first
        // character, a last one and the first one's glyph: in a group from 0x1F600 with glyph 900,
        // 0x1F602 gives 902.
        std::uint32_t low = 0, high = groups;
        while (low < high) {
            const std::uint32_t mid = low + (high - low) / 2;
            const std::size_t at = 16 + 12 * static_cast<std::size_t>(mid);
            if (c < U32(t, at)) {
                high = mid;
            } else if (c > U32(t, at + 4)) {
                low = mid + 1;
            } else {
                glyph = U32(t, at + 8) + (c - U32(t, at));
                break;
            }
        }
    } else if (c <= 0xFFFF) {
        // The table stores twice the segment count. Four parallel arrays follow, with two spare
        // bytes after the first: 3 segments put the ends at 14, starts at 22, deltas at 28 and
        // ranges at 34.
        const std::size_t segments = U16(t, 6) / 2;
        const std::size_t ends = 14, starts = ends + 2 * segments + 2;
        const std::size_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
        for (std::size_t s = 0; s < segments; ++s) {
            // Segments are ordered by end, so the first one ending at or after `c` decides. If it
            // starts after `c`, the character lies in a gap and stays glyph 0.
            if (c > U16(t, ends + 2 * s)) {
                continue;
            }
            const std::uint32_t start = U16(t, starts + 2 * s);
            if (c >= start) {
                const std::uint32_t delta = U16(t, deltas + 2 * s);
                const std::uint32_t range = U16(t, ranges + 2 * s);
                if (range == 0) {
                    // The delta works modulo 65536: 0x41 with delta 0xFFE3 gives 0x10024, masked
                    // to glyph 0x24.
                    glyph = (c + delta) & 0xFFFF;
                } else {
                    // The range offset counts from its own position in the table, hence the
                    // repeated address of that entry.
                    const std::uint32_t g = U16(t, ranges + 2 * s + range + 2 * (c - start));
                    glyph = g == 0 ? 0 : (g + delta) & 0xFFFF;
                }
            }
            break;
        }
    }
    return glyph < m_glyphCount ? glyph : 0;
}

int TrueTypeFont::Advance(unsigned glyph) const {
    // Glyphs past the last full metric share its advance: with 3 metrics, glyph 10 reads record 2,
    // at byte 8.
    const unsigned metric = std::min(glyph, m_metricCount - 1);
    return Scale(static_cast<int>(U16(Table("hmtx"), 4 * static_cast<std::size_t>(metric))));
}

std::string_view TrueTypeFont::GlyphData(unsigned glyph) const {
    const std::string_view loca = Table("loca");
    const std::string_view glyf = Table("glyf");
    if (glyph >= m_glyphCount) {
        return {};
    }
    // Short offsets are stored halved, so entries 50 and 80 mean bytes 100 to 160. The next
    // glyph's entry marks the end, and equal entries mean a glyph with no outline.
    const std::size_t begin =
        m_longLoca ? U32(loca, 4 * std::size_t{glyph}) : 2 * U16(loca, 2 * std::size_t{glyph});
    const std::size_t end = m_longLoca ? U32(loca, 4 * std::size_t{glyph} + 4)
                                       : 2 * U16(loca, 2 * std::size_t{glyph} + 2);
    if (begin >= end || end > glyf.size()) {
        return {};
    }
    return glyf.substr(begin, end - begin);
}

std::string TrueTypeFont::Subset(const std::set<unsigned>& glyphs) const {
    // The glyphs kept: those asked for, glyph 0, and every component of a composite.
    std::set<unsigned> kept;
    std::vector<unsigned> pending(glyphs.begin(), glyphs.end());
    pending.push_back(0);
    while (!pending.empty()) {
        const unsigned glyph = pending.back();
        pending.pop_back();
        // A failed insert means the glyph was already handled, which also ends the walk when
        // composites refer to each other in a circle.
        if (glyph >= m_glyphCount || !kept.insert(glyph).second) {
            continue;
        }
        const std::string_view data = GlyphData(glyph);
        // A negative contour count marks a composite, whose component records start after the
        // 10-byte header.
        if (data.size() < 10 || S16(data, 0) >= 0) {
            continue;
        }
        for (std::size_t at = 10; at + 4 <= data.size();) {
            const std::uint32_t flags = U16(data, at);
            pending.push_back(U16(data, at + 2));
            // A record's length depends on its flags: 0x0029 means word arguments, one scale and
            // more to follow, so 4 + 4 + 2 = 10 bytes.
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            at += (flags & 0x0008) ? 2 : (flags & 0x0040) ? 4 : (flags & 0x0080) ? 8 : 0;
            if ((flags & 0x0020) == 0) {
                break;
            }
        }
    }

    // The new 'glyf' and a long 'loca' over it.
    std::string glyf, loca;
    // Dropped glyphs still get an entry, equal to the next one. Numbers therefore stay the same,
    // and component references and the copied 'hmtx' remain valid.
    for (unsigned glyph = 0; glyph < m_glyphCount; ++glyph) {
        Put32(loca, static_cast<std::uint32_t>(glyf.size()));
        if (kept.count(glyph) != 0) {
            glyf += GlyphData(glyph);
            glyf.resize((glyf.size() + 3) & ~std::size_t{3}, '\0');
        }
    }
    // One entry more than there are glyphs, giving the last glyph its end.
    Put32(loca, static_cast<std::uint32_t>(glyf.size()));

    // The map's byte order is the ascending tag order the directory needs, and both loops below
    // depend on walking it identically.
    std::map<std::string_view, std::string> tables;
    for (const std::string_view tag : kKeptTables) {
        const std::string_view data = Table(tag);
        if (!data.empty()) {
            tables[tag] = std::string(data);
        }
    }
    tables["glyf"] = glyf;
    tables["loca"] = loca;
    std::string& head = tables["head"];
    // It has to be zero while the checksums of 'head' and of the whole file are taken.
    Set32(head, 8, 0);  // checkSumAdjustment, set below
    head[50] = 0;
    head[51] = 1;  // long offsets

    const auto count = static_cast<std::uint32_t>(tables.size());
    std::uint32_t power = 1, log = 0;
    // Finds the largest power of two not above the count. Ten tables give power 8 and log 3, so
    // the header fields are 128, 3 and 32.
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    std::string out;
    Put32(out, 0x00010000);
    Put16(out, count);
    Put16(out, power * 16);
    Put16(out, log);
    Put16(out, count * 16 - power * 16);
    std::size_t offset = 12 + 16 * static_cast<std::size_t>(count);
    std::size_t headOffset = 0;
    for (const auto& [tag, data] : tables) {
        out += tag;
        Put32(out, CheckSum(data));
        Put32(out, static_cast<std::uint32_t>(offset));
        // The length is written unpadded, while the offset advances by the padded size, matching
        // the padding added when the data is appended.
        Put32(out, static_cast<std::uint32_t>(data.size()));
        if (tag == "head") {
            headOffset = offset;
        }
        offset += (data.size() + 3) & ~std::size_t{3};
    }
    for (const auto& [tag, data] : tables) {
        out += data;
        out.resize((out.size() + 3) & ~std::size_t{3}, '\0');
    }
    // Must be the last change: it makes the words of the finished file sum to the constant, and
    // any later edit would break that.
    Set32(out, headOffset + 8, 0xB1B0AFBAu - CheckSum(out));
    return out;
}
