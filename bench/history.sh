#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times kelmora-count --history on a generated repository (bench/make-history-repo.py:
# COMMITS commits of edits, renames and deletions across FILES files, repacked as a clone
# would have it) against the usual script: git archive of a commit, then kelmora-count on
# it, for 50 commits sampled evenly along the first-parent line. Prints the time per commit
# of each, their ratio, the whole history's time and the peak memory, with the core count.
# The repository is made under a temporary folder and removed after, unless REPO names one
# to make or reuse.
# Usage: bench/history.sh [COMMITS] [FILES] [BUILD-FOLDER]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
commits="${1:-20000}"
files="${2:-3000}"
build="${3:-$root/build}"
tool="$build/cli/kelmora-count"
[ -x "$tool" ] || { echo "build kelmora-count first ($tool)"; exit 2; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
repo="${REPO:-$scratch/repo}"
if [ ! -d "$repo/.git" ]; then
    git init -q "$repo"
    echo "making $commits commits over $files files in $repo ..."
    python3 "$root/bench/make-history-repo.py" "$commits" "$files" | git -C "$repo" fast-import --quiet
    git -C "$repo" checkout -q main
    # As a clone has it: one pack, deltas as git gc makes them.
    git -C "$repo" repack -a -d -f -q
fi
first_parent=$(git -C "$repo" rev-list --first-parent --count HEAD)
echo "$(nproc) cores; $first_parent first-parent commits ($(git -C "$repo" rev-list --count HEAD) in all)," \
     "$(git -C "$repo" ls-files | wc -l) files at HEAD"

start=$(date +%s.%N)
( cd "$repo" && /usr/bin/time -f "%M" -o "$scratch/peak" "$tool" --history --format csv >"$scratch/history.csv" )
end=$(date +%s.%N)
history_s=$(echo "$end - $start" | bc -l)
rows=$(($(wc -l <"$scratch/history.csv") - 1))

# The usual script, over 50 commits sampled evenly.
git -C "$repo" rev-list --first-parent --reverse HEAD | awk -v n="$first_parent" \
    'NR % int(n / 50) == 0' | head -50 >"$scratch/sample"
start=$(date +%s.%N)
while read -r commit; do
    rm -rf "$scratch/tree" && mkdir "$scratch/tree"
    git -C "$repo" archive "$commit" | tar -x -C "$scratch/tree"
    "$tool" "$scratch/tree" >/dev/null
done <"$scratch/sample"
end=$(date +%s.%N)
loop_s=$(echo "$end - $start" | bc -l)
sampled=$(wc -l <"$scratch/sample")

per_history=$(echo "$history_s / $rows" | bc -l)
per_loop=$(echo "$loop_s / $sampled" | bc -l)
printf "history: %d rows in %.2f s, %.3f ms a commit, peak %d MiB\n" "$rows" "$history_s" \
    "$(echo "$per_history * 1000" | bc -l)" "$(($(cat "$scratch/peak") / 1024))"
printf "archive + count: %d commits in %.2f s, %.1f ms a commit\n" "$sampled" "$loop_s" \
    "$(echo "$per_loop * 1000" | bc -l)"
printf "history is %.0fx faster a commit\n" "$(echo "$per_loop / $per_history" | bc -l)"
