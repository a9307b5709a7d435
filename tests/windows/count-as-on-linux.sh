#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kelmora-count.exe under Wine against the Linux kelmora-count on the same files, byte for
# byte: the report, its other forms that hold drive paths, and the file -o writes. The
# fixture holds CR LF and lone CR lines, a Ctrl-Z that ends a file early, NUL bytes (in
# zeros.c: on Windows "nul.c" names the null device), nested
# comments, a name with blanks, a hidden file, upper-case extensions and sub-folders. Wine
# shows the fixture as drive D (a link in the prefix's dosdevices); Linux maps d to it.
#   count-as-on-linux.sh <kelmora-count.exe> <Linux kelmora-count>
# Needs wine and WINEPREFIX (the prefix whose drive D it sets).
set -euo pipefail
exe="$(realpath "$1")"
linux="$(realpath "$2")"
[ -n "${WINEPREFIX:-}" ] || { echo "count-as-on-linux: WINEPREFIX is not set" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"; rm -f "$WINEPREFIX/dosdevices/d:"' EXIT
fixture="$work/fixture"
mkdir -p "$fixture/src/deep" "$fixture/include" "$fixture/My Sources"
printf 'int a;\r\n// one\r\n/* two */ int b;\r\n' >"$fixture/crlf.cpp"
printf 'int main() {\n    return 0; /* done\n    */\n}\n' >"$fixture/lf.c"
printf 'a;\rb; // lone CR\r\n\r\n' >"$fixture/cr.c"
printf 'int kept;\n// kept too\n\032int lost;\n/* lost */\n' >"$fixture/ctrlz.c"
printf 'x;\0y;\n\0\0// z\n' >"$fixture/zeros.c"
printf '/* a /* b */ still */ code;\n*/ x;\n' >"$fixture/src/nested.cpp"
printf '#pragma once\n// guard\n' >"$fixture/include/Header.H"
printf 'void f();\r\n' >"$fixture/src/deep/UPPER.CPP"
printf '/*\r\n * block\r\n */\r\n' >"$fixture/My Sources/with blank.cpp"
printf 'hidden;\n' >"$fixture/.hidden.c"
printf 'not a source\n' >"$fixture/notes.txt"
ln -sfn "$fixture" "$WINEPREFIX/dosdevices/d:"

status=0
compare() {
    local what="$1"
    shift
    local linux_args=() exe_args=()
    for arg in "$@"; do
        linux_args+=("${arg//@D@/$fixture}")
        exe_args+=("${arg//@D@/d:}")
    done
    local linux_rc=0 exe_rc=0
    "$linux" --drive "d=$fixture" "${linux_args[@]}" >"$work/linux.out" 2>"$work/linux.err" ||
        linux_rc=$?
    (cd "$work" && wine "$exe" "${exe_args[@]}") >"$work/exe.out" 2>"$work/exe.err" || exe_rc=$?
    if ! cmp -s "$work/linux.out" "$work/exe.out"; then
        echo "FAIL: $what: the output differs" >&2
        diff <(od -c "$work/linux.out") <(od -c "$work/exe.out") | head -n 20 >&2 || true
        status=1
    elif [ "$linux_rc" -ne "$exe_rc" ]; then
        echo "FAIL: $what: exit status $exe_rc, on Linux $linux_rc" >&2
        status=1
    else
        echo "ok: $what ($(wc -c <"$work/exe.out") bytes)"
    fi
}

compare "the walk of a folder" @D@
compare "files one by one" 'd:\crlf.cpp' 'd:\ctrlz.c' 'd:\cr.c' 'd:\zeros.c' 'd:\missing.c'
compare "every file" --filter all @D@
compare "all columns" --columns all @D@
compare "totals per extension" --by ext @D@
compare "sorted by lines" --sort lines @D@

# -o writes the same bytes as standard output, on both.
"$linux" --drive "d=$fixture" -o "$work/linux.kmr" "$fixture" >/dev/null
(cd "$work" && wine "$exe" -o 'd:\out.kmr' 'd:\') >/dev/null
if cmp -s "$work/linux.kmr" "$fixture/out.kmr"; then
    echo "ok: the file -o writes"
else
    echo "FAIL: the file -o writes differs" >&2
    status=1
fi
rm -f "$fixture/out.kmr"
exit "$status"
