#!/bin/sh
# Starts the calculator from the menu. The program keeps its ratio and its logs in its current
# directory, so it runs in a folder of the user's own, ~/Vantrelo, which holds the logs they
# want to find. A picture is copied in when it is missing there, and again when the copy there
# is still exactly one that this or an earlier version installed, so that new pictures reach
# folders laid out before an update; a picture the user has changed is never overwritten.
set -eu
here=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$here")
shipped="$prefix/share/vantrelo/Assets"
checksums="$prefix/share/vantrelo/shipped-pictures.sha256"
folder="$HOME/Vantrelo"
mkdir -p "$folder/Assets"

# was_shipped NAME FILE: whether FILE is, byte for byte, a picture NAME that a version installed.
was_shipped() {
    [ -r "$checksums" ] || return 1
    sum=$(sha256sum <"$2") || return 1
    grep -qxF "${sum%% *}  $1" "$checksums"
}

# keep_copy NAME FILE: whether the user's FILE stays as it is.
keep_copy() {
    # Links, folders and the like are the user's doing.
    [ -f "$2" ] && [ ! -L "$2" ] || return 0
    cmp -s "$shipped/$1" "$2" && return 0
    ! was_shipped "$1" "$2"
}

for picture in "$shipped"/*.bmp; do
    name=$(basename "$picture")
    copy="$folder/Assets/$name"
    if [ -e "$copy" ] || [ -L "$copy" ]; then
        keep_copy "$name" "$copy" && continue
    fi
    # Written beside it and renamed, so that an interrupted copy never leaves half a picture.
    cp "$picture" "$folder/Assets/.$name.new"
    mv -f "$folder/Assets/.$name.new" "$copy"
done
cd "$folder"
exec "$prefix/lib/vantrelo/vantrelo"
