#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end test of the Windows desktop program under Wine, keyboard only:
#   choose drive D (a temporary folder), Return on [src] to go down, select all available
#   files, Add Files, Go;
#   Ctrl+C: the clipboard holds the report kelmora-count writes for the same files;
#   Ctrl+S to a project, Ctrl+N, Ctrl+O of it, Go again: the same report;
#   Ctrl+S, Alt+F4: the settings file lists the project.
#
# Usage: desktop-e2e.sh PROGRAM.exe COUNTER [16]
#   COUNTER is kelmora-count.exe (run under Wine) or a native kelmora-count; "16" checks the
#   16-bit edition's titles and settings file. Needs wine, a display (run it under xvfb-run),
#   xdotool and xclip. WINEPREFIX may name a prefix to reuse; else one is made and removed.
# Keys go to the focused window (Wine ignores xdotool's --window). Every wait polls with a
# timeout; nothing sleeps for a fixed time.
set -euo pipefail

program="$(realpath "$1")"
counter="$2"
edition="${3:-32}"
timeout="${KELMORA_E2E_TIMEOUT:-30}"

work="$(mktemp -d)"
owned_prefix=""
cleanup() {
    if [ -n "${app_pid:-}" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null || true
    fi
    if [ -n "$owned_prefix" ]; then
        WINEPREFIX="$owned_prefix" wineserver -k 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

export WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${WINEPREFIX:-}" ]; then
    owned_prefix="$work/prefix"
    export WINEPREFIX="$owned_prefix"
    wineboot -i >/dev/null 2>&1
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# What the test is doing, so that a failure says where it stood.
step() { echo "-- [${SECONDS}s] $*"; }

# Polls `$@` until it succeeds or the timeout passes.
wait_for() {
    local what="$1"
    shift
    local deadline=$((SECONDS + timeout))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
        sleep 0.1
    done
}

# A shown window titled as the pattern says gets the X keyboard focus, so that the keys sent
# next reach it (without a window manager nothing else gives it).
has_focus() {
    local id
    id="$(xdotool search --onlyvisible --name "$1" | head -n 1)"
    [ -n "$id" ] && timeout 5 xdotool windowfocus --sync "$id"
}
# The clipboard's text (its owner may be slow to answer, or gone).
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { cmp -s <(clipboard) "$1"; }
# Waits for the clipboard to hold the expected report; shows the difference when it does not.
wait_for_report() {
    local deadline=$((SECONDS + timeout))
    until clipboard_is "$work/expected"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            diff <(clipboard) "$work/expected" >&2 || true
            fail "timed out waiting for $1"
        fi
        sleep 0.1
    done
}
keys() { xdotool key --delay 30 "$@"; }

if [ "$edition" = 16 ]; then
    untitled='^Kelmora - Kelmor$'
    titled='^Kelmora - P\.KMR$'
    settings_name='kelmora16.ini'
else
    untitled='^Kelmor - Kelmora$'
    titled='^p\.kmr - Kelmora$'
    settings_name='kelmora.ini'
fi

# Drive D: a folder src with two sources the default filter takes, CR LF and LF lines, and a
# header it leaves out.
drive="$work/drive"
mkdir -p "$drive/src"
printf 'int a;\r\n// one\r\n/* two */ int b;\r\n' >"$drive/src/a.cpp"
printf 'int main() {\n    return 0; /* done\n    */\n}\n' >"$drive/src/b.c"
printf '#pragma once\n' >"$drive/src/c.h"
ln -sfn "$drive" "$WINEPREFIX/dosdevices/d:"
rm -f "$drive/p.kmr"

step "kelmora-count on the same files"
# What kelmora-count writes for the same files. Wine hands the clipboard's text to X with
# LF line ends, so the report is compared with its CR LF turned into LF.
case "$counter" in
    # One counting thread: the threaded count of kelmora-count.exe stalls now and then under
    # Wine, and the report is the same for any number of threads.
    # Wine's own processes, when this starts them, keep the descriptors they are given: none
    # of this test's output goes to them, or the test would not end before they do.
    *.exe) timeout 120 wine "$counter" -j 1 'd:\src\a.cpp' 'd:\src\b.c' </dev/null \
        >"$work/expected.crlf" 2>"$work/counter.log" ;;
    *) "$counter" --drive "d=$drive" 'd:\src\a.cpp' 'd:\src\b.c' >"$work/expected.crlf" ;;
esac
grep -q 'Total' "$work/expected.crlf" || fail "kelmora-count wrote no report"
tr -d '\r' <"$work/expected.crlf" >"$work/expected"

# The settings file starts absent.
find "$WINEPREFIX/drive_c" -iname "$settings_name" -delete 2>/dev/null || true

step "start $(basename "$program")"
wine "$program" </dev/null >"$work/program.log" 2>&1 &
app_pid=$!
wait_for "the main window" has_focus "$untitled"

# The Drives box has the focus: the next drive after c is d. In Directories, Return on [src]
# goes down; then Filters, Available Files: select them all; Selected Files, Add Files.
step "drive D, into src, select all, Add Files, Go, Ctrl+C"
keys Down
keys Tab Down Return
keys Tab Tab Home shift+End Tab Tab Return
# Remove Files, Go.
keys Tab Tab Return
keys ctrl+c
wait_for_report "the report on the clipboard"

step "Ctrl+S"
# Save as d:\p.kmr through the Save As dialog.
keys ctrl+s
wait_for "the Save As dialog" has_focus '^Save As$'
xdotool type --delay 20 'd:\p.kmr'
keys Return
wait_for "the saved project's title" has_focus "$titled"
[ -f "$drive/p.kmr" ] || fail "no project file"
cmp -s "$drive/p.kmr" "$work/expected.crlf" || fail "the project file is not the report"

step "Ctrl+N, Ctrl+O, Go, Ctrl+C"
# New, then Open the project, then Go again: the same report.
keys ctrl+n
wait_for "the new project's title" has_focus "$untitled"
keys ctrl+o
wait_for "the Open dialog" has_focus '^Open$'
xdotool type --delay 20 'd:\p.kmr'
keys Return
wait_for "the opened project's title" has_focus "$titled"
echo -n >"$work/empty"
timeout 5 xclip -selection clipboard -i "$work/empty"
keys Return ctrl+c
wait_for_report "the report of the second Go on the clipboard"

step "Ctrl+S, Alt+F4"
# Save (no dialog now), then close the window.
keys ctrl+s alt+F4
deadline=$((SECONDS + timeout))
while kill -0 "$app_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the program did not exit"
    sleep 0.1
done
wait "$app_pid" || fail "the program exited with an error"
app_pid=""

settings="$(find "$WINEPREFIX/drive_c" -iname "$settings_name" | head -n 1)"
[ -n "$settings" ] || fail "no settings file $settings_name"
grep -qi '^File1=d:\\p\.kmr' "$settings" || {
    cat "$settings" >&2
    fail "the settings file does not list the project"
}
echo "PASS: $(basename "$program")"
