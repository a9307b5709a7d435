// SPDX-License-Identifier: MIT
// A 16-colour image as the resource script holds one: the standard 16-colour palette and
// rows of palette indices, one hex digit a pixel. One index may stand for "no colour" (the
// icon's mask, the toolbar's button face). Drawing it is the platform's; ToRgba gives the
// pixels in a form any toolkit takes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Rgb {
    std::uint8_t r, g, b;
};

// The standard 16 colours in palette order.
inline constexpr std::array<Rgb, 16> kPalette16{{
    {0x00, 0x00, 0x00},  // 0 black
    {0x80, 0x00, 0x00},  // 1 dark red
    {0x00, 0x80, 0x00},  // 2 dark green
    {0x80, 0x80, 0x00},  // 3 dark yellow
    {0x00, 0x00, 0x80},  // 4 dark blue
    {0x80, 0x00, 0x80},  // 5 dark magenta
    {0x00, 0x80, 0x80},  // 6 dark cyan
    {0xC0, 0xC0, 0xC0},  // 7 light grey
    {0x80, 0x80, 0x80},  // 8 dark grey
    {0xFF, 0x00, 0x00},  // 9 red
    {0x00, 0xFF, 0x00},  // A green
    {0xFF, 0xFF, 0x00},  // B yellow
    {0x00, 0x00, 0xFF},  // C blue
    {0xFF, 0x00, 0xFF},  // D magenta
    {0x00, 0xFF, 0xFF},  // E cyan
    {0xFF, 0xFF, 0xFF},  // F white
}};

struct PaletteImage {
    int width;
    int height;
    std::span<const std::string_view> rows;  // `height` rows of `width` hex digits
    int transparentIndex;                    // the index that shows no colour; -1 for none

    // The palette index at x, y; -1 outside the image or where the row holds no hex digit.
    int PixelAt(int x, int y) const;
    // Every row has `width` digits and every digit is a palette index.
    bool IsWellFormed() const;
};

// The pixels as R, G, B, A bytes, row by row from the top, each pixel repeated `scale`
// times both ways. The transparent index gets alpha 0, every other pixel alpha 255.
std::vector<std::uint8_t> ToRgba(const PaletteImage& image, int scale = 1);

// A picture redrawn at another size without blending: every pixel of the result has one of
// the source's palette indices. Each result pixel stands for a block of source pixels (one
// pixel or more); growing repeats pixels (nearest neighbour, so at a whole factor every source
// pixel becomes an equal square), shrinking keeps the block's ink: its most frequent index
// that is neither white nor the transparent index, else white, else transparent (ties go to
// the lower index). Thin outlines and text lines so survive halving.
class ResizedImage {
  public:
    ResizedImage(const PaletteImage& source, int width, int height);
    ResizedImage(const ResizedImage&) = delete;
    ResizedImage& operator=(const ResizedImage&) = delete;

    const PaletteImage& Image() const { return m_image; }

  private:
    std::vector<std::string> m_rows;
    std::vector<std::string_view> m_views;
    PaletteImage m_image;
};
