#!/bin/sh
# SPDX-License-Identifier: MIT
# The desktop program under a real X server with a window manager, driven by the keyboard
# alone: the Drives box has the focus at start, nine Tabs come back to it, Home selects the
# one entry of the Available Files list, Return presses Add Files and Go, and Ctrl+C copies
# the report, which must then name the one file. Also: at QT_SCALE_FACTOR=2 on a 1280 x 900
# screen the window lies inside the screen. The window's class is the one the desktop entry
# names (StartupWMClass), so that a dock ties the window to its launcher.
# Usage: KeyboardUnderX11.sh PROGRAM   (needs Xvfb, openbox, xdotool, xclip and xprop; skips
# with status 77 without them)
set -u
program="$1"
for tool in Xvfb openbox xdotool xclip xprop; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/kelmora-x11-XXXXXX")"
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM HUP

# Everything the programs write (the window manager's and Qt's caches, the settings) stays
# in the test's own folder.
mkdir -p "$work/home"
export HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/home"
chmod 700 "$work/home"

# An X server on a display number of its own choosing (-displayfd writes it once it listens).
Xvfb -displayfd 3 -noreset -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids="$!"
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "SKIPPED: Xvfb did not start"; cat "$work/xvfb.log"; exit 77; }
display=":$(head -n 1 "$work/display")"
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
pids="$pids $!"
sleep 0.5

mkdir -p "$work/config" "$work/c"
printf 'x;\n' >"$work/c/top.c"
printf "[Drives]\nC=%s\n" "$work/c" >"$work/config/$(basename "$program").INI"
export XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM

fail=0
# Waits for the program's window; its id.
window() {
    for _ in $(seq 100); do
        id="$(xdotool search --onlyvisible --name "Kelmora" 2>/dev/null | head -n 1)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

"$program" >"$work/program.log" 2>&1 &
app="$!"
pids="$pids $app"
id="$(window)" || { echo "FAILED: no window"; cat "$work/program.log"; exit 1; }
xdotool windowactivate --sync "$id" >/dev/null 2>&1
sleep 0.5
entry="$(dirname "$0")/../../packaging/example.kelmora.Kelmora.desktop"
wanted="$(sed -n 's/^StartupWMClass=//p' "$entry")"
class="$(xprop -id "$id" WM_CLASS | sed -n 's/^WM_CLASS([A-Z_]*) = "[^"]*", "\([^"]*\)"$/\1/p')"
if [ -z "$wanted" ] || [ "$class" != "$wanted" ]; then
    echo "FAILED: the window's class is '$class'; the desktop entry's StartupWMClass is '$wanted'"
    fail=1
else
    echo "ok: the window's class $class is the desktop entry's StartupWMClass"
fi
keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.3; }
# From the first focus: nine Tabs round, three more to the Available Files list, Home
# selects its one entry, two Tabs to Add Files, Return; two Tabs to Go, Return.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab
keys Tab Tab Tab Home
keys Tab Tab Return
keys Tab Tab Return
keys ctrl+c
report="$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')"
expected="$(printf 'Lines\tCode\tComment\t\tFile\n\n01\t01\t00\t\tc:\\top.c\n\n01\t01\t00\t\tTotal')"
if [ "$report" != "$expected" ]; then
    echo "FAILED: the keyboard-only run copied:"; echo "$report"; fail=1
else
    echo "ok: keyboard only, from the first focus: Tab cycle of nine, Home, Return on Add Files and Go"
fi
keys ctrl+q          # asks whether to save the count
if ! kill -0 "$app" 2>/dev/null; then
    echo "FAILED: Ctrl+Q quit without asking to save the count"; fail=1
fi
keys n               # No
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then
    echo "FAILED: Ctrl+Q and No did not end the program"; fail=1
else
    echo "ok: Ctrl+Q asked and quit"
fi

# A large scale factor: the window stays inside the screen.
QT_SCALE_FACTOR=2 "$program" >"$work/scaled.log" 2>&1 &
scaled="$!"
pids="$pids $scaled"
id="$(window)" || { echo "FAILED: no window at scale 2"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$id")"
if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt 1280 ] || [ $((Y + HEIGHT)) -gt 900 ]; then
    echo "FAILED: at scale 2 the window lies at $X,$Y size ${WIDTH}x$HEIGHT, off the 1280x900 screen"
    fail=1
else
    echo "ok: at scale 2 the window lies at $X,$Y size ${WIDTH}x$HEIGHT"
fi
kill "$scaled" 2>/dev/null
exit $fail
