// SPDX-License-Identifier: MIT
// PictureWriter: what the picture formats (html, svg) share: they keep every row of a run in
// a CountTree and draw the whole when the run ends (or stops on a read error), since a
// treemap cannot be drawn row by row. It also gives a tile's colour and tooltip. The drawing
// itself is each format's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/CountTree.h"
#include "cli/OutputFile.h"
#include "cli/ReportWriter.h"

class PictureWriter : public ReportWriter {
  public:
    // `byLanguage`: the run counts each file by its language's rules (--syntax language);
    // tiles are coloured by language then, by their comment share otherwise.
    PictureWriter(OutputFile& out, bool byLanguage) : m_out(out), m_byLanguage(byLanguage) {}
    void Begin(GroupBy) override {}
    void Row(const OutputRow& row) override;
    void Group(const GroupRow&) override {}  // --by is refused with the pictures
    void Total(const FileTally& totals, std::int64_t files) override;
    void Cut(std::string_view entry, const std::string& message, const FileTally& totalsSoFar,
             std::int64_t files) override;
    void Empty(GroupBy) override { Total(FileTally{}, 0); }
    bool WantsNativePath() const override { return false; }

    // Draws a tree made elsewhere (a comparison's); calls its Finish.
    void DrawTree(CountTree& tree, const FileTally& totals, std::int64_t files) {
        tree.Finish();
        Draw(tree, totals, files, nullptr);
    }
    // The colour of a changed file: added green, removed red, changed lighter, by whether
    // it grew or shrank.
    static const char* ChangeColour(const CountTree::Node& node);
    // The tooltip's line for a change: "change: changed (+3 lines, -1 code, +4 comment)".
    static std::string ChangeLine(const CountTree::Node& node);

    // The colour of a file whose comment lines are `share` of its lines (0 to 1): from blue
    // (none) to orange (half or more), lighter or darker for a light or a dark page.
    static std::string ShareColour(double share, bool dark = false);
    // The tooltip of a tile: path, lines, code, comment, blank, both and how it was counted.
    static std::string Tooltip(const std::string& path, const FileTally& tally, std::int64_t files,
                               bool folder, std::string_view language);
    // The colours of the languages, in the order of their lines (most first); a language
    // past the palette's end is drawn in kOtherColour.
    static constexpr const char* kPalette[] = {"#4e79a7", "#f28e2b", "#e15759", "#76b7b2",
                                               "#59a14f", "#edc948", "#b07aa1", "#ff9da7",
                                               "#9c755f", "#86bcb6", "#d37295", "#8cd17d"};
    static constexpr const char* kOtherColour = "#bab0ac";
    // The languages of `tree`'s counted files, most lines first (ties by name).
    static std::vector<std::pair<std::string, std::int64_t>> Languages(const CountTree& tree);

  protected:
    // Writes the picture of `tree`; `stop` says where a read error stopped the run.
    virtual void Draw(const CountTree& tree, const FileTally& totals, std::int64_t files,
                      const std::string* stop) = 0;
    OutputFile& m_out;
    bool m_byLanguage;

  private:
    CountTree m_tree;
};
