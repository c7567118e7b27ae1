#!/bin/sh
# The menu's launcher against a user's folder from an earlier version: a picture that is still
# the one an earlier version installed gets the new one, a picture the user changed stays, and
# one that is missing is copied. Runs the launcher in a fake installation with a fake program.
# Usage: launcher_test.sh LAUNCHER
set -eu
launcher=$(readlink -f "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix="$scratch/usr"
mkdir -p "$prefix/bin" "$prefix/lib/vantrelo" "$prefix/share/vantrelo/Assets"
cp "$launcher" "$prefix/bin/vantrelo"
# The program only records where it was started.
printf '#!/bin/sh\npwd >"%s/started_in"\n' "$scratch" >"$prefix/lib/vantrelo/vantrelo"
chmod +x "$prefix/bin/vantrelo" "$prefix/lib/vantrelo/vantrelo"

for name in help list copy paste delete arrow_left; do
    printf 'new %s\n' "$name" >"$prefix/share/vantrelo/Assets/$name.bmp"
done
sum() { printf '%s' "$1" | sha256sum | cut -d' ' -f1; }
# An earlier version's checksums, as the installed list keeps them; help.bmp shipped twice.
cat >"$prefix/share/vantrelo/shipped-pictures.sha256" <<LIST
# 1.0
$(sum 'old help 1.0')  help.bmp
$(sum 'old list')  list.bmp
$(sum 'old copy')  copy.bmp
$(sum 'old arrow')  arrow_left.bmp
# 1.1
$(sum 'old help 1.1')  help.bmp
LIST

home="$scratch/home"
assets="$home/Vantrelo/Assets"
mkdir -p "$assets"
printf '%s' 'old help 1.0' >"$assets/help.bmp"      # shipped by the oldest version
printf '%s' 'old list' >"$assets/list.bmp"          # shipped by an earlier version
printf '%s' 'my own copy' >"$assets/copy.bmp"       # changed by the user
printf '%s' 'old list' >"$assets/paste.bmp"         # shipped, but as another picture
printf '%s' 'mine' >"$assets/extra.bmp"             # the user's own file
# A link the user made to a picture of their own that happens to be an earlier version's: the
# link is the user's doing and stays, pointing where it points.
mkdir -p "$home/pictures"
printf '%s' 'old arrow' >"$home/pictures/arrow.bmp"
ln -s ../../pictures/arrow.bmp "$assets/arrow_left.bmp"
# delete.bmp is missing.

run_launcher() {
    rm -f "$scratch/started_in"
    HOME="$home" "$prefix/bin/vantrelo" || fail "the launcher ended with $?"
}

expect() { # expect NAME CONTENT WHY
    [ "$(cat "$assets/$1")" = "$2" ] || fail "$1: $3 (holds '$(cat "$assets/$1")')"
}

check_folder() {
    expect help.bmp 'new help' "a picture of the oldest version is not replaced"
    expect list.bmp 'new list' "an earlier version's picture is not replaced"
    expect copy.bmp 'my own copy' "the user's changed picture is overwritten"
    expect paste.bmp 'old list' "a picture is taken for shipped under another name"
    expect delete.bmp 'new delete' "a missing picture is not copied"
    expect extra.bmp 'mine' "the user's own file is touched"
    [ -L "$assets/arrow_left.bmp" ] && [ "$(readlink "$assets/arrow_left.bmp")" = ../../pictures/arrow.bmp ] ||
        fail "arrow_left.bmp: the user's link is replaced"
    [ "$(cat "$home/pictures/arrow.bmp")" = 'old arrow' ] || fail "the picture the link points to is changed"
    [ "$(cat "$scratch/started_in" 2>/dev/null)" = "$home/Vantrelo" ] ||
        fail "the program did not start in ~/Vantrelo"
    leftovers=$(find "$assets" -name '.*')
    [ -z "$leftovers" ] || fail "left behind: $leftovers"
}

run_launcher
check_folder
# Once more: nothing changes, and the user's picture still stays.
run_launcher
check_folder

# A first start lays out the whole folder.
rm -rf "$home"
run_launcher
[ "$(find "$assets" -type f | wc -l)" -eq 6 ] || fail "a first start did not copy all six pictures"

[ "$failures" -eq 0 ] && echo "launcher: all checks passed"
exit "$failures"
