#!/usr/bin/env bash
# Builds the source package in FOLDER (its .dsc) with sbuild in a chroot of this machine's
# release that holds nothing beyond what every Debian build has (build-essential): whatever the
# build needs and Build-Depends does not name makes it fail. The chroot is made once per machine
# by mmdebstrap from the machine's own archive entries and kept in the cache folder (see
# tools/cache-folder.sh) as a tarball, which every build unpacks afresh; the tests' autopkgtest
# run starts from it too. Usage: tools/clean-room-build.sh FOLDER
set -euo pipefail
folder=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
tarball=$("$here/clean-room-chroot.sh")

dscs=("$folder"/vantrelo_*.dsc)
[ "${#dscs[@]}" -eq 1 ] && [ -f "${dscs[0]}" ] ||
    { echo "expected one source package in $folder" >&2; exit 1; }

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")
cd "$folder"
# Lintian and autopkgtest run on the packages outside, on their own; sbuild's log goes beside
# the packages.
sbuild --chroot-mode=unshare --chroot="$tarball" --dist="$codename" \
    --no-run-lintian --no-run-piuparts --no-run-autopkgtest --no-apt-upgrade --no-apt-distupgrade \
    --build-dir="$folder" --jobs="${JOBS:-$(nproc)}" --nolog "$(basename "${dscs[0]}")"
