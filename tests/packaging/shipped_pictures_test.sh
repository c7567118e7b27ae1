#!/bin/sh
# Every picture in Assets/ must be in the launcher's list of shipped pictures: a changed picture
# that is missing from it would, after the next update, look to the launcher like one the user
# changed, and so would never be replaced by a later version's picture. When pictures change,
# append their lines under the new version (cd Assets && sha256sum -- *.bmp) and keep the old.
# Usage: shipped_pictures_test.sh SOURCE_DIR
set -eu
source=$(readlink -f "$1")
list="$source/app/desktop/shipped-pictures.sha256"
missing=0
cd "$source/Assets"
for picture in *.bmp; do
    line=$(sha256sum -- "$picture")
    if ! grep -qxF "$line" "$list"; then
        echo "FAIL: not in app/desktop/shipped-pictures.sha256: $line"
        missing=$((missing + 1))
    fi
done
[ "$missing" -eq 0 ] && echo "shipped pictures: every picture in Assets/ is listed"
exit "$missing"
