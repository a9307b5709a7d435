#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times kelmora-count against `wc -l` and `cloc` on the C and C++ headers under a folder
# (default /usr/include), warm cache, and prints the ratios; then the classifier alone on the
# same text, byte by byte and by the line scan, in MB/s; then a generated tree of tiny files
# (KELMORA_TINY_FILES, default 1,000,000, made under a temporary folder and removed after) at
# --jobs 1 and on all cores, with peak memory. Needs hyperfine; cloc is optional.
# Usage: bench/compare.sh [FOLDER] [BUILD-FOLDER]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="${1:-/usr/include}"
build="${2:-$root/build}"
tool="$build/cli/kelmora-count"
[ -x "$tool" ] || { echo "build kelmora-count first ($tool)"; exit 2; }
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)"; exit 2; }

list="$(mktemp)"
tiny=""
trap 'rm -f "$list" "$list".*; [ -z "$tiny" ] || rm -rf "$tiny"' EXIT
find "$folder" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \) >"$list"
echo "$(wc -l <"$list") files, $(tr '\n' '\0' <"$list" | xargs -0 cat | wc -c) bytes under $folder"

run() { # name command...
    local name="$1"; shift
    hyperfine --warmup 3 --runs 10 --export-json "$list.$name.json" --style none -N "$@" >/dev/null 2>&1 ||
        hyperfine --warmup 3 --runs 10 --export-json "$list.$name.json" --style none "$*" >/dev/null
    python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['results'][0]['mean'])" "$list.$name.json"
}

wc_s=$(run wc "sh -c 'tr \"\\n\" \"\\0\" <$list | xargs -0 wc -l >/dev/null'")
one_s=$(run one "$tool" -j 1 --files-from "$list")
all_s=$(run all "$tool" --files-from "$list")
walk_s=$(run walk "$tool" --filter code "$folder")
printf '%-34s %8.3f s\n' "wc -l" "$wc_s" "kelmora-count --jobs 1" "$one_s" \
    "kelmora-count (all cores)" "$all_s" "kelmora-count walking the folder" "$walk_s"
python3 - "$wc_s" "$one_s" "$all_s" <<'PY'
import sys
wc, one, alls = map(float, sys.argv[1:4])
print(f"--jobs 1 / wc -l:    {one / wc:5.2f}  (goal: at most 1.2)")
print(f"all cores / wc -l:   {alls / wc:5.2f}  (goal: at most 0.3)")
PY
if command -v cloc >/dev/null; then
    cloc_s=$(run cloc "cloc --quiet --list-file=$list")
    printf '%-34s %8.3f s\n' "cloc" "$cloc_s"
    python3 -c "import sys; print(f'cloc / --jobs 1:     {float(sys.argv[1]) / float(sys.argv[2]):5.1f}  (goal: at least 50)')" "$cloc_s" "$one_s"
fi
/usr/bin/time -f "peak memory, all cores: %M KiB" "$tool" --files-from "$list" >/dev/null

# The classifier alone, one core, over the same text held in memory.
bench="$build/bench/engine_bench"
if [ -x "$bench" ]; then
    tr '\n' '\0' <"$list" | xargs -0 cat >"$list.text"
    KELMORA_BENCH_TEXT="$list.text" "$bench" --benchmark_filter='BM_Classify(Only|Lines)' \
        --benchmark_min_time=1 --benchmark_format=json 2>/dev/null >"$list.engine.json"
    python3 - "$list.engine.json" <<'PY'
import json, sys
names = {"BM_ClassifyOnly": "classifier, byte by byte", "BM_ClassifyLines/0": "line scan, plain C++",
         "BM_ClassifyLines/1": "line scan, SSE2", "BM_ClassifyLines/2": "line scan, AVX2"}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("error_occurred"):
        continue
    print(f"{names.get(b['name'], b['name']):34} {b['bytes_per_second'] / 1e6:8.0f} MB/s")
print("(goal: the line scan at 3,000 MB/s or more on one core)")
PY
fi

# A million tiny files: the cost of opening, reading and closing, and of the walk itself.
count="${KELMORA_TINY_FILES:-1000000}"
if [ "$count" -gt 0 ]; then
    tiny="$(mktemp -d "${TMPDIR:-/tmp}/kelmora-tiny.XXXXXX")"
    python3 - "$tiny" "$count" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
text = "#include <stdio.h>\n/* tiny */\nint f%d(void) { return %d; }  // one\n"
per = 1000
for d in range((count + per - 1) // per):
    folder = os.path.join(root, "d%04d" % d)
    os.mkdir(folder)
    for f in range(min(per, count - d * per)):
        fd = os.open(os.path.join(folder, "f%03d.c" % f), os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
        os.write(fd, (text % (f, d)).encode())
        os.close(fd)
PY
    measure() { # jobs: prints seconds and peak KiB (best of three runs, warm cache)
        local best="" mem=""
        "$tool" -j "$1" "$tiny" >/dev/null
        for _ in 1 2 3; do
            read -r s k < <( { /usr/bin/time -f "%e %M" "$tool" -j "$1" "$tiny" >/dev/null; } 2>&1 | tail -n 1)
            if [ -z "$best" ] || python3 -c "import sys; sys.exit(0 if $s < $best else 1)"; then best=$s; mem=$k; fi
        done
        echo "$best $mem"
    }
    read -r tiny1_s tiny1_k < <(measure 1)
    read -r tinyn_s tinyn_k < <(measure "$(nproc)")
    printf '%-34s %8.3f s  %8d KiB\n' "$count tiny files, --jobs 1" "$tiny1_s" "$tiny1_k" \
        "$count tiny files, all cores" "$tinyn_s" "$tinyn_k"
    python3 - "$tiny1_s" "$tinyn_s" "$tinyn_k" "$count" <<'PY'
import sys
one, alls, kib, count = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
print(f"tiny files, --jobs 1 / all cores: {one / alls:5.1f}  (goal: at least 8)")
limit = 16 * 1024 + 24 * count / 1024
print(f"tiny files, peak memory:          {kib / 1024:5.1f} MiB  (goal: at most 48; limit 16 MiB + 24 B a file = {limit / 1024:.1f} MiB)")
PY
fi
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
