#include "resources/PaletteImage.h"

#include <cstddef>

namespace {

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

}  // namespace

int PaletteImage::PixelAt(int x, int y) const {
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
            const int index = image.PixelAt(static_cast<int>(x / static_cast<std::size_t>(scale)),
                                            static_cast<int>(y / static_cast<std::size_t>(scale)));
            const Rgb colour = kPalette16[static_cast<std::size_t>(index < 0 ? 0 : index)];
            pixels.push_back(colour.r);
            pixels.push_back(colour.g);
            pixels.push_back(colour.b);
            pixels.push_back(index < 0 || index == image.transparentIndex ? 0 : 255);
        }
    }
    return pixels;
}
