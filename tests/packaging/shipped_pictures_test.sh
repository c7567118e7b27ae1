#!/bin/sh
# Every picture the program ships must be in the launcher's list of shipped pictures: a changed
# picture that is missing from it would, after the next update, look to the launcher like one the
# user changed, and so would never be replaced by a later version's picture. When pictures change,
# append their lines under the new version (cd Assets && sha256sum -- *.bmp) and keep the old.
# A picture in Assets/ that the program's list does not name would be neither installed nor read.
# Usage: shipped_pictures_test.sh SOURCE_DIR PICTURE_NAME...
set -eu
source=$(readlink -f "$1")
shift
list="$source/app/desktop/shipped-pictures.sha256"
missing=0
cd "$source/Assets"
for picture in "$@"; do
    if [ ! -f "$picture" ]; then
        echo "FAIL: the program's picture $picture is not in Assets/"
        missing=$((missing + 1))
        continue
    fi
    line=$(sha256sum -- "$picture")
    if ! grep -qxF "$line" "$list"; then
        echo "FAIL: not in app/desktop/shipped-pictures.sha256: $line"
        missing=$((missing + 1))
    fi
done
for picture in *.bmp; do
    case " $* " in
        *" $picture "*) ;;
        *)
            echo "FAIL: Assets/$picture is not in the program's list of pictures (files/picture_names.h)"
            missing=$((missing + 1))
            ;;
    esac
done
[ "$missing" -eq 0 ] && echo "shipped pictures: every picture of the program is listed"
exit "$missing"
