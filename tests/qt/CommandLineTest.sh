#!/bin/sh
# SPDX-License-Identifier: MIT
# The desktop program answers --help and --version without a display and exits 0; without
# them and without a display it says why it cannot start and exits 1.
# Usage: CommandLineTest.sh PROGRAM
set -u
program="$1"
name="$(basename "$program")"
fail=0
check() {
    if ! eval "$1"; then
        echo "FAILED: $2"
        fail=1
    fi
}
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@"
}
out="$(run --help)"; status=$?
check '[ $status -eq 0 ]' "--help exits 0 (got $status)"
check 'echo "$out" | grep -q "^Usage: $name "' "--help prints the usage"
out="$(run --version)"; status=$?
check '[ $status -eq 0 ]' "--version exits 0 (got $status)"
check 'echo "$out" | grep -q "^$name [0-9]"' "--version prints the name and version: $out"
run some-project.kmr >/dev/null 2>&1; status=$?
check '[ $status -eq 1 ]' "without a display the program exits 1 (got $status)"
exit $fail
