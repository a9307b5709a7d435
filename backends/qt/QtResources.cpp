// SPDX-License-Identifier: MIT
#include "QtResources.h"

#include <cstring>
#include <vector>

#include "resources/Bitmaps.h"
#include "resources/ResourceIds.h"

namespace {

// Converts the program's palette pictures to QImages by way of RGBA bytes, and cuts single button
// images out of the toolbar strip. The pixels are copied into the QImage, so the result does not
// depend on the temporary buffer.
QImage ToImage(const PaletteImage& picture) {
    const std::vector<std::uint8_t> rgba = ToRgba(picture);
    QImage image(picture.width, picture.height, QImage::Format_RGBA8888);
    for (int y = 0; y < picture.height; ++y) {
        // Copying by row through scanLine() leaves the row stride to QImage; the source rows are
        // packed at four bytes a pixel.
        std::memcpy(image.scanLine(y),
                    rgba.data() + static_cast<std::size_t>(y * picture.width * 4),
                    static_cast<std::size_t>(picture.width * 4));
    }
    return image;
}

}  // namespace

QImage ApplicationIconImage() {
    return ToImage(GetIconImage());
}

QImage ToolBarBitmapImage(unsigned resource) {
    return resource == IDR_MAINFRAME ? ToImage(GetToolBarImage()) : QImage();
}

QImage ToolBarButtonImage(const QImage& strip, int index) {
    // The buttons lie side by side in one row, so with 16-pixel images index 3 is cut from x = 48.
    return strip.copy(index * kToolBarImageWidth, 0, kToolBarImageWidth, kToolBarImageHeight);
}
