// SPDX-License-Identifier: MIT
// The program's pictures as Qt images: the application icon, and the toolbar bitmap with the
// images of its buttons cut out of it.
#pragma once

#include <QImage>

QImage ApplicationIconImage();
// Toolbar bitmap `resource`; a null image when there is no such bitmap.
QImage ToolBarBitmapImage(unsigned resource);
// The `index`-th 16-pixel image of a toolbar bitmap.
QImage ToolBarButtonImage(const QImage& strip, int index);
