// SPDX-License-Identifier: MIT
// kelmora_resource_dump: writes the program's pictures as image files at build time, for the
// desktop entry and the icon theme. Usage:
//   kelmora_resource_dump icon|toolbar <file.png|file.bmp|file.ico> [scale|WIDTHxHEIGHT]
//   kelmora_resource_dump rc desktop|console <folder>
// The second writes the Windows resource script kelmora.rc with the files it names
// (kelmora.ico, toolbar.bmp) into the folder, for windres.
// A scale repeats each pixel that many times both ways; a size redraws the picture at that
// many pixels without blending (ResizedImage).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "resources/Bitmaps.h"
#include "resources/ImageEncoder.h"
#include "resources/ResourceScript.h"

namespace {

// A whole number from 1 to `limit`, or 0.
int ParseCount(std::string_view text, int limit) {
    if (text.empty() || text.size() > 4) {
        return 0;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + (c - '0');
    }
    return value <= limit ? value : 0;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

int WriteResourceScript(const char* program, std::string_view kind, const std::string& folder) {
    if (kind != "desktop" && kind != "console") {
        std::fprintf(stderr, "%s: a script is for the desktop or the console program\n", program);
        return 2;
    }
    const bool desktop = kind == "desktop";
    if (!WriteImageFile(folder + "/kelmora.ico", GetIconImage()) ||
        (desktop && !WriteImageFile(folder + "/toolbar.bmp", GetToolBarImage())) ||
        !WriteText(folder + "/kelmora.rc",
                   ResourceScript(desktop, folder + "/kelmora.ico", folder + "/toolbar.bmp"))) {
        std::fprintf(stderr, "%s: cannot write into %s\n", program, folder.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "rc") {
        return WriteResourceScript(argv[0], argv[2], argv[3]);
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s icon|toolbar <file.png|file.bmp> [scale|WIDTHxHEIGHT]\n",
                     argv[0]);
        return 2;
    }
    const std::string_view which = argv[1];
    const PaletteImage* image = nullptr;
    if (which == "icon") {
        image = &GetIconImage();
    } else if (which == "toolbar") {
        image = &GetToolBarImage();
    } else {
        std::fprintf(stderr, "%s: unknown picture \"%s\"\n", argv[0], argv[1]);
        return 2;
    }
    const std::string_view size = argc == 4 ? argv[3] : "1";
    const std::size_t cross = size.find('x');
    if (cross != std::string_view::npos) {
        const int width = ParseCount(size.substr(0, cross), 4096);
        const int height = ParseCount(size.substr(cross + 1), 4096);
        if (width == 0 || height == 0) {
            std::fprintf(stderr, "%s: a size is WIDTHxHEIGHT, each 1 to 4096\n", argv[0]);
            return 2;
        }
        const ResizedImage resized(*image, width, height);
        if (!WriteImageFile(argv[2], resized.Image())) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
            return 1;
        }
        return 0;
    }
    const int scale = ParseCount(size, 64);
    if (scale == 0) {
        std::fprintf(stderr, "%s: scale must be 1 to 64\n", argv[0]);
        return 2;
    }
    if (!WriteImageFile(argv[2], *image, scale)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
