#!/bin/sh
# The menu's launcher as installed, in a fake installation with a fake program: it lays out
# ~/Vantrelo with every picture, brings an earlier version's picture up to date and keeps one the
# user changed, and becomes the program in that folder (same process, arguments dropped). When it
# cannot make its folder it says so and starts nothing. The rule for each kind of picture is
# tested in picture_update_test.
# Usage: launcher_test.sh LAUNCHER PICTURE_NAME...
set -eu
launcher=$(readlink -f "$1")
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix="$scratch/usr"
mkdir -p "$prefix/bin" "$prefix/lib/vantrelo" "$prefix/share/vantrelo/Assets"
cp "$launcher" "$prefix/bin/vantrelo"
# The program records where it was started, its process and its arguments.
printf '#!/bin/sh\necho "$PWD $$ $#" >"%s/started"\n' "$scratch" >"$prefix/lib/vantrelo/vantrelo"
chmod +x "$prefix/lib/vantrelo/vantrelo"

for name in "$@"; do
    printf 'new %s\n' "$name" >"$prefix/share/vantrelo/Assets/$name"
done
first=$1
second=$2
third=$3
sum() { printf '%s' "$1" | sha256sum | cut -d' ' -f1; }
cat >"$prefix/share/vantrelo/shipped-pictures.sha256" <<LIST
# 1.0
$(sum 'old first')  $first
$(sum 'old second')  $second
# $(sum 'old third')  $third
LIST

home="$scratch/home"
assets="$home/Vantrelo/Assets"

# run_launcher: starts the launcher with an argument, as a desktop might, and checks that the
# program ran in ~/Vantrelo as the launcher's own process, without it.
run_launcher() {
    rm -f "$scratch/started"
    status=0
    HOME="$home" "$prefix/bin/vantrelo" --an-argument &
    pid=$!
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the launcher ended with $status"
    [ "$(cat "$scratch/started" 2>/dev/null)" = "$home/Vantrelo $pid 0" ] ||
        fail "the program did not run as the launcher's process in ~/Vantrelo without arguments: $(cat "$scratch/started" 2>&1)"
}

# A first start lays out the whole folder.
run_launcher
for name in "$@"; do
    [ "$(cat "$assets/$name")" = "new $name" ] || fail "a first start did not copy $name"
done

# After an update: an earlier version's picture is replaced, the user's own stays, and so does
# one whose checksum the list names only in a comment.
printf '%s' 'old first' >"$assets/$first"
printf '%s' 'my own' >"$assets/$second"
printf '%s' 'old third' >"$assets/$third"
run_launcher
[ "$(cat "$assets/$first")" = "new $first" ] || fail "an earlier version's $first is not replaced"
[ "$(cat "$assets/$second")" = 'my own' ] || fail "the user's changed $second is overwritten"
[ "$(cat "$assets/$third")" = 'old third' ] || fail "$third, listed only in a comment, is replaced"
leftovers=$(find "$assets" -name '*.new')
[ -z "$leftovers" ] || fail "left behind: $leftovers"

# A folder that cannot be made (a file holds its name): a message on standard error, a failure,
# and no program.
rm -f "$scratch/started"
mkdir -p "$scratch/other"
printf 'a file\n' >"$scratch/other/Vantrelo"
status=0
message=$(HOME="$scratch/other" "$prefix/bin/vantrelo" 2>&1) || status=$?
[ "$status" -ne 0 ] && [ ! -e "$scratch/started" ] && [ -n "$message" ] ||
    fail "without its folder the launcher ended with $status and said '$message'"
echo "$message"

[ "$failures" -eq 0 ] && echo "launcher: all checks passed"
exit "$failures"
