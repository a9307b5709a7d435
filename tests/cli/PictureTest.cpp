// SPDX-License-Identifier: MIT
// The pieces of the pictures that need no browser: the tree of a run's rows, the treemap's
// layout, and the escaping of names into XML and into a page's script.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cli/CountTree.h"
#include "cli/OutputFile.h"
#include "cli/SvgReport.h"
#include "cli/TextFields.h"
#include "cli/Treemap.h"

namespace {

struct Escape {
    std::string text;
    std::string xml;
    std::string script;
};

TEST(PictureText, NamesStayText) {
    for (const Escape& row : {
             Escape{"<img src=x onerror=alert(1)>.c", "&lt;img src=x onerror=alert(1)&gt;.c",
                    "\\u003cimg src=x onerror=alert(1)>.c"},
             Escape{"a&b\"c'd", "a&amp;b&quot;c&#39;d", "a&b\\\"c'd"},
             Escape{"</script><!--", "&lt;/script&gt;&lt;!--", "\\u003c/script>\\u003c!--"},
             Escape{"tab\there", "tab\there", "tab\\u0009here"},
             Escape{"esc\x1b", "esc\xEF\xBF\xBD", "esc\\u001b"},
             Escape{"bad\xff", "bad\xEF\xBF\xBD", "bad\xEF\xBF\xBD"},
             Escape{"non\xEF\xBF\xBF", "non\xEF\xBF\xBD", "non\xEF\xBF\xBF"},
             Escape{"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},
         }) {
        EXPECT_EQ(XmlEscape(row.text), row.xml) << row.text;
        EXPECT_EQ(ScriptJsonEscape(row.text), row.script) << row.text;
    }
}

TEST(CountTree, SumsFoldersAndTakesTheLoneFoldersAtTheTopAsTheRoot) {
    CountTree tree;
    tree.Add("c:\\w\\p\\src\\a.c", FileTally{10, 6, 4, 1}, true);
    tree.Add("c:\\w\\p\\src\\lib\\b.h", FileTally{30, 20, 12, 0}, true);
    tree.Add("c:\\w\\p\\gone.c", FileTally{}, false);
    tree.Add("c:\\w\\p\\docs\\d.c", FileTally{5, 5, 0, 0}, true);
    tree.Finish();
    EXPECT_EQ(tree.rootPath(), "c:\\w\\p\\");
    const CountTree::Node& root = tree.node(tree.root());
    EXPECT_EQ(root.tally, (FileTally{45, 31, 16, 1}));
    EXPECT_EQ(root.files, 3);
    std::vector<std::string> order;
    for (const std::size_t c : root.children) {
        order.push_back(tree.node(c).name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"src", "docs", "gone.c"}));  // most lines first
    EXPECT_EQ(tree.Path(root.children[0]), "c:\\w\\p\\src\\");
    EXPECT_EQ(tree.Path(tree.node(root.children[0]).children[0]), "c:\\w\\p\\src\\lib\\");
}

struct Layout {
    std::vector<std::pair<std::string, std::int64_t>> files;  // path below the root, lines
    double width;
    double height;
};

class TreemapLayout : public testing::TestWithParam<Layout> {};

// Every file with lines gets one tile inside the map; file tiles never overlap; within one
// folder the areas follow the lines.
TEST_P(TreemapLayout, GivesEachFileAnAreaByItsLines) {
    CountTree tree;
    std::int64_t shown = 0;
    for (const auto& [path, lines] : GetParam().files) {
        tree.Add("c:\\r\\" + path, FileTally{lines, lines, 0, 0}, true);
        shown += lines > 0 ? 1 : 0;
    }
    tree.Finish();
    const double w = GetParam().width, h = GetParam().height;
    const std::vector<Treemap::Tile> tiles = Treemap::Layout(tree, tree.root(), w, h, false);
    std::vector<Treemap::Tile> files;
    std::copy_if(tiles.begin(), tiles.end(), std::back_inserter(files),
                 [&](const Treemap::Tile& t) { return !tree.node(t.node).folder; });
    EXPECT_EQ(static_cast<std::int64_t>(files.size()), shown);
    std::map<std::size_t, std::vector<double>> ratios;  // per parent folder: area per line
    for (const Treemap::Tile& t : tiles) {
        EXPECT_GE(t.x, -1e-6);
        EXPECT_GE(t.y, -1e-6);
        EXPECT_LE(t.x + t.width, w + 1e-6);
        EXPECT_LE(t.y + t.height, h + 1e-6);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Treemap::Tile& a = files[i];
        ratios[tree.node(a.node).parent].push_back(
            a.width * a.height / static_cast<double>(tree.node(a.node).tally.lines));
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            const Treemap::Tile& b = files[j];
            const double ox = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
            const double oy = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
            EXPECT_FALSE(ox > 1e-6 && oy > 1e-6) << i << " overlaps " << j;
        }
    }
    for (const auto& [folder, r] : ratios) {
        const auto [low, high] = std::minmax_element(r.begin(), r.end());
        EXPECT_LT(*high / *low, 1.000001) << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, TreemapLayout,
    testing::Values(Layout{{{"a.c", 10}}, 300, 200},
                    Layout{{{"a.c", 60}, {"b.c", 30}, {"c.c", 10}, {"d.c", 0}}, 300, 200},
                    Layout{{{"x/a.c", 50}, {"x/b.c", 50}, {"y/c.c", 100}, {"z.c", 25}}, 400, 300},
                    Layout{{{"deep/er/still/a.c", 7}, {"deep/b.c", 3}, {"c.c", 90}}, 1200, 760},
                    Layout{{{"tall.c", 5}, {"wide.c", 5}, {"small.c", 1}}, 50, 900}));

}  // namespace

namespace {

// The heading names the folder that holds every file; files on several drives have none,
// which is not a run without files.
TEST(SvgReport, HeadsARunOverSeveralDrivesAsSuch) {
    struct Row {
        std::vector<std::string> paths;
        const char* heading;
    };
    for (const Row& row : {
             Row{{}, "<title>(no files): 0 files,"},
             Row{{"c:\\a\\x.c", "c:\\a\\y.c"}, "<title>c:\\a\\: 2 files,"},
             Row{{"c:\\a\\x.c", "d:\\y.c"}, "<title>(several drives): 2 files,"},
         }) {
        std::string text;
        OutputFile out(/*toStandardOutput=*/false);
        out.AlsoKeep(&text);
        SvgReport svg(out, false);
        svg.Begin(GroupBy::None);
        FileTally total;
        for (const std::string& path : row.paths) {
            svg.Row(OutputRow{path, nullptr, true, FileTally{3, 2, 1, 0}, {}});
            total += FileTally{3, 2, 1, 0};
        }
        svg.Total(total, static_cast<std::int64_t>(row.paths.size()));
        EXPECT_NE(text.find(row.heading), std::string::npos) << text.substr(0, 300);
    }
}

}  // namespace
