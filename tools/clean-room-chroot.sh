#!/usr/bin/env bash
# Prints the path of a tarball of a minimal build chroot (mmdebstrap's buildd variant:
# essential packages, apt and build-essential) of this machine's release, made once per machine
# from the machine's own archive entries and kept in the cache folder. A tarball older than a
# week is made again, so that the chroot stays close to the archive it installs from.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")
arch=$(dpkg --print-architecture)
tarball="$("$here/cache-folder.sh")/$codename-$arch-buildd.tar"

if [ -z "$(find "$tarball" -mtime -7 2>/dev/null)" ]; then
    # debian-source-entries.sh prints the machine's entries for its release as deb-src stanzas;
    # the chroot needs the same as binary entries.
    entries=$(mktemp --suffix=.sources)
    trap 'rm -f "$entries" "$tarball.new"' EXIT
    "$here/debian-source-entries.sh" | sed 's/^Types: deb-src$/Types: deb/' >"$entries"
    echo "Making the $codename build chroot: $tarball" >&2
    mmdebstrap --quiet --variant=buildd --skip=output/mknod "$codename" "$tarball.new" \
        "$entries" >&2
    mv "$tarball.new" "$tarball"
fi
echo "$tarball"
