// SPDX-License-Identifier: MIT
// HtmlReport: --format html: one self-contained page (inline style and script, nothing
// fetched) that shows a run as a treemap by folder, with zoom, a path bar and tooltips, and
// as sortable tables of the files, the folders and the extensions with their totals. The
// counts travel as JSON inside the page; every name reaches the page as text, never markup.
// The page's script is HtmlPage's.
#pragma once

#include "cli/PictureWriter.h"

class HtmlReport : public PictureWriter {
  public:
    using PictureWriter::PictureWriter;

  protected:
    void Draw(const CountTree& tree, const FileTally& totals, std::int64_t files,
              const std::string* stop) override;
};
