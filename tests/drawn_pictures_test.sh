#!/bin/sh
# The pictures in Assets/ and the icons in app/icons/ are the ones tools/draw_pictures draws: a
# picture edited by hand, or a change to the drawing that was never run, shows here. The files are
# compared byte for byte, as Debian's Qt, libpng and zlib write them.
# Usage: drawn_pictures_test.sh DRAW_PICTURES SOURCE_DIR
set -eu
draw=$1
source_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/Assets" "$scratch/app/icons"
QT_QPA_PLATFORM=offscreen "$draw" "$scratch" >/dev/null 2>&1 || { echo "FAIL: draw_pictures ended with $?"; exit 1; }
failures=0
checked=0
for picture in "$source_dir"/Assets/*.bmp "$source_dir"/app/icons/*.png; do
    name=${picture#"$source_dir"/}
    checked=$((checked + 1))
    cmp -s "$picture" "$scratch/$name" || {
        echo "FAIL: $name differs from what tools/draw_pictures draws (make pictures)"
        failures=$((failures + 1))
    }
done
[ "$failures" -eq 0 ] && echo "drawn pictures: all $checked as drawn"
exit "$failures"
