// SPDX-License-Identifier: MIT
#include "Treemap.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Divides a rectangle among a folder's children by size, then does the same inside each child
// folder. Layout keeps a stack of folders to do; for each it scales sizes to areas that fill the
// rectangle and hands them to Squarify, which calls back with each placed tile. The callback
// records the tile and pushes a folder's inner rectangle on the stack, so a parent's tile comes
// before those of its contents.
struct Rect {
    double x, y, width, height;
};

std::int64_t SizeOf(const CountTree::Node& node, bool byCode) {
    if (!node.counted) {
        return 0;
    }
    return byCode ? node.tally.code : node.tally.lines;
}

// The worst aspect ratio of a row of tiles with these areas along a side of length `side`.
double Worst(double sum, double smallest, double largest, double side) {
    // A row has thickness sum / side and a tile's length is its area over that, which gives these
    // two ratios. One tile of area 4 on a side of 4 is 4 long and 1 thick: 16 * 4 / 16 = 4.
    const double s2 = side * side;
    return std::max(s2 * largest / (sum * sum), (sum * sum) / (s2 * smallest));
}

// Places `items` (areas, largest first, all positive) in `r`; calls place(i, rect).
template <typename Place>
void Squarify(const std::vector<double>& items, Rect r, Place place) {
    std::size_t i = 0;
    while (i < items.size()) {
        const double side = std::min(r.width, r.height);
        if (side <= 0) {
            return;
        }
        std::size_t j = i + 1;
        double sum = items[i];
        double worst = Worst(sum, items[i], items[i], side);
        // The row grows until the next tile would make its worst ratio higher; an equal one still
        // joins. On a side of 4, areas 8 and 8 both give 2, so they share a row.
        while (j < items.size()) {
            const double next = Worst(sum + items[j], items[j], items[i], side);
            if (next > worst) {
                break;
            }
            worst = next;
            sum += items[j];
            ++j;
        }
        // The row runs along the shorter side, and what remains of the rectangle is left for the
        // next row.
        if (r.width >= r.height) {
            const double w = sum / r.height;
            double y = r.y;
            for (std::size_t k = i; k < j; ++k) {
                const double h = items[k] / w;
                place(k, Rect{r.x, y, w, h});
                y += h;
            }
            r.x += w;
            r.width -= w;
        } else {
            const double h = sum / r.width;
            double x = r.x;
            for (std::size_t k = i; k < j; ++k) {
                const double w = items[k] / h;
                place(k, Rect{x, r.y, w, h});
                x += w;
            }
            r.y += h;
            r.height -= h;
        }
        i = j;
    }
}

}  // namespace

std::vector<Treemap::Tile> Treemap::Layout(const CountTree& tree, std::size_t root, double width,
                                           double height, bool byCode) {
    std::vector<Tile> tiles;
    // Folders still to lay out: the node, the rectangle inside its frame, its depth.
    std::vector<std::pair<std::size_t, std::pair<Rect, int>>> pending{
        {root, {Rect{0, 0, width, height}, 0}}};
    while (!pending.empty()) {
        // Copies the entry, since pop_back destroys it.
        const auto [folder, where] = pending.back();
        pending.pop_back();
        // Plain names, not a structured binding: the lambda below captures them.
        const Rect r = where.first;
        const int depth = where.second;
        const CountTree::Node& node = tree.node(folder);
        std::vector<std::size_t> shown;
        std::vector<double> areas;
        double total = 0;
        for (const std::size_t c : node.children) {
            const std::int64_t size = SizeOf(tree.node(c), byCode);
            if (size > 0) {
                shown.push_back(c);
                total += static_cast<double>(size);
            }
        }
        // Also guards the division below, and drops folders whose frame left no room inside.
        if (total <= 0 || r.width <= 0 || r.height <= 0) {
            continue;
        }
        // A map of 1200 by 760 with 9120 lines gives 100 square units a line.
        const double scale = r.width * r.height / total;
        for (const std::size_t c : shown) {
            areas.push_back(static_cast<double>(SizeOf(tree.node(c), byCode)) * scale);
        }
        Squarify(areas, r, [&](std::size_t k, Rect t) {
            // A folder dropped here is not pushed either, so its contents get no tiles. Its space
            // stays empty, and the neighbours do not move.
            if (t.width < 1 || t.height < 1) {
                return;  // too small to see; zooming in shows it
            }
            const std::size_t c = shown[k];
            const bool folderTile = tree.node(c).folder;
            // Needs more than 28 units of height and 42 of width.
            const bool labelled = folderTile && t.height > 2 * kBand && t.width > 3 * kBand;
            tiles.push_back(Tile{c, t.x, t.y, t.width, t.height, depth, labelled});
            if (folderTile) {
                const double top = labelled ? kBand : kMargin;
                pending.push_back({c,
                                   {Rect{t.x + kMargin, t.y + top, t.width - 2 * kMargin,
                                         t.height - top - kMargin},
                                    depth + 1}});
            }
        });
    }
    return tiles;
}
