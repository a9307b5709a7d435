// SPDX-License-Identifier: MIT
#include "resources/Bitmaps.h"

#include <array>
#include <string>

namespace {

// One hex digit a pixel, palette indices of kPalette16. Dark magenta (5) is the icon's
// mask: those pixels are not part of the picture.
constexpr std::array<std::string_view, 32> kIconRows{{
    "55555555555555555555555555555555", "55500000000000000555555555555555",
    "5550FFFFFFFFFFFF0055555555555555", "5550FFFFFFFFFFFF0705555555555555",
    "5550FFFFFFFFFFFF0770555555555555", "5550FF22F222222F0777055555555555",
    "5550FFFFFFFFFFFF0777705555555555", "5550FFFFFFFFFFFF0777770555555555",
    "5550FF444444444444FFFF0855555555", "5550FFFFFFFFFFFFFFFFFF0855555555",
    "5550FFFFFFFFFFFFFFFFFF0855555555", "5550FFFF4444444444FFFF0855555555",
    "5550FFFFFFFFFFFFFFFFFF0855555555", "5550FFFFFFFFFFFFFFFFFF0855555555",
    "5550FFFF4444444444444F0855555555", "5550FFFFFFFFFFF00000000000000005",
    "5550FFFFFFFFFFF0FFFFFFFFFFFFFF08", "5550FF44444FFFF0FFFFFFFFFFFFFF08",
    "5550FFFFFFFFFFF0F0000FFFFFFFFF08", "5550FFFFFFFFFFF0F0910FFFFFFFFF08",
    "5550FF22F2222220F0910FFFFFFFFF08", "5550FFFFFFFFFFF0F09100000FFFFF08",
    "5550FFFFFFFFFFF0F09100C40FFFFF08", "5550FF4444444440F09100C400000F08",
    "5550FFFFFFFFFFF0F09100C400A20F08", "5550FFFFFFFFFFF0F09100C400A20F08",
    "5550FFFF44444440F09100C400A20F08", "5550FFFFFFFFFFF0F09100C400A20F08",
    "5550FFFFFFFFFFF00000000000000008", "5550000000000000FFFFFFFFFFFFFF08",
    "55558888888888800000000000000008", "55555555555555558888888888888888",
}};

// The toolbar's images, in strip order. Light grey (7) is the button face and is used for
// nothing else.
using ToolBarImage = std::array<std::string_view, kToolBarImageHeight>;

// New: a blank page.
constexpr ToolBarImage kNewImage{{
    "7777777777777777",
    "7770000000777777",
    "7770FFFFF0077777",
    "7770FFFFF0F07777",
    "7770FFFFF0FF0777",
    "7770FFFFF0000777",
    "7770FFFFFFFF0777",
    "7770FFFFFFFF0777",
    "7770FFFFFFFF0777",
    "7770FFFFFFFF0777",
    "7770FFFFFFFF0777",
    "7770FFFFFFFF0777",
    "7770FFFFFFFF0777",
    "7770000000000777",
    "7777777777777777",
}};

// Open: an opening folder.
constexpr ToolBarImage kOpenImage{{
    "7777777777777777",
    "7777777777000777",
    "7777777770777070",
    "7777777777777007",
    "7000077777770007",
    "0BFBF00000007777",
    "0FBFBFBFBFB07777",
    "0BFBFBFBFBF07777",
    "0FBF000000000007",
    "0BF0333333333307",
    "0F03333333333077",
    "0033333333330777",
    "0333333333307777",
    "0000000000077777",
    "7777777777777777",
}};

// Save: a disk.
constexpr ToolBarImage kSaveImage{{
    "7777777777777777",
    "7000000000000007",
    "7066FFFFFFFF6607",
    "7066F000000F6607",
    "7066FFFFFFFF6607",
    "7066F00000FF6607",
    "7066FFFFFFFF6607",
    "7066666666666607",
    "7066666666666607",
    "7066000000006607",
    "70660F44FFF06607",
    "70660F44FFF06607",
    "70660F44FFF06607",
    "7700000000000007",
    "7777777777777777",
}};

// Copy: two overlapping pages.
constexpr ToolBarImage kCopyImage{{
    "7777777777777777",
    "7000000007777777",
    "70FFFFFF07777777",
    "70F0000F07777777",
    "70FFFF0000000007",
    "70F0000FFFFFFF07",
    "70FFFF0F00000F07",
    "70F0000FFFFFFF07",
    "70FFFF0F00000F07",
    "70FFFF0FFFFFFF07",
    "7000000F00000F07",
    "7777770F000FFF07",
    "7777770FFFFFFF07",
    "7777770000000007",
    "7777777777777777",
}};

// Print: a printer.
constexpr ToolBarImage kPrintImage{{
    "7777777777777777",
    "7777000000000777",
    "77770FFFFFFF0777",
    "77770F00000F0777",
    "77770FFFFFFF0777",
    "7700000000000007",
    "70FFFFFFFFFFFF07",
    "70F888888888AA07",
    "70F8888888888807",
    "7000000000000007",
    "770FFFFFFFFF0777",
    "770FFFFFFFFF0777",
    "7700000000000777",
    "7777777777777777",
    "7777777777777777",
}};

// About: a question mark.
constexpr ToolBarImage kAboutImage{{
    "7777777777777777",
    "7777744444777777",
    "7777444444477777",
    "7777444774447777",
    "7777777774447777",
    "7777777744477777",
    "7777777444777777",
    "7777774447777777",
    "7777774447777777",
    "7777777777777777",
    "7777774447777777",
    "7777774447777777",
    "7777777777777777",
    "7777777777777777",
    "7777777777777777",
}};

// An arrow with a question mark; no button shows it.
constexpr ToolBarImage kContextHelpImage{{
    "7777777777777777",
    "7077777777777777",
    "7007777777777777",
    "7000777774444777",
    "7000077744774477",
    "7000007777774477",
    "7000000777744777",
    "7000000077447777",
    "7000007777447777",
    "7070007777777777",
    "7777000777447777",
    "7777700077447777",
    "7777700077777777",
    "7777777777777777",
    "7777777777777777",
}};

// The position here is the image number that the toolbar slots in FrameBars.cpp refer to: Copy is
// 3, so it fills pixel columns 48 to 63 of the strip. Reordering the entries changes the buttons'
// pictures unless the slots change too. The array's size is kToolBarImageCount; raising that
// without adding an entry would leave a null pointer, which the loop in ToolBarStripRows would
// dereference.
constexpr std::array<const ToolBarImage*, kToolBarImageCount> kToolBarImages{
    &kNewImage,   &kOpenImage,  &kSaveImage,        &kCopyImage,
    &kPrintImage, &kAboutImage, &kContextHelpImage,
};

// The strip's rows: the seven images side by side, then the unused column.
const std::array<std::string, kToolBarImageHeight>& ToolBarStripRows() {
    // Built by the lambda on the first call and kept until the program ends. The strings must stay
    // unchanged after that, because ToolBarStripViews keeps views into their characters.
    static const std::array<std::string, kToolBarImageHeight> rows = [] {
        std::array<std::string, kToolBarImageHeight> strip;
        for (std::size_t y = 0; y < strip.size(); ++y) {
            // Goes through the images once for each pixel row, since a strip row is made of the
            // same row of all the images: row 1 starts with row 1 of New, and row 1 of Open
            // follows from column 16.
            for (const ToolBarImage* image : kToolBarImages) {
                strip[y] += (*image)[y];
            }
            // Brings each row to 7 * 16 + 1 = 113 digits, the width GetToolBarImage declares. The
            // digit is the strip's transparent index, so the extra column adds nothing visible.
            strip[y] += '7';
        }
        return strip;
    }();
    return rows;
}

// The strip's rows as string views, the same element type as the icon's rows, so that both
// pictures can be given to a PaletteImage in the same form.
const std::array<std::string_view, kToolBarImageHeight>& ToolBarStripViews() {
    static const std::array<std::string_view, kToolBarImageHeight> views = [] {
        std::array<std::string_view, kToolBarImageHeight> result;
        for (std::size_t y = 0; y < result.size(); ++y) {
            // The view points into the static string that ToolBarStripRows returns by reference.
            // If that function returned its array by value, the views would dangle as soon as this
            // statement ended.
            result[y] = ToolBarStripRows()[y];
        }
        return result;
    }();
    return views;
}

}  // namespace

// The reference is to a static object and stays valid for the rest of the run; the caller has
// nothing to release.
const PaletteImage& GetIconImage() {
    // The size has to agree with the 32 rows of 32 digits. The last value is the index treated as
    // transparent: EncodePng gives that palette entry an alpha of zero, and EncodeIco sets the
    // mask bit of those pixels.
    static const PaletteImage icon{32, 32, kIconRows, 5};
    return icon;
}

// Gives the whole strip as one picture, so a user of a single button image has to cut it out:
// image n starts at column n * 16 and is 16 wide.
const PaletteImage& GetToolBarImage() {
    // The width comes to 113, an odd number, so in the encoders' packing of two pixels a byte the
    // last byte of a row carries one pixel and a zero half. Index 7 is transparent here, which
    // means that a picture using it for anything but the button face would get holes.
    static const PaletteImage strip{kToolBarImageWidth * kToolBarImageCount + 1,
                                    kToolBarImageHeight, ToolBarStripViews(), 7};
    return strip;
}
