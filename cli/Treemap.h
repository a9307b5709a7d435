// SPDX-License-Identifier: MIT
// Treemap: lays out a CountTree as nested rectangles, each file's area in proportion to its
// lines (or code lines), with the squarified rule (rows of tiles as near square as they can
// be), a folder framed with a band for its name. Tiles too small to see are left out.
// Drawing them is the writer's; the page's script lays out the same way when it zooms.
#pragma once

#include <cstddef>
#include <vector>

#include "cli/CountTree.h"

class Treemap {
  public:
    struct Tile {
        std::size_t node;
        double x, y, width, height;
        int depth;      // 0 for the root's children
        bool labelled;  // a folder with room for its name band
    };

    // The band a folder's name takes, and the margin inside its frame.
    static constexpr double kBand = 14;
    static constexpr double kMargin = 1;

    static std::vector<Tile> Layout(const CountTree& tree, std::size_t root, double width,
                                    double height, bool byCode);
};
