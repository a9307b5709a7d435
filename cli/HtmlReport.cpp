// SPDX-License-Identifier: MIT
#include "HtmlReport.h"

#include <vector>

#include "cli/HtmlPage.h"
#include "cli/TextFields.h"

namespace {

// The four counts joined by commas without brackets, so the caller can set them inside an array of
// its own: 10 lines with 7 of code, 2 of comment and 1 blank give 10,7,2,1.
std::string JsonCountsArray(const FileTally& t) {
    return std::to_string(t.lines) + "," + std::to_string(t.code) + "," +
           std::to_string(t.comment) + "," + std::to_string(t.blank);
}

// The tree as nested arrays: a folder is ["name",[children]], a counted file
// ["name",lines,code,comment,blank] (and its language under the language syntax), a file
// that could not be opened ["name"].
void WriteTree(const CountTree& tree, std::size_t root, bool byLanguage, OutputFile& out) {
    // Depth first without recursion; `close` marks where a folder's children end.
    std::vector<std::pair<std::size_t, bool>> stack{{root, false}};
    std::string piece;
    // One flag per array still open, true until its first entry is written; the bottom one stands
    // for the level that holds the root.
    std::vector<bool> first{true};
    while (!stack.empty()) {
        // Taken as a copy, since pop_back destroys the element before i and close are used.
        const auto [i, close] = stack.back();
        stack.pop_back();
        // The first bracket ends the list of children, the second the folder's own array; dropping
        // the flag returns the comma state to the parent's list.
        if (close) {
            out.Write("]]");
            first.pop_back();
            continue;
        }
        const CountTree::Node& node = tree.node(i);
        piece.clear();
        if (!first.back()) {
            piece.push_back(',');
        }
        first.back() = false;
        // The root's name is left empty here; Draw has already written its path under "root".
        piece.append("[\"").append(ScriptJsonEscape(i == root ? std::string() : node.name));
        piece.push_back('"');
        if (node.folder) {
            piece.append(",[");
            out.Write(piece);
            // The closing mark goes in beneath the children, so it comes off only after everything
            // below the folder is written. The children go in reversed: for a, b the stack gets b,
            // then a, and a is written first.
            stack.emplace_back(i, true);
            for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
                stack.emplace_back(*it, false);
            }
            first.push_back(true);
            continue;
        }
        if (node.counted) {
            piece.push_back(',');
            piece.append(JsonCountsArray(node.tally));
            // With changes the language is written under either syntax, which keeps the later
            // fields in place: language at index 5, kind at 6, the deltas of lines, code and
            // comment at 7 to 9.
            if (byLanguage || tree.changes()) {
                piece.append(",\"").append(ScriptJsonEscape(node.language)).push_back('"');
            }
            if (tree.changes()) {
                const char* kind = node.change == CountTree::Node::Change::Added     ? "added"
                                   : node.change == CountTree::Node::Change::Removed ? "removed"
                                                                                     : "changed";
                piece.append(",\"").append(kind).append("\",");
                piece.append(std::to_string(node.delta.lines)).push_back(',');
                piece.append(std::to_string(node.delta.code)).push_back(',');
                piece.append(std::to_string(node.delta.comment));
            }
        }
        piece.push_back(']');
        out.Write(piece);
    }
}

}  // namespace

void HtmlReport::Draw(const CountTree& tree, const FileTally& totals, std::int64_t files,
                      const std::string* stop) {
    const std::string title = "kelmora-count: " + (!tree.rootPath().empty() ? tree.rootPath()
                                                   : files == 0 ? std::string("no files")
                                                                : std::string("several drives"));
    m_out.Write(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"color-scheme\" content=\"light dark\">\n<title>" +
        XmlEscape(title) + "</title>\n<style>\n");
    m_out.Write(HtmlPage::kStyle);
    m_out.Write("</style>\n</head>\n<body>\n");
    m_out.Write(HtmlPage::kBody);
    std::string head = "<script type=\"application/json\" id=\"kelmora-data\">{\"root\":\"";
    head.append(ScriptJsonEscape(tree.rootPath()));
    head.append("\",\"sep\":\"");
    // A backslash must be doubled to stand in a JSON string; another separator is written once.
    head.push_back(tree.separator() == '\\' ? '\\' : tree.separator());
    if (tree.separator() == '\\') {
        head.push_back('\\');
    }
    head.append(m_byLanguage ? "\",\"syntax\":\"language\",\"files\":"
                             : "\",\"syntax\":\"kelmora\",\"files\":");
    head.append(std::to_string(files));
    head.append(",\"total\":[");
    head.append(JsonCountsArray(totals));
    head.append("],\"stop\":");
    if (stop != nullptr) {
        head.push_back('"');
        head.append(ScriptJsonEscape(*stop));
        head.push_back('"');
    } else {
        head.append("null");
    }
    // The "diff" key is present only when the tree holds changes. The head has to be written out
    // before WriteTree, which writes straight to the same output.
    head.append(tree.changes() ? ",\"diff\":true,\"tree\":" : ",\"tree\":");
    m_out.Write(head);
    WriteTree(tree, tree.root(), m_byLanguage, m_out);
    // The brace ends the JSON object opened in the head. The data element comes before the script,
    // so it is already in the document when the script runs.
    m_out.Write("}</script>\n<script>\n");
    m_out.Write(HtmlPage::kScript);
    m_out.Write("</script>\n</body>\n</html>\n");
}
