// SPDX-License-Identifier: MIT
#include "resources/ImageEncoder.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Turns a 16-colour palette picture into the bytes of a PNG, BMP or ICO file and writes them to
// disk. Each encoder builds its file in a string with the Put helpers, big-endian for PNG and
// little-endian for the other two, and packs two pixels a byte with the left one in the high half.
// PNG data goes through StoredZlib and PutChunk, which add the Adler-32 and CRC-32 checksums the
// format demands. WriteImageFile picks the encoder from the path's ending. The CRC table is
// computed at compile time from this function.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            // Bits are taken lowest first, so the polynomial is in its reflected form and the
            // register shifts right.
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

void PutBig32(std::string& out, std::uint32_t v) {
    out += static_cast<char>((v >> 24) & 0xFF);
    out += static_cast<char>((v >> 16) & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

void PutLittle16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void PutLittle32(std::string& out, std::uint32_t v) {
    PutLittle16(out, v & 0xFFFF);
    PutLittle16(out, v >> 16);
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    // Marked after the length has been written, because a PNG chunk's checksum covers its type and
    // data but not its length.
    const std::size_t start = out.size();
    out += type;
    out += data;
    PutBig32(out, Crc32(std::string_view(out).substr(start)));
}

// A zlib stream of stored (uncompressed) deflate blocks, at most 65535 bytes each.
std::string StoredZlib(std::string_view data) {
    std::string out;
    out += static_cast<char>(0x78);  // deflate, 32 KiB window
    out += static_cast<char>(0x01);  // no preset dictionary; (0x78 << 8 | 0x01) % 31 == 0
    std::size_t pos = 0;
    // The test comes last so that empty data still gets one block, marked final; a deflate stream
    // needs one.
    do {
        // 65535 is the most a block's 16-bit length can hold. For 70000 bytes the first block
        // takes 65535 and is not final, and the second takes the remaining 4465 and is.
        const std::size_t n = data.size() - pos < 65535 ? data.size() - pos : 65535;
        const bool last = pos + n == data.size();
        out += static_cast<char>(last ? 1 : 0);  // BFINAL, BTYPE 00
        PutLittle16(out, static_cast<std::uint32_t>(n));
        // The format repeats the length with its bits inverted, as a check for the reader: a full
        // block has 65535 followed by 0.
        PutLittle16(out, static_cast<std::uint32_t>(~n & 0xFFFF));
        out += data.substr(pos, n);
        pos += n;
    } while (pos < data.size());
    PutBig32(out, Adler32(data));
    return out;
}

int Index(const PaletteImage& image, int x, int y) {
    const int index = image.PixelAt(x, y);
    // A negative result from PixelAt becomes palette entry 0; packed as it is, its set bits would
    // spill over the neighbouring pixel.
    return index < 0 ? 0 : index;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    // Inverting on entry undoes the inversion on return, so a checksum can be continued: pass the
    // result for the first part as crc along with the second part.
    crc = ~crc;
    for (const char c : bytes) {
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

std::uint32_t Adler32(std::string_view bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : bytes) {
        // The cast keeps bytes above 127 from being added as negative numbers where char is
        // signed. Reducing at each step holds both sums below 65521, so each fits its 16-bit half
        // of the result. For the single byte "a" (97) both sums are 98.
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::string EncodePng(const PaletteImage& image, int scale) {
    // A scale outside 1 to 64 is clamped, not refused. Zero would otherwise be a divisor in the
    // pixel loop, and the upper bound limits the 32-pixel icon to 2048 pixels a side.
    if (scale < 1) {
        scale = 1;
    }
    if (scale > 64) {
        scale = 64;
    }
    const int width = image.width * scale;
    const int height = image.height * scale;

    std::string png("\x89PNG\r\n\x1a\n", 8);

    std::string header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(4);  // bit depth: two pixels a byte
    header += static_cast<char>(3);  // colour type: palette
    header += static_cast<char>(0);  // deflate
    header += static_cast<char>(0);  // adaptive filtering
    header += static_cast<char>(0);  // no interlace
    PutChunk(png, "IHDR", header);

    std::string palette;
    for (const Rgb& colour : kPalette16) {
        palette += static_cast<char>(colour.r);
        palette += static_cast<char>(colour.g);
        palette += static_cast<char>(colour.b);
    }
    PutChunk(png, "PLTE", palette);

    // An index outside the palette, such as -1, means no transparency: the chunk is left out and
    // the whole picture is opaque.
    if (image.transparentIndex >= 0 && image.transparentIndex < 16) {
        // Alpha of the entries up to the mask index; the others stay opaque.
        std::string alpha(static_cast<std::size_t>(image.transparentIndex) + 1, '\xFF');
        // With the icon's mask index 5 the chunk has six bytes, five of 0xFF and then this zero.
        alpha.back() = '\0';
        PutChunk(png, "tRNS", alpha);
    }

    std::string raw;
    // Rounded up so that an odd last pixel gets its own byte: 113 pixels take 57 bytes. The filter
    // byte before each row is counted separately in the reserve.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // filter type None
        for (int x = 0; x < width; x += 2) {
            // Dividing the output position by the scale repeats each source pixel in a square
            // block: at scale 2, columns 0 and 1 both read source column 0.
            const int hi = Index(image, x / scale, y / scale);
            const int lo = x + 1 < width ? Index(image, (x + 1) / scale, y / scale) : 0;
            raw += static_cast<char>((hi << 4) | lo);
        }
    }
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", "");
    return png;
}

std::string EncodeBmp(const PaletteImage& image) {
    // BMP rows are padded to a multiple of four bytes. The 113-pixel strip needs 57 bytes and gets
    // (452 + 31) / 32 * 4 = 60.
    const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(image.width) * 4 + 31) / 32) * 4;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(image.height);
    // The pixels start after the file header, the info header and sixteen palette entries of four
    // bytes, at byte 118.
    const std::uint32_t offset = 14 + 40 + 16 * 4;

    std::string bmp;
    bmp += "BM";
    PutLittle32(bmp, offset + pixelBytes);
    PutLittle32(bmp, 0);
    PutLittle32(bmp, offset);
    PutLittle32(bmp, 40);  // BITMAPINFOHEADER
    PutLittle32(bmp, static_cast<std::uint32_t>(image.width));
    PutLittle32(bmp, static_cast<std::uint32_t>(image.height));  // positive: bottom-up
    PutLittle16(bmp, 1);                                         // planes
    PutLittle16(bmp, 4);                                         // bits a pixel
    PutLittle32(bmp, 0);                                         // BI_RGB
    PutLittle32(bmp, pixelBytes);
    PutLittle32(bmp, 2835);  // 72 dots an inch
    PutLittle32(bmp, 2835);
    PutLittle32(bmp, 16);
    PutLittle32(bmp, 16);
    // Palette entries are blue, green, red and a zero byte, the reverse of the PNG palette's
    // order.
    for (const Rgb& colour : kPalette16) {
        bmp += static_cast<char>(colour.b);
        bmp += static_cast<char>(colour.g);
        bmp += static_cast<char>(colour.r);
        bmp += '\0';
    }
    // The positive height in the header promises the bottom row first, so the rows are written
    // from the last to the first.
    for (int y = image.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < image.width; x += 2) {
            const int hi = Index(image, x, y);
            const int lo = x + 1 < image.width ? Index(image, x + 1, y) : 0;
            row += static_cast<char>((hi << 4) | lo);
        }
        row.resize(rowBytes, '\0');
        bmp += row;
    }
    return bmp;
}

std::string EncodeIco(const PaletteImage& image) {
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    const std::uint32_t colourRow = ((width * 4 + 31) / 32) * 4;
    const std::uint32_t maskRow = ((width + 31) / 32) * 4;
    // Header, palette and both bitmaps together. For a 32 x 32 icon the rows take 16 and 4 bytes,
    // giving 104 + 20 * 32 = 744.
    const std::uint32_t imageBytes = 40 + 16 * 4 + (colourRow + maskRow) * height;

    std::string ico;
    PutLittle16(ico, 0);
    PutLittle16(ico, 1);  // an icon
    PutLittle16(ico, 1);  // one image
    // The directory has one byte for each side, in which 0 stands for 256.
    ico += static_cast<char>(width >= 256 ? 0 : width);
    ico += static_cast<char>(height >= 256 ? 0 : height);
    ico += static_cast<char>(16);  // colours
    ico += '\0';
    PutLittle16(ico, 1);  // planes
    PutLittle16(ico, 4);  // bits a pixel
    PutLittle32(ico, imageBytes);
    PutLittle32(ico, 6 + 16);
    PutLittle32(ico, 40);  // BITMAPINFOHEADER of the colour and mask bitmaps stacked
    PutLittle32(ico, width);
    // The header counts the rows of the colour bitmap and of the mask below it, hence twice the
    // picture's height.
    PutLittle32(ico, height * 2);
    PutLittle16(ico, 1);
    PutLittle16(ico, 4);
    PutLittle32(ico, 0);
    PutLittle32(ico, (colourRow + maskRow) * height);
    PutLittle32(ico, 0);
    PutLittle32(ico, 0);
    PutLittle32(ico, 16);
    PutLittle32(ico, 0);
    for (const Rgb& colour : kPalette16) {
        ico += static_cast<char>(colour.b);
        ico += static_cast<char>(colour.g);
        ico += static_cast<char>(colour.r);
        ico += '\0';
    }
    // Transparent pixels are black in the colour bitmap and set in the mask, so the screen
    // shows through them unchanged.
    const auto shown = [&](int x, int y) {
        const int index = image.PixelAt(x, y);
        return index < 0 || index == image.transparentIndex ? -1 : index;
    };
    for (int y = image.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < image.width; x += 2) {
            // Transparent pixels come back as -1 and must become index 0 before packing. The mask
            // loop tests for the -1 itself, so a pixel that really is index 0 stays opaque.
            const int hi = std::max(shown(x, y), 0);
            const int lo = x + 1 < image.width ? std::max(shown(x + 1, y), 0) : 0;
            row += static_cast<char>((hi << 4) | lo);
        }
        row.resize(colourRow, '\0');
        ico += row;
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::string row(maskRow, '\0');
        for (int x = 0; x < image.width; ++x) {
            if (shown(x, y) < 0) {
                // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x80 >> 2 = 0x20
                // in byte 1.
                row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            }
        }
        ico += row;
    }
    return ico;
}

bool WriteImageFile(const std::string& path, const PaletteImage& image, int scale) {
    // Matches endings that are wholly lower or wholly upper case. Anything else, a mixed ".Bmp"
    // included, is written as PNG, the one format that uses the scale.
    const auto endsWith = [&](const char* lower, const char* upper) {
        return path.size() >= 4 && (path.compare(path.size() - 4, 4, lower) == 0 ||
                                    path.compare(path.size() - 4, 4, upper) == 0);
    };
    const std::string bytes = endsWith(".bmp", ".BMP")   ? EncodeBmp(image)
                              : endsWith(".ico", ".ICO") ? EncodeIco(image)
                                                         : EncodePng(image, scale);
    // Binary mode keeps line-end translation away from the image bytes. An existing file is
    // emptied here, so a failure after this point leaves it incomplete.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed whether or not the write succeeded, and its result counts too, because buffered bytes
    // may reach the disk, and fail to, only at this point.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
