// kelmora_resource_dump: writes the program's pictures as image files at build time, for the
// desktop entry and the icon theme. Usage:
//   kelmora_resource_dump icon|toolbar <file.png|file.bmp> [scale]
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "resources/Bitmaps.h"
#include "resources/ImageEncoder.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s icon|toolbar <file.png|file.bmp> [scale]\n", argv[0]);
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
    const int scale = argc == 4 ? std::atoi(argv[3]) : 1;
    if (scale < 1 || scale > 64) {
        std::fprintf(stderr, "%s: scale must be 1 to 64\n", argv[0]);
        return 2;
    }
    if (!WriteImageFile(argv[2], *image, scale)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
