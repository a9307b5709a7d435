// SPDX-License-Identifier: MIT
// Image files of the program's pictures, for the desktop entry and for looking at them: a
// PNG writer (16-colour indexed, the mask index transparent, image data in stored deflate
// blocks, so no compressor is needed) and a 4-bit BMP writer. Where the files go is the
// caller's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "resources/PaletteImage.h"

// The file's bytes; each pixel repeated `scale` times both ways (1 to 64).
std::string EncodePng(const PaletteImage& image, int scale = 1);
// A bottom-up 4-bit BMP with the 16-colour table; it has no transparency.
std::string EncodeBmp(const PaletteImage& image);
// A Windows icon file holding the image as one 16-colour icon, the mask index transparent.
std::string EncodeIco(const PaletteImage& image);

// Writes the PNG (a name ending in ".bmp": the BMP, in ".ico": the icon) to `path`. False when the
// file cannot be written; nothing is raised.
bool WriteImageFile(const std::string& path, const PaletteImage& image, int scale = 1);

// The checksums of the PNG format: CRC-32 of its chunks, Adler-32 of its zlib stream.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::string_view bytes);
