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

run() { # name args...
    local name="$1"; shift
    hyperfine --warmup 2 --runs 10 --export-json "$list.$name.json" --style none -N \
        "$tool -j 1 --files-from $list $*" >/dev/null 2>&1
    python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['results'][0]['mean'])" "$list.$name.json"
}
kelmora=$(run kelmora --syntax kelmora)
language=$(run language --syntax language)
printf '%-36s %8.3f s\n' "--syntax kelmora --jobs 1" "$kelmora" "--syntax language --jobs 1" "$language"
python3 -c "import sys; print(f'language / kelmora: {float(sys.argv[2]) / float(sys.argv[1]):5.2f}  (goal: at most 1.5)')" \
    "$kelmora" "$language"
[ ! -x "$build/bench/language_bench" ] || "$build/bench/language_bench" --benchmark_min_time=0.5
