#!/usr/bin/env bash
# Builds the binary packages a second time from the source package in FOLDER and compares them
# byte for byte with the ones already there (those of `make package`). The second build differs
# from the first wherever a build could leak into its output: another and longer build path,
# another user and home, a time zone fourteen hours east, a German locale, umask 077, a clock a
# year and more ahead, and the tests left out. Any difference is shown by diffoscope and fails.
# Usage: tools/reproducible-package.sh FOLDER
set -euo pipefail
folder=$(realpath "$1")
dscs=("$folder"/vantrelo_*.dsc)
[ "${#dscs[@]}" -eq 1 ] && [ -f "${dscs[0]}" ] ||
    { echo "expected one source package in $folder" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
second="$scratch/a/much/longer/path/than/the/first/build"
mkdir -p "$second" "$scratch/home"
dpkg-source --no-check -x "${dscs[0]}" "$second/source" >/dev/null

as_other=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$scratch"
    as_other=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# The clock only for the build itself: the second build's dates differ from the first's by far
# more than the minutes between them.
clock=()
if command -v faketime >/dev/null; then clock=(faketime -f +400d); fi

(
    cd "$second/source"
    umask 077
    "${as_other[@]}" env HOME="$scratch/home" TZ=XYZ-14 LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
        DEB_BUILD_OPTIONS="nocheck parallel=${JOBS:-$(nproc)}" \
        "${clock[@]}" dpkg-buildpackage -us -uc -b
) >"$scratch/second-build.log" 2>&1 || { tail -n 40 "$scratch/second-build.log"; exit 1; }

firsts=("$folder"/*.deb)
[ -f "${firsts[0]}" ] || { echo "no packages in $folder to compare with" >&2; exit 1; }
status=0
for first in "${firsts[@]}"; do
    name=$(basename "$first")
    other="$second/$name"
    if [ ! -f "$other" ]; then
        echo "FAIL: the second build made no $name"
        status=1
    elif cmp -s "$first" "$other" && diffoscope --text - "$first" "$other"; then
        echo "ok: $name identical, diffoscope finds nothing ($(sha256sum <"$first" | cut -c1-16)…)"
    else
        echo "FAIL: $name differs between the two builds:"
        diffoscope --text - "$first" "$other" || true
        status=1
    fi
done
exit "$status"
