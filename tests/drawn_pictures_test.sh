#!/bin/sh
# The pictures in Assets/ are the ones tools/draw_pictures draws: a picture edited by hand, or a
# change to the drawing that was never run, shows here. (The icons are left out: their smoothed
# edges come out a few pixels different from one Qt build to another.)
# Usage: drawn_pictures_test.sh DRAW_PICTURES SOURCE_DIR
set -eu
draw=$1
source_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/Assets" "$scratch/app/icons"
QT_QPA_PLATFORM=offscreen "$draw" "$scratch" >/dev/null 2>&1 || { echo "FAIL: draw_pictures ended with $?"; exit 1; }
failures=0
for picture in "$source_dir"/Assets/*.bmp; do
    name=$(basename "$picture")
    cmp -s "$picture" "$scratch/Assets/$name" || {
        echo "FAIL: Assets/$name differs from what tools/draw_pictures draws (make pictures)"
        failures=$((failures + 1))
    }
done
[ "$failures" -eq 0 ] && echo "drawn pictures: all twelve as drawn"
exit "$failures"
