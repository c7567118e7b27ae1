#!/usr/bin/env bash
# Checks the Debian package as Debian's own tools see it, and as the menu and man find it once
# unpacked: lintian without errors or warnings, a valid menu entry and AppStream metainfo, both
# manual pages free of formatter warnings, and every file where the desktop entry, the launcher
# and man look for it. Usage: package_test.sh BUILD_FOLDER (where tools/build-package.sh put it)
set -euo pipefail
shopt -s nullglob
debs=("$1"/vantrelo_*.deb)
[ "${#debs[@]}" -eq 1 ] || { echo "FAIL: expected one package in $1, found ${#debs[@]}"; exit 1; }
deb=$(realpath "${debs[0]}")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# passed_since COUNT WHAT: passes WHAT when no check failed since failures was COUNT.
passed_since() { if [ "$failures" -eq "$1" ]; then pass "$2"; fi; }
check() { # check WHAT COMMAND...: passes WHAT when COMMAND succeeds
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

# lintian warns against running as root, as CI does; it then reads a copy as nobody.
chmod 755 "$scratch"
cp "$deb" "$scratch/"
chmod 644 "$scratch/$(basename "$deb")"
as_linter=()
[ "$(id -u)" -ne 0 ] || as_linter=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$scratch")
if (cd "$scratch" && "${as_linter[@]}" lintian --display-info --fail-on error,warning \
    "$scratch/$(basename "$deb")"); then
    pass "lintian: no errors, no warnings"
else
    fail "lintian found errors or warnings"
fi

root="$scratch/root"
dpkg -x "$deb" "$root"
usr="$root/usr"

# The menu entry and the metainfo: valid, and naming one another.
desktop=("$usr"/share/applications/*.desktop)
[ "${#desktop[@]}" -eq 1 ] || { fail "expected one menu entry"; exit "$failures"; }
id=$(basename "${desktop[0]}" .desktop)
check "desktop-file-validate: $id.desktop" desktop-file-validate "${desktop[0]}"
metainfo="$usr/share/metainfo/$id.metainfo.xml"
if [ ! -f "$metainfo" ]; then
    fail "no metainfo for the menu entry: $metainfo"
else
    # The screenshots and the homepage are on the web; the check here stays offline.
    check "appstreamcli validate --pedantic: $id" appstreamcli validate --pedantic --no-net "$metainfo"
    grep -qF "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
    grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $id.desktop"
    # The release list is history and is written by hand; its newest entry must be this version.
    version=$(dpkg-deb -f "$deb" Version)
    newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d '"' -f 2)
    [ "$newest" = "${version%-*}" ] ||
        fail "the metainfo's newest release is '$newest', the package is $version"
fi

# What the menu entry starts and shows.
before=$failures
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "${desktop[0]}")
icon=$(sed -n 's/^Icon=//p' "${desktop[0]}")
[ -x "$usr/bin/$exec_name" ] || fail "the menu's command $exec_name is not in /usr/bin"
for size in 16 24 32 48 256; do
    [ -f "$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size} px icon $icon"
done

# What the launcher reads and starts.
program="$usr/lib/vantrelo/vantrelo"
[ -x "$program" ] || fail "no program in /usr/lib/vantrelo"
[ "$(find "$usr/share/vantrelo/Assets" -name '*.bmp' | wc -l)" -eq 12 ] || fail "not twelve pictures"
[ -s "$usr/share/vantrelo/shipped-pictures.sha256" ] || fail "no list of shipped pictures"
passed_since "$before" "menu entry, icons, launcher, program and pictures in place"

# The packaged program: stripped, hardened, and no RUNPATH that would have the loader look in
# the current directory.
before=$failures
dynamic=$(readelf -W -d "$program")
if grep -E 'RPATH|RUNPATH' <<<"$dynamic"; then fail "the program has a RUNPATH"; fi
if readelf -W -S "$program" | grep -F '.symtab'; then fail "the program is not stripped"; fi
grep -q 'BIND_NOW' <<<"$dynamic" || fail "the program is not linked with -z now"
readelf -W -l "$program" | grep -F 'GNU_RELRO' >/dev/null || fail "the program has no read-only relocations"
readelf -W --dyn-syms "$program" | grep -F '__stack_chk_fail' >/dev/null || fail "no stack protector"
passed_since "$before" "program stripped, with stack protector, RELRO and BIND_NOW, without RUNPATH"

# The packaged launcher lays out a user's folder and starts the packaged program, which without
# a display says so and ends with 1.
before=$failures
status=0
output=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch/home" QT_QPA_PLATFORM=xcb \
    "$usr/bin/vantrelo" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "without a display the program ended with $status: $output"
[ "$(find "$scratch/home/Vantrelo/Assets" -name '*.bmp' | wc -l)" -eq 12 ] ||
    fail "the launcher did not copy the twelve pictures into ~/Vantrelo/Assets"
passed_since "$before" "the launcher lays out ~/Vantrelo and starts the program (exit 1 without a display)"

# The manual pages, where man looks for them, free of warnings.
for page in man1/vantrelo.1.gz de/man1/vantrelo.1.gz; do
    file="$usr/share/man/$page"
    if [ ! -f "$file" ]; then
        fail "no manual page $page"
        continue
    fi
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
    warnings+=$(zcat "$file" | groff -K utf8 -man -ww -z 2>&1)
    check "man -l, groff -ww without warnings: $page${warnings:+: $warnings}" [ -z "$warnings" ]
done
[ "$(LC_ALL=C.UTF-8 man -l "$usr/share/man/de/man1/vantrelo.1.gz" 2>/dev/null | grep -c 'RÜCKGABEWERT')" -eq 1 ] ||
    fail "the German manual page does not read as German"

for doc in copyright changelog.gz changelog.Debian.gz; do
    [ -f "$usr/share/doc/vantrelo/$doc" ] || fail "no /usr/share/doc/vantrelo/$doc"
done

[ "$failures" -eq 0 ] && echo "package: all checks passed"
exit "$failures"
