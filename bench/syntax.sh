#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kelmora-count --syntax language beside the default syntax, on one core and warm cache, on
# a mixed tree every Debian machine has: the Python, Perl and shell files under /usr/lib and
# /usr/share and the headers under /usr/include. Prints both times and their ratio (goal:
# language at most 1.5 times kelmora), then the classifier alone in MB/s (language_bench).
# Needs hyperfine. Usage: bench/syntax.sh [BUILD-FOLDER]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
tool="$build/cli/kelmora-count"
[ -x "$tool" ] || { echo "build kelmora-count first ($tool)"; exit 2; }
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)"; exit 2; }

list="$(mktemp)"
trap 'rm -f "$list" "$list".*' EXIT
{
    find /usr/lib /usr/share -type f \( -name '*.py' -o -name '*.pm' -o -name '*.pl' -o -name '*.sh' \) 2>/dev/null
    find /usr/include -type f -name '*.h'
} >"$list"
echo "$(wc -l <"$list") files, $(tr '\n' '\0' <"$list" | xargs -0 cat | wc -c) bytes; $(nproc) cores"

# Both syntaxes, one after the other; the least and the
# mean of 10 runs each.
hyperfine --warmup 2 --runs 10 --export-json "$list.json" --style none -N \
    "$tool -j 1 --files-from $list --syntax kelmora" \
    "$tool -j 1 --files-from $list --syntax language" >/dev/null 2>&1
python3 - "$list.json" <<'PY'
import json, sys
k, l = json.load(open(sys.argv[1]))["results"]
for name, r in (("kelmora", k), ("language", l)):
    print(f"--syntax {name:9s} --jobs 1   least {min(r['times']):6.3f} s   mean {r['mean']:6.3f} s")
print(f"language / kelmora: least {min(l['times']) / min(k['times']):5.2f}, "
      f"mean {l['mean'] / k['mean']:5.2f}  (goal: at most 1.5)")
PY
[ ! -x "$build/bench/language_bench" ] || "$build/bench/language_bench" --benchmark_min_time=0.5
