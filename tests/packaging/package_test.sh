#!/usr/bin/env bash
# Checks the Debian packages as Debian's own tools see them, and as the menu and man find them
# once unpacked: lintian (pedantic) without errors or warnings on the source package, the
# .changes and both binary packages; a valid menu entry and AppStream metainfo; both manual pages
# free of formatter warnings; the program hardened, stripped, its debugging symbols in the
# -dbgsym package; every file where the desktop entry, the launcher and man look for it, and,
# given a build folder, exactly the files that `cmake --install` of that build puts in place.
# Usage: package_test.sh PACKAGE_FOLDER [BUILD_FOLDER] (PACKAGE_FOLDER: where
# tools/debian-package.sh put the packages)
set -euo pipefail
shopt -s nullglob
folder=$(realpath "$1")
build=${2:+$(realpath "$2")}
debs=("$folder"/vantrelo_*.deb)
[ "${#debs[@]}" -eq 1 ] || { echo "FAIL: expected one package in $1, found ${#debs[@]}"; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
changes=("$folder"/vantrelo_"$version"_*.changes)
dbgsym=("$folder"/vantrelo-dbgsym_"$version"_*.deb)
dsc="$folder/vantrelo_$version.dsc"
[ "${#changes[@]}" -eq 1 ] && [ "${#dbgsym[@]}" -eq 1 ] && [ -f "$dsc" ] ||
    { echo "FAIL: expected the .dsc, one .changes and the -dbgsym package beside $deb"; exit 1; }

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

# lintian warns against running as root, as CI does; it then reads copies as nobody. The
# .changes names the source package's files and the .buildinfo, which are copied along.
chmod 755 "$scratch"
mkdir "$scratch/packages"
cp "$folder"/vantrelo_"${version%-*}".orig.tar.* "$folder"/vantrelo_"$version".debian.tar.* "$dsc" \
    "${changes[0]}" "${changes[0]%.changes}.buildinfo" "$deb" "${dbgsym[0]}" "$scratch/packages/"
chmod -R a+rX "$scratch/packages"
as_linter=()
[ "$(id -u)" -ne 0 ] || as_linter=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$scratch")
if (cd "$scratch/packages" && "${as_linter[@]}" lintian --pedantic --display-info \
    --fail-on error,warning "$(basename "$dsc")" "$(basename "${changes[0]}")" \
    "$(basename "$deb")" "$(basename "${dbgsym[0]}")"); then
    pass "lintian --pedantic on the .dsc, the .changes and both packages: no errors, no warnings"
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
    # Offline: the check needs nothing from the network.
    check "appstreamcli validate --pedantic: $id" appstreamcli validate --pedantic --no-net "$metainfo"
    grep -qF "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
    grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $id.desktop"
    # The release list is history and is written by hand; its newest entry must be this version.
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

# The debugging symbols: in the -dbgsym package, found by the program's build id.
before=$failures
build_id=$(readelf -W -n "$program" | sed -n 's/.*Build ID: \([0-9a-f]*\)/\1/p')
if [ -z "$build_id" ]; then
    fail "the program has no build id"
else
    dpkg-deb -c "${dbgsym[0]}" | grep -F "./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" >/dev/null ||
        fail "the -dbgsym package holds no debugging symbols for the program's build id $build_id"
    passed_since "$before" "the program's debugging symbols are in the -dbgsym package"
fi

# The package holds what `cmake --install` installs, no more and no less; besides it only the
# files Debian adds to every package. The manual pages are compressed, as Debian ships them.
if [ -n "$build" ]; then
    DESTDIR="$scratch/installed" cmake --install "$build" --prefix /usr >/dev/null
    (cd "$scratch/installed" && find . -type f -o -type l) | sed 's,^\(./usr/share/man/.*\.[1-9]\)$,\1.gz,' |
        sort >"$scratch/installed.list"
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | grep -v '^./usr/share/doc/' |
        sort >"$scratch/package.list"
    if diff -u "$scratch/installed.list" "$scratch/package.list"; then
        pass "the package holds exactly what cmake --install installs, and the documents"
    else
        fail "the package and cmake --install differ (above: - only installed, + only packaged)"
    fi
fi

[ "$failures" -eq 0 ] && echo "package: all checks passed"
exit "$failures"
