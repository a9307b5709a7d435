// SPDX-License-Identifier: MIT
// SvgReport: --format svg: the treemap of a run as one SVG picture without script, fit for a
// README: each file a tile whose area is its lines and whose colour its comment share, each
// folder framed and named, a tooltip (<title>) on every tile, the totals above. The layout
// is Treemap's.
#pragma once

#include "cli/PictureWriter.h"

class SvgReport : public PictureWriter {
  public:
    using PictureWriter::PictureWriter;

    static constexpr double kWidth = 1200;
    static constexpr double kMapHeight = 760;

  protected:
    void Draw(const CountTree& tree, const FileTally& totals, std::int64_t files,
              const std::string* stop) override;
};
