// SPDX-License-Identifier: MIT
// The program's pictures: icon 2 (32 x 32, 16 colours; the main frame's and the About box's)
// and toolbar bitmap 2 (a strip of 16-pixel-wide images, 15 high, one per button in button
// order plus one no button uses, and a last unused column).
#pragma once

#include "resources/PaletteImage.h"

inline constexpr int kToolBarImageWidth = 16;
inline constexpr int kToolBarImageHeight = 15;
inline constexpr int kToolBarImageCount = 7;

const PaletteImage& GetIconImage();
const PaletteImage& GetToolBarImage();
