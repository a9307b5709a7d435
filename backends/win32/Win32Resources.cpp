// SPDX-License-Identifier: MIT
#include "Win32Resources.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "resources/Bitmaps.h"
#include "resources/ResourceIds.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

namespace {

// A top-down 32-bit bitmap of `image`, with `transparent` for its "no colour" pixels.
HBITMAP MakeBitmap(const PaletteImage& image, COLORREF transparent) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    // A negative height puts the top row first in memory, so y needs no flipping below.
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        return bitmap;
    }
    auto* pixels = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int index = image.PixelAt(x, y);
            // Rows of 32-bit pixels need no padding: in an image 16 wide, x = 3, y = 2 starts at
            // byte (2 * 16 + 3) * 4 = 140. The bytes run blue, green, red.
            std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * image.width + x) * 4;
            // Negative indices are caught here, before they could index the palette.
            if (index < 0 || index == image.transparentIndex) {
                p[0] = GetBValue(transparent);
                p[1] = GetGValue(transparent);
                p[2] = GetRValue(transparent);
            } else {
                const Rgb& c = kPalette16[static_cast<std::size_t>(index)];
                p[0] = c.b;
                p[1] = c.g;
                p[2] = c.r;
            }
            p[3] = 0;
        }
    }
    return bitmap;
}

// Transparent pixels are black in the colour bitmap and set in the mask, the pairing that leaves
// the screen unchanged there.
HICON MakeIcon(const PaletteImage& image) {
    HBITMAP colour = MakeBitmap(image, RGB(0, 0, 0));
    // The mask: one bit a pixel, rows padded to 16 bits, set where the icon shows no colour.
    const int stride = ((image.width + 15) / 16) * 2;
    // A width of 17 takes (32 / 16) * 2 = 4 bytes a row.
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(stride) * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int index = image.PixelAt(x, y);
            if (index < 0 || index == image.transparentIndex) {
                // The leftmost pixel is the top bit of its byte: x = 10 sets 0x20 in the row's
                // second byte.
                mask[static_cast<std::size_t>(y) * stride + x / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    HBITMAP maskBitmap = CreateBitmap(image.width, image.height, 1, 1, mask.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = maskBitmap;
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are released here whether or not it
    // succeeded.
    DeleteObject(colour);
    DeleteObject(maskBitmap);
    return icon;
}

}  // namespace

// Built on the first call, with the button face colour of that moment; later calls share the
// handle, so callers must not delete it.
HBITMAP ToolBarBitmap() {
    static HBITMAP bitmap = MakeBitmap(GetToolBarImage(), GetSysColor(COLOR_BTNFACE));
    return bitmap;
}

// The lookup runs once, and every caller gets the same handle.
HICON ApplicationIcon() {
    static HICON icon = [] {
        HICON own = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
        return own != nullptr ? own : MakeIcon(GetIconImage());
    }();
    return icon;
}
