#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kelmora-count.exe under Wine against the Linux kelmora-count on the same files: the report,
# its other forms that hold drive paths, and the file -o writes. The fixture holds CR LF and
# lone CR lines, a Ctrl-Z that ends a file early, NUL bytes (in zeros.c: on Windows "nul.c"
# names the null device), nested comments, a name with blanks, a hidden file, upper-case
# extensions, sub-folders and names with letters of the ANSI code page (café.c). The text
# report is the Linux one's bytes in the code page (where Linux writes é as two bytes of UTF-8,
# Windows writes the code page's one); JSON is UTF-8 on both and the same bytes. A second
# fixture holds names no code page of the West writes (日本): Windows counts them by their
# short names, to the same totals. Wine shows the fixtures as drives D and E (links in the
# prefix's dosdevices); Linux maps d and e to them.
#   count-as-on-linux.sh <kelmora-count.exe> <Linux kelmora-count>
# Needs wine and WINEPREFIX (the prefix whose drive D it sets).
set -euo pipefail
exe="$(realpath "$1")"
linux="$(realpath "$2")"
[ -n "${WINEPREFIX:-}" ] || { echo "count-as-on-linux: WINEPREFIX is not set" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"; rm -f "$WINEPREFIX/dosdevices/d:" "$WINEPREFIX/dosdevices/e:"' EXIT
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
printf 'int cafe; // au lait\n' >"$fixture/café.c"
mkdir -p "$fixture/résumé"
printf '/* naïve */\nint n;\n' >"$fixture/résumé/naïve.c"
ln -sfn "$fixture" "$WINEPREFIX/dosdevices/d:"
foreign="$work/foreign"
mkdir -p "$foreign/日本dir"
printf 'int a;\n// b\n\n' >"$foreign/日本dir/日本.c"
printf 'int c;\n' >"$foreign/日本.cpp"
ln -sfn "$foreign" "$WINEPREFIX/dosdevices/e:"

# The program's ANSI code page, into which the Linux text report is converted to compare.
acp="$(wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP |
    tr -d '\r' | awk '$1 == "ACP" { print $3 }')"
[ -n "$acp" ] || { echo "count-as-on-linux: no ANSI code page in the prefix" >&2; exit 2; }
in_code_page() {
    if [ "$acp" = 65001 ]; then cat; else iconv -f UTF-8 -t "CP$acp"; fi
}

status=0
# compare WHAT ARGS...: the same bytes, but for a text report in the code page. With
# json=1 (JSON, UTF-8 on both) the bytes as they come.
json=0
compare() {
    local what="$1"
    shift
    local linux_args=() exe_args=()
    for arg in "$@"; do
        linux_args+=("${arg//@D@/$fixture}")
        exe_args+=("${arg//@D@/d:}")
    done
    local linux_rc=0 exe_rc=0
    "$linux" --drive "d=$fixture" "${linux_args[@]}" >"$work/linux.raw" 2>"$work/linux.err" ||
        linux_rc=$?
    if [ "$json" -eq 1 ]; then
        # "native_path" is the system's own path: a Linux one on Linux.
        sed 's/"native_path": "[^"]*", //' "$work/linux.raw" >"$work/linux.out"
    else
        in_code_page <"$work/linux.raw" >"$work/linux.out"
    fi
    (cd "$work" && wine "$exe" "${exe_args[@]}") >"$work/exe.raw" 2>"$work/exe.err" || exe_rc=$?
    if [ "$json" -eq 1 ]; then
        sed 's/"native_path": "[^"]*", //' "$work/exe.raw" >"$work/exe.out"
    else
        cp "$work/exe.raw" "$work/exe.out"
    fi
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
json=1
compare "JSON, UTF-8 on both" --format json @D@
compare "JSON of files one by one" --format json 'd:\café.c' 'd:\résumé\naïve.c'
json=0

# Names outside the code page: counted (by their short names), the same totals as on Linux.
totals() { grep -a -e 'Total' -e '"total"' "$1" | tr -d '\r' || true; }
for format in report json; do
    linux_rc=0 exe_rc=0
    "$linux" --drive "e=$foreign" --format "$format" "$foreign" >"$work/linux.out" ||
        linux_rc=$?
    (cd "$work" && wine "$exe" --format "$format" 'e:\') >"$work/exe.out" 2>"$work/exe.err" ||
        exe_rc=$?
    if [ "$exe_rc" -ne 0 ] || [ "$linux_rc" -ne 0 ]; then
        echo "FAIL: names outside the code page ($format): exit status $exe_rc, on Linux $linux_rc" >&2
        cat "$work/exe.err" >&2
        status=1
    elif [ -z "$(totals "$work/exe.out")" ] ||
        [ "$(totals "$work/exe.out")" != "$(totals "$work/linux.out")" ]; then
        echo "FAIL: names outside the code page ($format): other totals" >&2
        cat "$work/exe.out" >&2
        status=1
    else
        echo "ok: names outside the code page ($format)"
    fi
done

# -o writes the same bytes as standard output, on both.
"$linux" --drive "d=$fixture" -o "$work/linux.kmr" "$fixture" >/dev/null
(cd "$work" && wine "$exe" -o 'd:\out.kmr' 'd:\') >/dev/null
if cmp -s <(in_code_page <"$work/linux.kmr") "$fixture/out.kmr"; then
    echo "ok: the file -o writes"
else
    echo "FAIL: the file -o writes differs" >&2
    status=1
fi
rm -f "$fixture/out.kmr"
exit "$status"
