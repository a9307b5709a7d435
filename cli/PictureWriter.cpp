// SPDX-License-Identifier: MIT
#include "PictureWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

void PictureWriter::Row(const OutputRow& row) {
    m_tree.Add(row.path, row.tally, row.counted, row.language);
}

// Finish comes before Draw, as in DrawTree. The null `stop` tells Draw that no read error ended
// the run.
void PictureWriter::Total(const FileTally& totals, std::int64_t files) {
    m_tree.Finish();
    Draw(m_tree, totals, files, nullptr);
}

// `stop` is a local string passed by address, so a Draw must not keep the pointer after it
// returns.
void PictureWriter::Cut(std::string_view entry, const std::string& message,
                        const FileTally& totalsSoFar, std::int64_t files) {
    m_tree.Finish();
    const std::string stop = std::string(entry) + ": " + message;
    Draw(m_tree, totalsSoFar, files, &stop);
}

std::string PictureWriter::ShareColour(double share, bool dark) {
    const double t = std::clamp(share / 0.5, 0.0, 1.0);
    const int hue = static_cast<int>(std::lround(210 - 180 * t));
    char text[40];
    std::snprintf(text, sizeof text, "hsl(%d,55%%,%d%%)", hue, dark ? 38 : 64);
    return text;
}

std::string PictureWriter::Tooltip(const std::string& path, const FileTally& tally,
                                   std::int64_t files, bool folder, std::string_view language) {
    std::string text = path;
    if (folder) {
        text += "\nfiles: " + std::to_string(files);
    }
    text += "\nlines: " + std::to_string(tally.lines) + "\ncode: " + std::to_string(tally.code) +
            "\ncomment: " + std::to_string(tally.comment) +
            "\nblank: " + std::to_string(tally.blank) + "\nboth: " + std::to_string(tally.both()) +
            "\nlanguage: ";
    // The label "language: " has been added for folders too, so here the text is cut back to
    // before its line break. Searching from the end finds that break even if the path holds
    // others.
    if (folder) {
        text.resize(text.rfind('\n'));
    } else if (language.empty()) {
        text += "C and C++ (kelmora's three-token rule)";
    } else {
        text += language;
    }
    return text;
}

// For a changed file only the line count decides: one with 2 more code lines but the same number
// of lines stays grey.
const char* PictureWriter::ChangeColour(const CountTree::Node& node) {
    switch (node.change) {
        case CountTree::Node::Change::Added:
            return "#3a9e4f";
        case CountTree::Node::Change::Removed:
            return "#d0453d";
        case CountTree::Node::Change::Changed:
            return node.delta.lines > 0 ? "#9fd8aa" : node.delta.lines < 0 ? "#f2aaa4" : "#c8c8c8";
        case CountTree::Node::Change::None:
            break;
    }
    return "#c8c8c8";
}

// A plus is added only above zero; to_string already writes the minus, and zero stays bare. A node
// without a change would read "changed" too.
std::string PictureWriter::ChangeLine(const CountTree::Node& node) {
    const auto signed_ = [](std::int64_t v) {
        std::string text = std::to_string(v);
        if (v > 0) {
            text.insert(text.begin(), '+');
        }
        return text;
    };
    const char* kind = node.change == CountTree::Node::Change::Added     ? "added"
                       : node.change == CountTree::Node::Change::Removed ? "removed"
                                                                         : "changed";
    std::string line = "\nchange: ";
    line.append(kind).append(" (").append(signed_(node.delta.lines)).append(" lines, ");
    line.append(signed_(node.delta.code)).append(" code, ").append(signed_(node.delta.comment));
    line.append(" comment)");
    return line;
}

// Adds up lines by language over counted files; folders and files that failed to open add nothing.
std::vector<std::pair<std::string, std::int64_t>> PictureWriter::Languages(const CountTree& tree) {
    std::map<std::string, std::int64_t> lines;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const CountTree::Node& node = tree.node(i);
        if (!node.folder && node.counted) {
            lines[node.language] += node.tally.lines;
        }
    }
    std::vector<std::pair<std::string, std::int64_t>> order(lines.begin(), lines.end());
    // The map has put the names in order, and a stable sort keeps that order between languages
    // with equal lines, so the palette colours do not vary from run to run.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return order;
}
