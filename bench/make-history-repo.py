#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a git fast-import stream of a made-up C project's history, for the --history
benchmark: FILES source files to begin with (headers and sources in a few dozen folders, of a
few dozen to a few hundred lines with comments), then COMMITS commits, each editing one to five
files (lines inserted, changed and deleted), with now and then a file added, renamed or
deleted, and a side branch merged every so often. The same seed gives the same repository.

Usage: bench/make-history-repo.py COMMITS FILES | git -C REPO fast-import --quiet
"""
import random
import sys

commits = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
files = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
rng = random.Random(1234)
out = sys.stdout.buffer

WORDS = ["count", "line", "buffer", "state", "node", "table", "entry", "value", "index",
         "flag", "token", "depth", "block", "frame", "queue", "limit", "name", "path"]


def ident():
    return rng.choice(WORDS) + "_" + rng.choice(WORDS)


def source_line():
    kind = rng.random()
    if kind < 0.12:
        return "// " + " ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 9)))
    if kind < 0.18:
        return ""
    if kind < 0.22:
        return "/* " + ident() + " */ int " + ident() + ";"
    if kind < 0.6:
        return "    " + ident() + " = " + ident() + "(" + ident() + ", " + str(rng.randint(0, 999)) + ");"
    if kind < 0.8:
        return "    if (" + ident() + " > " + str(rng.randint(0, 64)) + ") { " + ident() + "++; }"
    return "    return " + ident() + ";  // " + rng.choice(WORDS)


def new_file():
    lines = ["/*", " * " + " ".join(rng.choice(WORDS) for _ in range(8)), " */",
             "#include \"" + ident() + ".h\"", ""]
    for _ in range(rng.randint(30, 400)):
        lines.append(source_line())
    return lines


folders = ["src/" + rng.choice(WORDS) + str(i) for i in range(40)]
tree = {}  # path -> list of lines
serial = 0


def new_path():
    global serial
    serial += 1
    ext = rng.choice([".c", ".c", ".c", ".h", ".cpp", ".hpp"])
    return rng.choice(folders) + "/" + ident() + str(serial) + ext


def data(text):
    body = text.encode()
    out.write(b"data %d\n" % len(body))
    out.write(body)
    out.write(b"\n")


mark = 0
when = 1500000000


def commit(branch, message, changes, parents):
    global mark, when
    mark += 1
    when += rng.randint(60, 7200)
    out.write(b"commit refs/heads/%s\nmark :%d\n" % (branch.encode(), mark))
    out.write(b"committer Ann <ann@example.org> %d +0000\n" % when)
    data(message)
    for i, parent in enumerate(parents):
        out.write(b"%s :%d\n" % (b"from" if i == 0 else b"merge", parent))
    for change in changes:
        out.write(change)
    return mark


def modify(path):
    body = "\n".join(tree[path]) + "\n"
    encoded = body.encode()
    return b"M 100644 inline " + path.encode() + b"\ndata %d\n" % len(encoded) + encoded + b"\n"


def edit(path):
    lines = tree[path]
    for _ in range(rng.randint(1, 6)):
        what = rng.random()
        at = rng.randint(0, max(0, len(lines) - 1))
        if what < 0.45 or len(lines) < 10:
            lines[at:at] = [source_line() for _ in range(rng.randint(1, 12))]
        elif what < 0.75:
            lines[at] = source_line()
        else:
            del lines[at:at + rng.randint(1, 8)]


first = []
for _ in range(files):
    path = new_path()
    tree[path] = new_file()
    first.append(modify(path))
main = commit("main", "the first files", first, [])
side = None
for n in range(1, commits):
    paths = list(tree)
    roll = rng.random()
    changes = []
    if roll < 0.03:
        path = new_path()
        tree[path] = new_file()
        changes.append(modify(path))
    elif roll < 0.05 and len(tree) > 10:
        old = rng.choice(paths)
        new = new_path()
        tree[new] = tree.pop(old)
        changes.append(b"R " + old.encode() + b" " + new.encode() + b"\n")
    elif roll < 0.06 and len(tree) > 10:
        old = rng.choice(paths)
        del tree[old]
        changes.append(b"D " + old.encode() + b"\n")
    else:
        for path in rng.sample(paths, rng.randint(1, 5)):
            edit(path)
            changes.append(modify(path))
    # Every so often a change is made on a side branch and merged back: the merge brings the
    # side's files along, as a real merge would.
    if n % 97 == 0:
        side = commit("side", "side work %d" % n, changes, [main])
        main = commit("main", "merge side %d" % n, changes, [main, side])
    else:
        main = commit("main", "change %d" % n, changes, [main])
out.write(b"reset refs/heads/main\nfrom :%d\n\n" % main)
