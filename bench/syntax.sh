#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kelmora-count --syntax language beside the default syntax, on one core and warm cache, on
# a mixed tree every Debian machine has: the Python, Perl and shell files under /usr/lib and
# /usr/share and the headers under /usr/include. Prints both times and their ratio (goal:
# language at most 1.5 times kelmora), then the classifier alone in MB/s (language_bench).
# Usage: bench/syntax.sh [BUILD-FOLDER]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
tool="$build/cli/kelmora-count"
[ -x "$tool" ] || { echo "build kelmora-count first ($tool)"; exit 2; }

list="$(mktemp)"
trap 'rm -f "$list" "$list".*' EXIT
{
    find /usr/lib /usr/share -type f \( -name '*.py' -o -name '*.pm' -o -name '*.pl' -o -name '*.sh' \) 2>/dev/null
    find /usr/include -type f -name '*.h'
} >"$list"
echo "$(wc -l <"$list") files, $(tr '\n' '\0' <"$list" | xargs -0 cat | wc -c) bytes; $(nproc) cores"

# The two syntaxes by turns, 15 pairs after a warm-up, so that a machine whose speed drifts
# slows both alike; the least and the median time of each, and their ratios.
python3 - "$tool" "$list" <<'PY'
import statistics, subprocess, sys, time
tool, files = sys.argv[1], sys.argv[2]
def run(syntax):
    start = time.perf_counter()
    subprocess.run([tool, "-j", "1", "--files-from", files, "--syntax", syntax],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start
for syntax in ("kelmora", "language", "kelmora", "language"):
    run(syntax)
times = {"kelmora": [], "language": []}
for _ in range(15):
    for syntax in times:
        times[syntax].append(run(syntax))
for syntax, t in times.items():
    print(f"--syntax {syntax:9s} --jobs 1   least {min(t):6.3f} s   median {statistics.median(t):6.3f} s")
k, l = times["kelmora"], times["language"]
# Each pair ran close together: the median of their ratios is the least moved by a drift.
pairs = statistics.median(b / a for a, b in zip(k, l))
print(f"language / kelmora: least {min(l) / min(k):5.2f}, "
      f"median {statistics.median(l) / statistics.median(k):5.2f}, "
      f"median of the pairs {pairs:5.2f}  (goal: at most 1.5)")
PY
[ ! -x "$build/bench/language_bench" ] || "$build/bench/language_bench" --benchmark_min_time=0.5
