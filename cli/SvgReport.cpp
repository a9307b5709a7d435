// SPDX-License-Identifier: MIT
#include "SvgReport.h"

#include <cstdio>
#include <iterator>
#include <map>

#include "cli/TextFields.h"
#include "cli/Treemap.h"

namespace {

// Draws a counted tree as one SVG document, written to m_out piece by piece from top to bottom:
// heading, map, legend. Draw asks Treemap for the tiles, gives each a box, a tooltip and a fill,
// then writes the one legend that explains the fills in use. The colour is decided first by
// whether the tree holds changes, then by m_byLanguage, and otherwise by the comment share; the
// legend branches test in the same order and must stay in step. Number formats the coordinates and
// sizes that are computed here.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    // The format leaves two decimals after a point, so the loop ends at the point at the latest:
    // 1200.00 becomes "1200." and then "1200", while 12.50 becomes "12.5".
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

constexpr double kTop = 30;     // the heading above the map
constexpr double kBottom = 40;  // the legend below it

}  // namespace

// The height is 30 + 760 + 40 = 830 units, so the legend, which starts at 798, stays inside the
// picture. An empty root path means either no files or files with no common root, and the file
// count tells the two apart. A non-null stop adds the entry at which the run ended to the heading,
// which serves as both title and visible text.
void SvgReport::Draw(const CountTree& tree, const FileTally& totals, std::int64_t files,
                     const std::string* stop) {
    const double height = kTop + kMapHeight + kBottom;
    std::string heading = (!tree.rootPath().empty() ? tree.rootPath()
                           : files == 0             ? std::string("(no files)")
                                                    : std::string("(several drives)")) +
                          ": " + std::to_string(files) + (files == 1 ? " file, " : " files, ") +
                          std::to_string(totals.lines) + " lines, " + std::to_string(totals.code) +
                          " code, " + std::to_string(totals.comment) + " comment";
    if (stop != nullptr) {
        heading += " (stopped at " + *stop + ")";
    }
    m_out.Write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        Number(kWidth) + "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(kWidth) +
        " " + Number(height) +
        "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"11\">\n");
    m_out.Write("<title>" + XmlEscape(heading) + "</title>\n");
    m_out.Write("<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
    m_out.Write("<text x=\"6\" y=\"20\" font-size=\"15\" fill=\"#1a1a1a\">" + XmlEscape(heading) +
                "</text>\n");
    // Tile coordinates start at 0,0 of the map; this group moves them down below the heading.
    m_out.Write("<g id=\"map\" transform=\"translate(0," + Number(kTop) + ")\">\n");
    // Under the language syntax each language has its colour, by its rank in lines.
    const std::vector<std::pair<std::string, std::int64_t>> languages = Languages(tree);
    std::map<std::string, const char*> colours;
    // Stops at the shorter of the two lists. A language ranked past the end of the palette gets no
    // entry here and is drawn in kOtherColour.
    for (std::size_t i = 0; i < languages.size() && i < std::size(kPalette); ++i) {
        colours[languages[i].first] = kPalette[i];
    }
    std::string piece;
    // Layout returns a folder before the tiles inside it, and SVG paints in document order, so the
    // contents land on top of their folder's frame. Another order would hide them.
    for (const Treemap::Tile& t :
         Treemap::Layout(tree, tree.root(), kWidth, kMapHeight, /*byCode=*/false)) {
        const CountTree::Node& node = tree.node(t.node);
        const std::string box = "x=\"" + Number(t.x) + "\" y=\"" + Number(t.y) + "\" width=\"" +
                                Number(t.width) + "\" height=\"" + Number(t.height) + "\"";
        // The change line is added only for files, and only when the tree holds changes. The whole
        // text is escaped once, after joining.
        const std::string tip =
            "<title>" +
            XmlEscape(
                Tooltip(tree.Path(t.node), node.tally, node.files, node.folder, node.language) +
                (tree.changes() && !node.folder ? ChangeLine(node) : std::string())) +
            "</title>";
        if (node.folder) {
            piece = "<g class=\"folder\"><rect " + box +
                    " fill=\"#e4e4e4\" stroke=\"#8a8a8a\" stroke-width=\"0.6\">" + tip + "</rect>";
            // The text's y is its baseline, 11 units down, which fits in the 14-unit band that
            // Layout reserves for a labelled folder.
            if (t.labelled) {
                piece += "<text x=\"" + Number(t.x + 3) + "\" y=\"" + Number(t.y + 11) +
                         "\" fill=\"#1a1a1a\">" + XmlEscape(node.name) + "</text>";
            }
            piece += "</g>\n";
        } else {
            // A file without lines would divide by zero, so its share is 0. A file with 5 comment
            // lines of 20 has 0.25.
            const double share = node.tally.lines > 0 ? static_cast<double>(node.tally.comment) /
                                                            static_cast<double>(node.tally.lines)
                                                      : 0;
            const auto colour = colours.find(node.language);
            piece = "<rect class=\"file\" " + box + " fill=\"" +
                    (tree.changes()            ? std::string(ChangeColour(node))
                     : !m_byLanguage           ? ShareColour(share)
                     : colour != colours.end() ? std::string(colour->second)
                                               : std::string(kOtherColour)) +
                    "\" stroke=\"#ffffff\" stroke-width=\"0.5\">" + tip + "</rect>\n";
            // The threshold also keeps the cast below valid, as the width less 6 is then above 42.
            // A tile 100 wide holds 94 / 6.5 = 14.46, so 14 characters.
            if (t.width > 48 && t.height > 16) {
                // The name, cut to what the tile's width holds (about 6.5 units a character).
                const auto fits = static_cast<std::size_t>((t.width - 6) / 6.5);
                std::string name = node.name.size() > fits ? node.name.substr(0, fits) : node.name;
                piece += "<text x=\"" + Number(t.x + 3) + "\" y=\"" + Number(t.y + 12) +
                         "\" fill=\"#111111\">" + XmlEscape(name) + "</text>\n";
            }
        }
        m_out.Write(piece);
    }
    m_out.Write("</g>\n");
    // The legend: the colour of a comment share, or of each language.
    const double y = kTop + kMapHeight + 8;
    // Each legend branch writes the closing svg tag itself and returns, so a new branch must do
    // both.
    if (tree.changes()) {
        m_out.Write("<g id=\"legend\">");
        double x = 6;
        const std::pair<const char*, const char*> keys[] = {{"added", "#3a9e4f"},
                                                            {"removed", "#d0453d"},
                                                            {"grew", "#9fd8aa"},
                                                            {"shrank", "#f2aaa4"},
                                                            {"same lines", "#c8c8c8"}};
        for (const auto& [name, colour] : keys) {
            m_out.Write("<rect x=\"" + Number(x) + "\" y=\"" + Number(y) +
                        "\" width=\"12\" height=\"12\" fill=\"" + colour + "\"/><text x=\"" +
                        Number(x + 16) + "\" y=\"" + Number(y + 10) + "\" fill=\"#1a1a1a\">" +
                        name + "</text>");
            // Swatches stand at a fixed step, x = 6, 96, 186, 276 and 366, so a longer label needs
            // a wider step.
            x += 90;
        }
        m_out.Write("</g>\n</svg>\n");
        return;
    }
    if (m_byLanguage) {
        m_out.Write("<g id=\"legend\">");
        double x = 6;
        // The bound is <=, one past the palette: when there are more languages than colours, that
        // extra turn writes a single "other" entry for all the rest. It reads neither languages[i]
        // nor kPalette[i].
        for (std::size_t i = 0; i < languages.size() && i <= std::size(kPalette); ++i) {
            const bool other = i == std::size(kPalette);
            const std::string name = other ? "other" : languages[i].first;
            m_out.Write("<rect x=\"" + Number(x) + "\" y=\"" + Number(y) +
                        "\" width=\"12\" height=\"12\" fill=\"" +
                        (other ? kOtherColour : kPalette[i]) + "\"/><text x=\"" + Number(x + 16) +
                        "\" y=\"" + Number(y + 10) + "\" fill=\"#1a1a1a\">" + XmlEscape(name) +
                        "</text>");
            // Swatch, gap and spacing take 24 units and the name about 6.5 a character, so "other"
            // moves x on by 56.5.
            x += 24 + 6.5 * static_cast<double>(name.size());
        }
        m_out.Write("</g>\n</svg>\n");
        return;
    }
    m_out.Write("<g id=\"legend\"><text x=\"6\" y=\"" + Number(y + 11) +
                "\" fill=\"#1a1a1a\">comment share</text>");
    // Eleven swatches for the shares 0, 0.05 and so on to 0.5, each 24 wide and touching the next,
    // from x = 110 to 374.
    for (int i = 0; i <= 10; ++i) {
        m_out.Write("<rect x=\"" + Number(110 + i * 24) + "\" y=\"" + Number(y) +
                    "\" width=\"24\" height=\"14\" fill=\"" + ShareColour(i * 0.05) + "\"/>");
    }
    m_out.Write("<text x=\"110\" y=\"" + Number(y + 26) + "\" font-size=\"9\">0%</text><text x=\"" +
                Number(110 + 10 * 24) + "\" y=\"" + Number(y + 26) +
                "\" font-size=\"9\">50% or more</text><text x=\"420\" y=\"" + Number(y + 11) +
                "\" fill=\"#1a1a1a\">area: lines</text></g>\n</svg>\n");
}
