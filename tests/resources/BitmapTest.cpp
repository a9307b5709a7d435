// SPDX-License-Identifier: MIT
// The icon and the toolbar bitmap, and the PNG and BMP writers.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "resources/Bitmaps.h"
#include "resources/ImageEncoder.h"
#include "tests/support/TempDir.h"

namespace {

// Takes encoded images apart byte by byte and compares them with the palette pictures they came
// from. Big32 reads the PNG and zlib fields, Little the BMP fields and the lengths of stored
// blocks; both need their bytes to lie inside the string. For a PNG, ReadChunks splits the file,
// InflateStored unpacks the pixel data, and the test follows each pixel back through the scale to
// its source. Resized pictures are held to rows of hex digits, one digit for a palette index.
std::uint32_t Big32(const std::string& bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// Goes from the highest byte down, shifting what it has by eight bits, so the byte at the lowest
// address ends up lowest: 76 00 in hex with size 2 gives 118. A size above 4 would shift the first
// bytes out.
std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

// The length and the CRC are checked during reading and not kept.
struct Chunk {
    std::string type;
    std::string data;
};

// The chunks of a PNG file, each CRC checked.
std::vector<Chunk> ReadChunks(const std::string& png) {
    std::vector<Chunk> chunks;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::size_t at = 8;
    // A chunk needs 12 bytes besides its data: four each for length, type and CRC. IEND, which has
    // no data, therefore still fits, and bytes left over at the end show up in the size check
    // after the loop.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = Big32(png, at);
        Chunk chunk{png.substr(at + 4, 4), png.substr(at + 8, length)};
        // The CRC covers the type and the data but not the length, hence the start at + 4 and the
        // 4 added to the length.
        EXPECT_EQ(Big32(png, at + 8 + length), Crc32(png.substr(at + 4, 4 + length))) << chunk.type;
        chunks.push_back(chunk);
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    return chunks;
}

// The data of a zlib stream made of stored blocks.
std::string InflateStored(const std::string& zlib) {
    // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x7801 is
    // 30721, or 31 times 991.
    EXPECT_EQ(
        (static_cast<unsigned char>(zlib[0]) * 256 + static_cast<unsigned char>(zlib[1])) % 31, 0);
    std::string data;
    std::size_t at = 2;
    for (;;) {
        const int header = static_cast<unsigned char>(zlib[at]);
        // Bits 1 and 2 give the block type, zero for stored, and bit 0 marks the last block.
        // Stored data ends on a byte boundary, so the next header can be read as a whole byte.
        EXPECT_EQ(header & 6, 0) << "not a stored block";
        const std::uint32_t length = Little(zlib, at + 1, 2);
        // The length is followed by its complement in 16 bits. The mask drops the upper half of
        // the 32-bit value: for length 5 the field holds 0xFFFA.
        EXPECT_EQ(Little(zlib, at + 3, 2), ~length & 0xFFFF);
        data += zlib.substr(at + 5, length);
        at += 5 + length;
        if (header & 1) {
            break;
        }
    }
    // The checksum is taken over the unpacked data and, unlike the block lengths, is stored high
    // byte first. Nothing may follow its four bytes.
    EXPECT_EQ(Big32(zlib, at), Adler32(data));
    EXPECT_EQ(at + 4, zlib.size());
    return data;
}

TEST(Icon, ThirtyTwoSquareInSixteenColours) {
    const PaletteImage& icon = GetIconImage();
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    EXPECT_TRUE(icon.IsWellFormed());
    std::set<int> colours;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const int index = icon.PixelAt(x, y);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 16);
            colours.insert(index);
        }
    }
    EXPECT_GE(colours.size(), 6u);  // a picture, not a blot
    EXPECT_EQ(icon.PixelAt(0, 0), icon.transparentIndex);
}

TEST(ToolBarBitmap, StripOfSevenImagesAndAnUnusedColumn) {
    const PaletteImage& strip = GetToolBarImage();
    // Seven images of 16 columns fill columns 0 to 111; column 112 is the one left over.
    EXPECT_EQ(strip.width, 113);
    EXPECT_EQ(strip.height, 15);
    EXPECT_TRUE(strip.IsWellFormed());
    const int face = strip.transparentIndex;
    EXPECT_EQ(face, 7);  // light grey, shown as the button face
    std::set<std::string> images;
    for (int image = 0; image < kToolBarImageCount; ++image) {
        std::string pixels;
        bool drawn = false;
        for (int y = 0; y < strip.height; ++y) {
            for (int x = image * 16; x < image * 16 + 16; ++x) {
                const int index = strip.PixelAt(x, y);
                ASSERT_GE(index, 0);
                // Turns an index into a letter, 7 into h, so that an image becomes one string of
                // 240 characters and the set can count the different ones.
                pixels += static_cast<char>('a' + index);
                drawn = drawn || index != face;
            }
        }
        EXPECT_TRUE(drawn) << image;
        images.insert(pixels);
    }
    EXPECT_EQ(images.size(), 7u);  // seven different pictures
    for (int y = 0; y < strip.height; ++y) {
        EXPECT_EQ(strip.PixelAt(112, y), face);
    }
}

TEST(PaletteImage, PixelsOutsideReadAsNone) {
    const PaletteImage& icon = GetIconImage();
    // Column 32 and row 32 are the first ones past the edge. The answer -1 can't be mistaken for a
    // palette index.
    EXPECT_EQ(icon.PixelAt(-1, 0), -1);
    EXPECT_EQ(icon.PixelAt(32, 0), -1);
    EXPECT_EQ(icon.PixelAt(0, 32), -1);
}

TEST(PaletteImage, RgbaWithTheMaskClear) {
    const PaletteImage& icon = GetIconImage();
    const std::vector<std::uint8_t> rgba = ToRgba(icon, 2);
    // At scale 2 the 32 pixels of a side become 64, with four bytes for each pixel.
    ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
    EXPECT_EQ(rgba[3], 0);  // the corner is masked
    // Pixel (4, 2) of the picture, at (9, 5) scaled: the page's white.
    ASSERT_EQ(icon.PixelAt(4, 2), 15);
    // Row 5 of 64 pixels plus 9 is pixel 329, which starts at byte 1316. Dividing 9 and 5 by the
    // scale gives back (4, 2).
    const std::size_t at = (5u * 64u + 9u) * 4u;
    EXPECT_EQ((std::vector<int>{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]}),
              (std::vector<int>{255, 255, 255, 255}));
}

TEST(Checksums, KnownValues) {
    // The nine digits are the customary check input for CRC-32. For empty input Adler-32 gives 1,
    // because its low sum starts at one.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Adler32("Wikipedia"), 0x11E60398u);
    EXPECT_EQ(Adler32(""), 1u);
}

class PngTest : public testing::TestWithParam<int> {};

TEST_P(PngTest, DecodesToThePictureAtItsScale) {
    const int scale = GetParam();
    const PaletteImage& image = GetToolBarImage();
    const std::vector<Chunk> chunks = ReadChunks(EncodePng(image, scale));
    ASSERT_EQ(chunks.size(), 5u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "PLTE");
    EXPECT_EQ(chunks[2].type, "tRNS");
    EXPECT_EQ(chunks[3].type, "IDAT");
    EXPECT_EQ(chunks[4].type, "IEND");

    const std::string& header = chunks[0].data;
    const int width = static_cast<int>(Big32(header, 0));
    const int height = static_cast<int>(Big32(header, 4));
    EXPECT_EQ(width, 113 * scale);
    EXPECT_EQ(height, 15 * scale);
    // After width and height come bit depth 4, colour type 3 for a palette, and zeros for
    // compression, filter and interlace.
    EXPECT_EQ(header.substr(8), std::string("\x04\x03\x00\x00\x00", 5));
    // Sixteen entries of three bytes, so entry 7 starts at byte 21.
    EXPECT_EQ(chunks[1].data.size(), 48u);
    EXPECT_EQ(chunks[1].data.substr(21, 3), "\xC0\xC0\xC0");  // entry 7, light grey
    // One alpha value per palette entry. The list may stop after entry 7, since a PNG reader takes
    // the entries beyond it as opaque.
    EXPECT_EQ(chunks[2].data, std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00", 8));

    const std::string raw = InflateStored(chunks[3].data);
    // Two pixels share a byte and an odd width rounds up: 113 pixels take 57 bytes. With the
    // filter byte in front a row is 58 bytes, and 15 rows make 870.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
    ASSERT_EQ(raw.size(), (rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * (rowBytes + 1);
        // Filter type 0 means the row is stored as it is, so the pixels below can be read without
        // undoing a filter.
        ASSERT_EQ(raw[row], '\0');
        for (int x = 0; x < width; ++x) {
            const int byte =
                static_cast<unsigned char>(raw[row + 1 + static_cast<std::size_t>(x / 2)]);
            // The left pixel of a pair sits in the high four bits.
            const int index = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
            ASSERT_EQ(index, image.PixelAt(x / scale, y / scale)) << x << "," << y;
        }
    }
}

// Scale 40 makes an image larger than one stored block holds.
INSTANTIATE_TEST_SUITE_P(Scales, PngTest, testing::Values(1, 2, 40));

// A picture redrawn at another size keeps the source's indices and draws no blend.
constexpr std::array<std::string_view, 4> kTiles{{
    "5F0F",
    "5FFF",
    "F4F5",
    "4455",
}};
const PaletteImage kTileImage{4, 4, kTiles, 5};

struct ResizeRow {
    int width;
    int height;
    std::vector<std::string_view> rows;
};

class ResizeTest : public testing::TestWithParam<ResizeRow> {};

TEST_P(ResizeTest, TakesEachPixelFromItsBlock) {
    const ResizeRow& row = GetParam();
    const ResizedImage resized(kTileImage, row.width, row.height);
    const PaletteImage& image = resized.Image();
    ASSERT_TRUE(image.IsWellFormed());
    EXPECT_EQ(image.transparentIndex, 5);
    EXPECT_EQ(std::vector<std::string_view>(image.rows.begin(), image.rows.end()), row.rows);
}

// In the 2x2 row the top left block holds 5, F, 5, F and gives F; the top right holds 0 and three
// F and gives 0; the lower left has F and three 4 and gives 4; the lower right has F and three 5
// and gives F. Reduced to one pixel, the picture gives 4 although it also contains a 0.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ResizeTest,
    testing::Values(
        // The same size: the same picture.
        ResizeRow{4, 4, {"5F0F", "5FFF", "F4F5", "4455"}},
        // Halving keeps the ink (black over white, blue over transparent); a block of white
        // and transparent is white, and transparent only when all of it is.
        ResizeRow{2, 2, {"F0", "4F"}}, ResizeRow{1, 1, {"4"}},
        // A whole factor repeats each pixel as a square.
        ResizeRow{8, 4, {"55FF00FF", "55FFFFFF", "FF44FF55", "44445555"}},
        // One and a half: every other pixel is repeated.
        ResizeRow{6, 6, {"55F00F", "55F00F", "55FFFF", "FF4FF5", "FF4FF5", "444555"}}),
    [](const testing::TestParamInfo<ResizeRow>& info) {
        // The size is the test's name, so two rows of the same size would clash.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST(Icon, ShrinksWithoutLosingItsOutline) {
    const ResizedImage small(GetIconImage(), 16, 16);
    const PaletteImage& icon = small.Image();
    ASSERT_TRUE(icon.IsWellFormed());
    std::set<int> colours;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            colours.insert(icon.PixelAt(x, y));
        }
    }
    EXPECT_TRUE(colours.count(0)) << "the black outline";
    EXPECT_TRUE(colours.count(15)) << "the white pages";
    EXPECT_TRUE(colours.count(5)) << "the transparent surround";
}

TEST(Bmp, FourBitBottomUpWithTheColourTable) {
    const PaletteImage& icon = GetIconImage();
    const std::string bmp = EncodeBmp(icon);
    // File header, info header, 16 colours of four bytes, then 32 rows. A row of 32 pixels takes
    // 16 bytes, already a multiple of four, so it needs no padding.
    ASSERT_EQ(bmp.size(), 14u + 40u + 64u + 32u * 16u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(Little(bmp, 2, 4), bmp.size());
    // The pixel data starts after the headers and the colour table: 14 + 40 + 64.
    EXPECT_EQ(Little(bmp, 10, 4), 118u);
    EXPECT_EQ(Little(bmp, 18, 4), 32u);
    // A positive height means that the rows are stored from the bottom up.
    EXPECT_EQ(Little(bmp, 22, 4), 32u);
    EXPECT_EQ(Little(bmp, 28, 2), 4u);
    // The last stored row is the picture's top row.
    const std::size_t top = 118 + 31 * 16;
    const int first = static_cast<unsigned char>(bmp[top]);
    EXPECT_EQ(first >> 4, icon.PixelAt(0, 0));
    EXPECT_EQ(first & 0x0F, icon.PixelAt(1, 0));
}

TEST(ImageFile, WritesThePngOrTheBmpByName) {
    TempDir dir;
    const std::string png = (dir.path() / "kelmora.png").string();
    const std::string bmp = (dir.path() / "kelmora.bmp").string();
    ASSERT_TRUE(WriteImageFile(png, GetIconImage(), 2));
    ASSERT_TRUE(WriteImageFile(bmp, GetIconImage()));
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(png), EncodePng(GetIconImage(), 2));
    EXPECT_EQ(read(bmp), EncodeBmp(GetIconImage()));
    // The directory does not exist, so the write must report failure.
    EXPECT_FALSE(WriteImageFile((dir.path() / "missing" / "x.png").string(), GetIconImage()));
}

}  // namespace
