#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The pictures of kelmora-count (--format html and svg) opened in a real headless Chromium:
the treemap's tiles against the counts, the zoom and the way back, the sort order after a
click, the keyboard, the escaping of names, the colour schemes and print, a screenshot kept
as an artifact; the SVG read as XML and rendered by rsvg-convert.
Usage: picture_test.py KELMORA_COUNT ARTIFACT_FOLDER"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, chromium_path, distinct_colours  # noqa: E402

COUNTER = None
ARTIFACTS = None
HOSTILE = "<img src=x onerror=alert(1)>.c"
TOP = 'pic<b>&"x'

FILES = {
    "src/a.c": "int a;\n// one\n\nint b;\nint c; /* two */\n" * 2,
    "src/b.c": "x;\n" * 20,
    "src/lib/z.h": "/* a\n   b */\n#pragma once\n// c\nint z;\n",
    "src/" + HOSTILE: "q;\n// r\ns;\nt;\n",
    "docs/d.cpp": "// head\n" + "w;\n" * 7,
}


def run(args, cwd):
    return subprocess.run([COUNTER] + args, cwd=cwd, capture_output=True)


class Pictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="kelmora-pictures-")
        cls.tree = os.path.join(cls.dir, TOP)
        for name, text in FILES.items():
            path = os.path.join(cls.tree, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        # The truth: the same run as JSON.
        result = run(["--format", "json", TOP, TOP + "/gone.c"], cls.dir)
        cls.counts = {row["native_path"]: row for row in json.loads(result.stdout)["files"]}
        cls.page = os.path.join(cls.dir, "count.html")
        result = run(["--format", "html", "-o", cls.page, TOP, TOP + "/gone.c"], cls.dir)
        assert result.returncode == 1, result.stderr  # gone.c could not be opened
        cls.browser = Browser()
        cls.url = "file://" + cls.page

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def setUp(self):
        # A fresh page for each test (media as a screen shows it); alert() would mark it.
        self.browser.open(self.url, "window.alert = function () { window.alerted = true; };")

    def tiles(self):
        """Each file tile as [path, width, height, lines, code, parent's path]."""
        return self.browser.eval("""
            [...document.querySelectorAll('#map .tile')].map(function (el) {
              el.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));
              var r = el.getBoundingClientRect();
              return [el.title.split('\\n')[0], r.width, r.height, +el.dataset.lines,
                      +el.dataset.code, el.title.split('\\n')[0].replace(/[^\\\\]*$/, '')];
            })""")

    def native(self, path_in_drive_form):
        # c:\tmp\...\x.c is /tmp/.../x.c
        return path_in_drive_form[2:].replace("\\", "/")

    def assertAreasFollow(self, tiles, index):
        by_folder = {}
        for tile in tiles:
            by_folder.setdefault(tile[5], []).append(tile)
        for folder, members in by_folder.items():
            ratios = [t[1] * t[2] / t[index] for t in members]
            self.assertLess(max(ratios) / min(ratios), 1.03, folder)

    def test_tiles_match_the_counts(self):
        tiles = self.tiles()
        counted = [p for p, row in self.counts.items() if "lines" in row]
        self.assertEqual(len(tiles), len(counted))
        self.assertEqual(sorted(self.native(t[0]) for t in tiles), sorted(counted))
        for tile in tiles:
            row = self.counts[self.native(tile[0])]
            self.assertEqual(tile[3], row["lines"])
            self.assertEqual(tile[4], row["code"])
        self.assertAreasFollow(tiles, 3)
        # The tooltip holds every count.
        tip = self.browser.eval("""(function () {
            var el = document.querySelector('#map .tile');
            el.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));
            return el.title; })()""")
        for field in ("lines: ", "code: ", "comment: ", "blank: ", "both: ", "language: "):
            self.assertIn("\n" + field, tip)

    def test_the_area_toggle_sizes_by_code(self):
        self.browser.eval("document.querySelector('input[value=code]').click()")
        self.assertAreasFollow(self.tiles(), 4)

    def test_a_click_zooms_and_the_path_bar_leads_back(self):
        b = self.browser
        b.eval("[...document.querySelectorAll('#map .dir')]"
               ".find(e => e.getAttribute('aria-label').startsWith('folder src,')).click()")
        self.assertTrue(b.eval("document.getElementById('map').dataset.shown").endswith("\\src\\"))
        self.assertEqual(len(self.tiles()), 4)
        self.assertEqual(b.eval("document.querySelectorAll('#pathbar button').length"), 2)
        b.eval("document.querySelector('#pathbar button').click()")
        self.assertEqual(len(self.tiles()), 5)
        # The keyboard: Enter on a folder zooms in, Escape goes back up.
        b.eval("[...document.querySelectorAll('#map .dir')]"
               ".find(e => e.getAttribute('aria-label').startsWith('folder docs,')).focus()")
        b.key("Enter", "Enter", 13)
        self.assertEqual(len(self.tiles()), 1)
        b.key("Escape", "Escape", 27)
        self.assertEqual(len(self.tiles()), 5)

    def column(self, table, index):
        return self.browser.eval(
            "[...document.querySelectorAll('#%s tbody tr')].map(r => r.cells[%d].textContent)"
            % (table, index))

    def click_header(self, table, label):
        self.browser.eval(
            "[...document.querySelectorAll('#%s th button')].find(b => b.textContent === '%s')"
            ".click()" % (table, label))

    def test_a_click_on_a_heading_sorts_the_table(self):
        self.click_header("files", "Lines")
        lines = [int(v) if v.isdigit() else -1 for v in self.column("files", 1)]
        self.assertEqual(lines, sorted(lines, reverse=True))
        self.click_header("files", "Lines")
        lines = [int(v) if v.isdigit() else -1 for v in self.column("files", 1)]
        self.assertEqual(lines, sorted(lines))
        self.click_header("files", "File")
        names = self.column("files", 0)
        self.assertEqual(names, sorted(names))
        # With the keyboard: Enter on a heading's button.
        self.browser.eval("[...document.querySelectorAll('#folders th button')]"
                          ".find(b => b.textContent === 'Files').focus()")
        self.browser.key("Enter", "Enter", 13)
        files = [int(v) for v in self.column("folders", 1)]
        self.assertEqual(files, sorted(files, reverse=True))
        # The totals stand below each table.
        total = self.browser.eval(
            "[...document.querySelector('#files tfoot tr').cells].map(c => c.textContent)")
        lines = sum(row["lines"] for row in self.counts.values() if "lines" in row)
        self.assertEqual(total[:2], ["Total", str(lines)])
        self.assertIn("File Open Failed", self.column("files", 1))

    def test_names_are_text(self):
        b = self.browser
        self.assertEqual(b.eval("document.querySelectorAll('img, b').length"), 0)
        self.assertIsNone(b.eval("window.alerted"))
        self.assertTrue(b.eval("[...document.querySelectorAll('#files td')]"
                               ".some(td => td.textContent.endsWith('\\\\src\\\\' + %s))"
                               % json.dumps(HOSTILE)))
        self.assertIn(TOP, b.eval("document.getElementById('heading').textContent"))
        self.assertIn(TOP, b.eval("document.title"))

    def test_dark_scheme_and_print(self):
        b = self.browser
        light = b.eval("getComputedStyle(document.body).backgroundColor")
        b.call("Emulation.setEmulatedMedia",
               {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        b.reload()
        dark = b.eval("getComputedStyle(document.body).backgroundColor")
        self.assertEqual(light, "rgb(255, 255, 255)")
        self.assertEqual(dark, "rgb(22, 23, 25)")
        b.call("Emulation.setEmulatedMedia", {"media": "print"})
        # The buttons go; the legend stays.
        self.assertEqual(b.eval("getComputedStyle(document.querySelector('.area')).display"),
                         "none")
        self.assertNotEqual(b.eval("getComputedStyle(document.querySelector('.legend')).display"),
                            "none")
        self.assertEqual(b.eval("getComputedStyle(document.body).color"), "rgb(0, 0, 0)")

    def test_screenshot_shows_the_treemap(self):
        png = self.browser.screenshot()
        with open(os.path.join(ARTIFACTS, "treemap.png"), "wb") as f:
            f.write(png)
        self.assertGreater(distinct_colours(png), 6)

    def test_svg_is_xml_and_renders(self):
        result = run(["--format", "svg", TOP], self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        root = ET.fromstring(result.stdout)
        ns = {"s": "http://www.w3.org/2000/svg"}
        files = root.findall(".//s:rect[@class='file']", ns)
        self.assertEqual(len(files), 5)
        titles = [r.find("s:title", ns).text for r in files]
        self.assertTrue(any(t.split("\n")[0].endswith("\\src\\" + HOSTILE) for t in titles))
        self.assertEqual(root.findall(".//s:script", ns), [])
        svg = os.path.join(self.dir, "count.svg")
        with open(svg, "wb") as f:
            f.write(result.stdout)
        png = os.path.join(ARTIFACTS, "treemap-svg.png")
        subprocess.run(["rsvg-convert", svg, "-o", png], check=True)
        with open(png, "rb") as f:
            self.assertGreater(distinct_colours(f.read()), 6)


class LanguagePictures(unittest.TestCase):
    """Under --syntax language a tile's colour is its language's, and the third table is the
    languages'."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="kelmora-languages-")
        for name, text in {"t/a.py": "# c\nx = 1\n", "t/b.py": "y = 2\n" * 3,
                           "t/c.c": "int c; /* d */\n" * 4, "t/d.sh": "echo hi\n"}.items():
            os.makedirs(os.path.join(cls.dir, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(cls.dir, name), "w") as f:
                f.write(text)
        cls.args = ["--syntax", "language", "--filter", "all", "t"]
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def test_tiles_take_their_languages_colour(self):
        page = os.path.join(self.dir, "lang.html")
        result = run(["--format", "html", "-o", page] + self.args, self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        b = self.browser
        b.open("file://" + page)
        tiles = b.eval("""[...document.querySelectorAll('#map .tile')].map(function (el) {
              el.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));
              var lines = el.title.split('\\n');
              return [lines[0].replace(/^.*[\\\\]/, ''), lines[lines.length - 1],
                      getComputedStyle(el).backgroundColor]; })""")
        by_name = {name: (language, colour) for name, language, colour in tiles}
        self.assertEqual(sorted(by_name), ["a.py", "b.py", "c.c", "d.sh"])
        self.assertEqual(by_name["a.py"][1], by_name["b.py"][1])
        self.assertEqual(len({by_name[n][1] for n in ("a.py", "c.c", "d.sh")}), 3)
        self.assertTrue(by_name["a.py"][0].startswith("language: "))
        self.assertNotEqual(by_name["a.py"][0], by_name["c.c"][0])
        self.assertEqual(b.eval("document.getElementById('groups-heading').textContent"),
                         "Languages")
        self.assertEqual(b.eval("document.querySelectorAll('#groups tbody tr').length"), 3)

    def test_svg_colours_by_language(self):
        result = run(["--format", "svg"] + self.args, self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        root = ET.fromstring(result.stdout)
        ns = {"s": "http://www.w3.org/2000/svg"}
        fills = {r.find("s:title", ns).text.split("\n")[0].rsplit("\\", 1)[-1]: r.get("fill")
                 for r in root.findall(".//s:rect[@class='file']", ns)}
        self.assertEqual(fills["a.py"], fills["b.py"])
        self.assertEqual(len({fills["a.py"], fills["c.c"], fills["d.sh"]}), 3)
        legend = [t.text for t in root.findall(".//s:g[@id='legend']/s:text", ns)]
        self.assertEqual(len(legend), 3)


class ManyFiles(unittest.TestCase):
    """Past a few thousand tiles the files are painted on a canvas; the pointer still finds
    each one, and a zoom into a smaller folder gives elements again."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="kelmora-many-")
        for i in range(3200):
            folder = os.path.join(cls.dir, "t", "f%d" % (i % 4))
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "x%04d.c" % i), "w") as f:
                f.write("y;\n" * (1 + i % 5))
        cls.page = os.path.join(cls.dir, "many.html")
        result = run(["--format", "html", "-o", cls.page, "t"], cls.dir)
        assert result.returncode == 0, result.stderr
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def test_painted_tiles_answer_the_pointer(self):
        b = self.browser
        b.open("file://" + self.page)
        self.assertEqual(b.eval("document.querySelectorAll('#map canvas').length"), 1)
        self.assertEqual(b.eval("document.querySelectorAll('#map .tile').length"), 0)
        # The middle of the first folder's area holds a file's tile.
        b.eval("""(function () {
            var dir = document.querySelector('#map .dir').getBoundingClientRect();
            var at = {bubbles: true, clientX: dir.left + dir.width / 2,
                      clientY: dir.top + dir.height / 2};
            var under = document.elementFromPoint(at.clientX, at.clientY);
            under.dispatchEvent(new MouseEvent('mousemove', at));
            window.clickAt = at; })()""")
        info = b.eval("document.getElementById('info').textContent")
        self.assertRegex(info, r"\\t\\f\d\\x\d{4}\.c   lines: \d")
        b.eval("document.elementFromPoint(clickAt.clientX, clickAt.clientY)"
               ".dispatchEvent(new MouseEvent('click', clickAt))")
        self.assertRegex(b.eval("document.getElementById('map').dataset.shown"), r"\\f\d\\$")
        self.assertEqual(b.eval("document.querySelectorAll('#map .tile').length"), 800)


class DiffPictures(unittest.TestCase):
    """--diff drawn: the files that changed, coloured by what was added and removed."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="kelmora-diff-")
        for name, text in {"old/a.c": "a;\n", "old/b.c": "b;\nb;\n", "old/gone.c": "g;\n",
                           "old/same.c": "s;\n", "new/a.c": "a;\n// more\na2;\n",
                           "new/b.c": "b;\n", "new/n.c": "n;\n", "new/same.c": "s;\n"}.items():
            os.makedirs(os.path.join(cls.dir, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(cls.dir, name), "w") as f:
                f.write(text)
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.dir, ignore_errors=True)

    expected = {"a.c": ("changed (+2 lines, +1 code, +1 comment)", "#9fd8aa"),
                "b.c": ("changed (-1 lines, -1 code, 0 comment)", "#f2aaa4"),
                "n.c": ("added (+1 lines, +1 code, 0 comment)", "#3a9e4f"),
                "gone.c": ("removed (-1 lines, -1 code, 0 comment)", "#d0453d")}

    def test_page_colours_each_change(self):
        page = os.path.join(self.dir, "diff.html")
        result = run(["--diff", "old", "new", "--format", "html", "-o", page], self.dir)
        self.assertEqual(result.returncode, 1, result.stderr)  # they differ
        b = self.browser
        b.open("file://" + page)
        tiles = b.eval("""[...document.querySelectorAll('#map .tile')].map(function (el) {
              el.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));
              var lines = el.title.split('\\n');
              return [lines[0].replace(/^.*[\\\\]/, ''), lines[lines.length - 1],
                      el.style.backgroundColor]; })""")
        self.assertEqual(sorted(t[0] for t in tiles), sorted(self.expected))
        for name, tip, colour in tiles:
            want_tip, want_colour = self.expected[name]
            self.assertEqual(tip, "change: " + want_tip)
            rgb = tuple(int(want_colour[i:i + 2], 16) for i in (1, 3, 5))
            self.assertEqual(colour, "rgb(%d, %d, %d)" % rgb, name)

    def test_svg_colours_each_change(self):
        result = run(["--diff", "old", "new", "--format", "svg"], self.dir)
        self.assertEqual(result.returncode, 1, result.stderr)
        root = ET.fromstring(result.stdout)
        ns = {"s": "http://www.w3.org/2000/svg"}
        fills = {r.find("s:title", ns).text.split("\n")[0].rsplit("\\", 1)[-1]: r.get("fill")
                 for r in root.findall(".//s:rect[@class='file']", ns)}
        self.assertEqual(fills, {name: c for name, (_, c) in self.expected.items()})


class HistoryChart(unittest.TestCase):
    """--history drawn, over a repository of four commits made here."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="kelmora-history-")
        env = dict(os.environ, HOME=cls.dir, GIT_CONFIG_NOSYSTEM="1",
                   XDG_CONFIG_HOME=os.path.join(cls.dir, "none"))
        cls.env = env

        def git(*args, date=None):
            extra = {"GIT_COMMITTER_DATE": date, "GIT_AUTHOR_DATE": date} if date else {}
            return subprocess.run(["git", "-c", "user.name=K", "-c", "user.email=k@example.org"]
                                  + list(args), cwd=cls.dir, env=dict(env, **extra),
                                  check=True, capture_output=True, text=True).stdout.strip()

        git("init", "-q")
        text = ""
        for month in range(1, 5):
            text += "int x%d;\n// note\n" % month * month
            with open(os.path.join(cls.dir, "a.c"), "w") as f:
                f.write(text)
            git("add", "a.c")
            git("commit", "-qm", "c%d" % month, date="2024-0%d-01T12:00:00Z" % month)
        cls.first = git("rev-list", "--max-parents=0", "HEAD")
        cls.last = git("rev-parse", "HEAD")
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def draw(self, form):
        result = subprocess.run([COUNTER, "--history", "--format", form], cwd=self.dir,
                                env=self.env, capture_output=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def test_svg_is_one_chart_without_script(self):
        root = ET.fromstring(self.draw("svg"))
        ns = {"s": "http://www.w3.org/2000/svg"}
        self.assertEqual(len(root.findall(".//s:polyline", ns)), 3)
        points = root.findall(".//s:circle", ns)
        self.assertEqual(len(points), 4)
        titles = [p.find("s:title", ns).text for p in points]
        self.assertTrue(titles[0].startswith(self.first + "\n2024-01-01"))
        self.assertTrue(titles[-1].startswith(self.last + "\n2024-04-01"))
        self.assertEqual(root.findall(".//s:script", ns), [])
        svg = os.path.join(self.dir, "history.svg")
        with open(svg, "wb") as f:
            f.write(self.draw("svg"))
        png = os.path.join(ARTIFACTS, "history-svg.png")
        subprocess.run(["rsvg-convert", svg, "-o", png], check=True)
        with open(png, "rb") as f:
            self.assertGreater(distinct_colours(f.read(), step=3), 4)

    def test_the_pointer_and_the_keys_read_a_commit(self):
        page = os.path.join(self.dir, "history.html")
        with open(page, "wb") as f:
            f.write(self.draw("html"))
        b = self.browser
        b.open("file://" + page)
        self.assertEqual(b.eval("document.querySelectorAll('#chart circle.commit').length"), 4)
        b.eval("""(function () {
            var p = document.querySelectorAll('#chart circle.commit')[3].getBoundingClientRect();
            document.getElementById('chart').dispatchEvent(new MouseEvent('mousemove',
              {bubbles: true, clientX: p.left + p.width / 2, clientY: p.top}));
          })()""")
        readout = b.eval("document.getElementById('readout').textContent")
        self.assertIn(self.last, readout)
        self.assertIn("2024-04-01", readout)
        b.eval("document.getElementById('chart').focus()")
        b.key("Home", "Home", 36)
        self.assertIn(self.first, b.eval("document.getElementById('readout').textContent"))
        b.key("ArrowRight", "ArrowRight", 39)
        self.assertIn("2024-02-01", b.eval("document.getElementById('readout').textContent"))
        with open(os.path.join(ARTIFACTS, "history.png"), "wb") as f:
            f.write(b.screenshot())


if __name__ == "__main__":
    COUNTER = os.path.abspath(sys.argv[1])
    ARTIFACTS = os.path.abspath(sys.argv[2])
    os.makedirs(ARTIFACTS, exist_ok=True)
    if chromium_path() is None or shutil.which("rsvg-convert") is None:
        print("chromium or rsvg-convert is not installed (tools/setup installs them)")
        sys.exit(1)
    unittest.main(argv=sys.argv[:1], verbosity=2)
