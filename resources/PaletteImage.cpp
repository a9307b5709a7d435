// SPDX-License-Identifier: MIT
#include "resources/PaletteImage.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

// Reads images kept as rows of hex digits, expands them to RGBA bytes and redraws them at other
// sizes. PixelAt does the reading for the rest and answers -1 for what it cannot read; ToRgba and
// BlockInk then fall back to index 0. ResizedImage maps each result pixel to a source block with
// BlockStart and BlockEnd, lets BlockInk choose one index for it, and stores the result as digits
// that PixelAt can read again.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

constexpr int kWhite = 15;

// The first source pixel of result pixel `at` of `target` along an axis of `source` pixels,
// and the first of the next one; the block is never empty.
int BlockStart(int at, int source, int target) {
    // The product is formed in 64 bits so that large sizes cannot overflow an int before the
    // division rounds down.
    return static_cast<int>(static_cast<long long>(at) * source / target);
}

// Shrinking 5 pixels to 2 gives the blocks 0 to 1 and 2 to 4. Growing 2 to 4 gives the starts 0,
// 0, 1, 1; the first block would end at 0, so its end is raised to 1.
int BlockEnd(int at, int source, int target) {
    const int end = BlockStart(at + 1, source, target);
    return end > BlockStart(at, source, target) ? end : BlockStart(at, source, target) + 1;
}

// Counts the indices in the block, with x1 and y1 exclusive. With no transparent index, a block
// holding F, F, F, 0 yields 0, since a single ink pixel outweighs any amount of white.
int BlockInk(const PaletteImage& source, int x0, int x1, int y0, int y1) {
    std::array<int, 16> counts{};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const int index = source.PixelAt(x, y);
            ++counts[static_cast<std::size_t>(index < 0 ? 0 : index)];
        }
    }
    int best = -1;
    for (int index = 0; index < 16; ++index) {
        if (index == kWhite || index == source.transparentIndex) {
            continue;
        }
        // The strict comparison keeps the lower index on a tie: two pixels of 1 and two of 4 give
        // 1.
        if (counts[static_cast<std::size_t>(index)] > 0 &&
            (best < 0 ||
             counts[static_cast<std::size_t>(index)] > counts[static_cast<std::size_t>(best)])) {
            best = index;
        }
    }
    if (best >= 0) {
        return best;
    }
    if (counts[kWhite] > 0 && kWhite != source.transparentIndex) {
        return kWhite;
    }
    // A non-empty block gets here when it holds just the transparent index, which may itself be
    // white.
    return source.transparentIndex >= 0 ? source.transparentIndex : 0;
}

}  // namespace

int PaletteImage::PixelAt(int x, int y) const {
    // The row count is checked apart from height, because rows is a separate span and may be
    // shorter.
    if (x < 0 || y < 0 || x >= width || y >= height || static_cast<std::size_t>(y) >= rows.size()) {
        return -1;
    }
    const std::string_view row = rows[static_cast<std::size_t>(y)];
    if (static_cast<std::size_t>(x) >= row.size()) {
        return -1;
    }
    return HexValue(row[static_cast<std::size_t>(x)]);
}

bool PaletteImage::IsWellFormed() const {
    // Sizes of zero or less are refused first, so the casts to size_t below see positive numbers.
    if (width <= 0 || height <= 0 || rows.size() != static_cast<std::size_t>(height)) {
        return false;
    }
    for (const std::string_view row : rows) {
        if (row.size() != static_cast<std::size_t>(width)) {
            return false;
        }
        for (const char c : row) {
            if (HexValue(c) < 0) {
                return false;
            }
        }
    }
    return true;
}

std::vector<std::uint8_t> ToRgba(const PaletteImage& image, int scale) {
    if (scale < 1) {
        scale = 1;
    }
    const std::size_t w = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(scale);
    const std::size_t h = static_cast<std::size_t>(image.height) * static_cast<std::size_t>(scale);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(w * h * 4);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            // Integer division repeats the source pixel: at scale 3, result columns 3, 4 and 5 all
            // read source column 1.
            const int index = image.PixelAt(static_cast<int>(x / static_cast<std::size_t>(scale)),
                                            static_cast<int>(y / static_cast<std::size_t>(scale)));
            const Rgb colour = kPalette16[static_cast<std::size_t>(index < 0 ? 0 : index)];
            pixels.push_back(colour.r);
            pixels.push_back(colour.g);
            pixels.push_back(colour.b);
            // An unreadable pixel takes the colour of index 0 but is fully transparent.
            pixels.push_back(index < 0 || index == image.transparentIndex ? 0 : 255);
        }
    }
    return pixels;
}

// A size below 1 becomes 1. The image starts with no rows and is given them at the end of the
// constructor, once the strings they view exist.
ResizedImage::ResizedImage(const PaletteImage& source, int width, int height)
    : m_image{width < 1 ? 1 : width, height < 1 ? 1 : height, {}, source.transparentIndex} {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    m_rows.reserve(static_cast<std::size_t>(m_image.height));
    for (int y = 0; y < m_image.height; ++y) {
        const int y0 = BlockStart(y, source.height, m_image.height);
        const int y1 = BlockEnd(y, source.height, m_image.height);
        std::string row;
        row.reserve(static_cast<std::size_t>(m_image.width));
        for (int x = 0; x < m_image.width; ++x) {
            const int x0 = BlockStart(x, source.width, m_image.width);
            const int x1 = BlockEnd(x, source.width, m_image.width);
            row += kDigits[BlockInk(source, x0, x1, y0, y1)];
        }
        m_rows.push_back(std::move(row));
    }
    // Views are taken only after the last row is added, because growing m_rows could move the
    // strings and leave earlier views dangling. Neither vector may change after this.
    m_views.assign(m_rows.begin(), m_rows.end());
    m_image.rows = m_views;
}
