#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How large the page of --format html is for a big tree, and how long headless Chromium
takes to show it (parse, script, layout and the first frames). Makes a tree of FILES tiny
files (default 100,000) in 1,000 folders two levels deep, in a temporary folder.
Usage: picture_bench.py KELMORA_COUNT [FILES]"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "cli", "browser"))
from devtools import Browser  # noqa: E402


def main():
    counter = os.path.abspath(sys.argv[1])
    files = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    work = tempfile.mkdtemp(prefix="kelmora-picture-bench-")
    try:
        tree = os.path.join(work, "tree")
        for i in range(files):
            folder = os.path.join(tree, "module%02d" % (i % 10), "part%03d" % (i // 10 % 100))
            if i < 1000:
                os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "file%06d.c" % i), "w") as f:
                f.write("int x;\n// note\n" * (1 + i % 17))
        page = os.path.join(work, "page.html")
        start = time.monotonic()
        subprocess.run([counter, "--format", "html", "-o", page, tree], check=True,
                       stdout=subprocess.DEVNULL)
        written = time.monotonic() - start
        size = os.path.getsize(page)
        browser = Browser(1280, 900)
        try:
            runs = []
            for _ in range(3):
                start = time.monotonic()
                browser.open("file://" + page)
                shown = browser.eval("new Promise(r => requestAnimationFrame(() => "
                                     "requestAnimationFrame(() => r(performance.now()))))")
                runs.append((time.monotonic() - start, shown / 1000))
                drawn = browser.eval("[document.querySelectorAll('#map .dir').length, "
                                     "document.querySelectorAll('#map .tile').length, "
                                     "document.querySelectorAll('#map canvas').length]")
        finally:
            browser.close()
        print("files: %d" % files)
        print("page: %.2f MB (%d bytes), written in %.2f s" % (size / 1e6, size, written))
        for wall, shown in runs:
            print("shown: %.2f s after navigation (%.2f s as the test saw it)" % (shown, wall))
        print("folder elements: %d, file elements: %d, canvases: %d" % tuple(drawn))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
