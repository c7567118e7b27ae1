#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when they are missing,
# and the German locale that the number-text tests switch to. Safe to run again. Packages named
# as arguments are installed too (the benchmarks name theirs).
#   tools/install-deps.sh [--only] [--no-update] [PACKAGE...]
#   --only       the named packages alone, without the common ones and the locale
#   --no-update  from the package lists as they are, without fetching them again: for a call
#                beside a build that reads them (apt-get source)
set -euo pipefail

only=false
update=true
while [ $# -gt 0 ]; do
    case $1 in
    --only) only=true ;;
    --no-update) update=false ;;
    *) break ;;
    esac
    shift
done

common=(
    build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev
    qt6-translations-l10n
    xvfb xauth xdotool xclip x11-utils x11-xserver-utils wmctrl openbox imagemagick strace
    # What an ordinary desktop installs with Qt: the GTK platform theme and the fonts that GNOME and
    # KDE give programs; the tests check the windows under each.
    qt6-gtk-platformtheme fonts-cantarell fonts-noto-core fonts-dejavu-core
    weston xwayland qt6-wayland
    locales desktop-file-utils dpkg-dev clang-format clang-tidy
    lintian appstream man-db groff-base
    # The full-disk test formats and loop-mounts a small ext4 image where the machine allows it.
    e2fsprogs mount
    dbus-daemon at-spi2-core python3-pyatspi
)
if $only; then
    packages=("$@")
else
    packages=("${common[@]}" "$@")
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$package")
    fi
done

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if $update; then
        as_root apt-get update -qq
    fi
    if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "${missing[@]}"; then
        $update || echo "install-deps: the package lists may be out of date (apt-get update)" >&2
        exit 1
    fi
fi

$only && exit 0

# Read whole before the match: grep -q would leave at the first match, and the list's writer,
# cut off, would fail the pipe.
if ! grep -qi '^de_DE\.utf-\?8$' <<<"$(locale -a 2>/dev/null)"; then
    echo "Generating the de_DE.UTF-8 locale"
    as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
fi
