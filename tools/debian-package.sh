#!/usr/bin/env bash
# Builds the Debian packages in FOLDER as a packager does, from the source package: the upstream
# tarball from the files git tracks (as they are in the working tree, without debian/), unpacked
# beside debian/ into FOLDER/vantrelo-VERSION, and dpkg-buildpackage there. FOLDER then holds the
# source package (.dsc, .orig.tar.xz, .debian.tar.xz), the binary packages and the .changes.
# Usage: tools/debian-package.sh FOLDER [DPKG_BUILDPACKAGE_ARGUMENTS...] (-S: the source alone)
set -euo pipefail
out=$1
shift
cd "$(dirname "$0")/.."

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
upstream=${version%-*}
# The package and the program never disagree on the version.
project=$(sed -n 's/^project(vantrelo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$upstream" = "$project" ] ||
    { echo "debian/changelog is for $upstream, CMakeLists.txt for $project" >&2; exit 1; }

# Every file of the tarball gets the time of the changelog's newest entry, an owner of 0 and a
# fixed order, so that the same files give the same tarball wherever and whenever it is made.
stamp=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)
mkdir -p "$out"
out=$(realpath "$out")
tree="$out/vantrelo-$upstream"
# Whatever an earlier build left, of any version, goes: the checks take every package here.
rm -rf "$tree" "$out"/vantrelo_* "$out"/vantrelo-dbgsym_*
# Tracked files that were deleted in the working tree stay out.
git ls-files -z -- . ':!:debian' | while IFS= read -r -d '' file; do
    [ -e "$file" ] && printf '%s\0' "$file"
done | tar --create --null --files-from=- --sort=name --mtime="@$stamp" --owner=0 --group=0 \
    --numeric-owner --mode=go-w --transform="s,^,vantrelo-$upstream/," |
    xz -6 -T1 >"$out/vantrelo_$upstream.orig.tar.xz"

mkdir "$tree"
tar -xf "$out/vantrelo_$upstream.orig.tar.xz" -C "$out"
git ls-files -z debian | xargs -0 cp --parents -t "$tree"
cd "$tree"
dpkg-buildpackage -us -uc "$@"
cd "$out"
rm -rf "$tree"
shopt -s nullglob
echo "In $out:" "$out"/vantrelo_"$upstream"* "$out"/vantrelo-dbgsym_*
