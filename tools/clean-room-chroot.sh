#!/usr/bin/env bash
# Prints the path of a tarball of a minimal build chroot (mmdebstrap's buildd variant:
# essential packages, apt and build-essential) of this machine's release, made once per machine
# from the machine's own archive entries and kept in the cache folder. A tarball older than a
# week is made again, so that the chroot stays close to the archive it installs from. Makes sure
# that this user may use it.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")
arch=$(dpkg --print-architecture)
tarball="$("$here/cache-folder.sh")/$codename-$arch-buildd.tar"

# The chroot is unpacked and used in a user namespace (by sbuild and autopkgtest alike), where
# this user is root and its subordinate ids are the chroot's other users. Root and users made
# before the uidmap package have none; they get 65536 above every range given so far.
user=$(id -un)
if ! grep -q "^$user:" /etc/subuid 2>/dev/null || ! grep -q "^$user:" /etc/subgid 2>/dev/null; then
    start=$(cat /etc/subuid /etc/subgid 2>/dev/null | awk -F: '$3 + $2 > top { top = $3 + $2 }
        END { print (top > 100000 ? top : 100000) }')
    echo "Giving $user the subordinate ids $start-$((start + 65535))" >&2
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" usermod --add-subuids "$start-$((start + 65535))" \
        --add-subgids "$start-$((start + 65535))" "$user"
fi

if [ -z "$(find "$tarball" -mtime -7 2>/dev/null)" ]; then
    # debian-source-entries.sh prints the machine's entries for its release as deb-src stanzas;
    # the chroot needs the same as binary entries.
    entries=$(mktemp --suffix=.sources)
    trap 'rm -f "$entries" "$tarball.new"' EXIT
    "$here/debian-source-entries.sh" | sed 's/^Types: deb-src$/Types: deb/' >"$entries"
    echo "Making the $codename build chroot: $tarball" >&2
    # A tarball by name: mmdebstrap would take a name ending in .new for a folder.
    mmdebstrap --quiet --variant=buildd --format=tar --skip=output/mknod "$codename" "$tarball.new" \
        "$entries" >&2
    mv "$tarball.new" "$tarball"
fi
echo "$tarball"
