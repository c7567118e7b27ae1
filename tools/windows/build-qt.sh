#!/usr/bin/env bash
# Builds Qt's Core, Gui and Widgets (with the Windows platform plugin and style) for Windows from
# Debian's own qt6-base source, once per machine: the result is kept in a cache folder named by
# the Qt version and a checksum of the configure options, and a second run finds it there.
# Prints the cache folder's path on its last line.
#   tools/windows/build-qt.sh            # QT_WINDOWS_CACHE overrides /var/cache/vantrelo
#   tools/windows/build-qt.sh --source-entries
#                                        # only the apt steps before a build (see below), for a
#                                        # build that then runs beside other work and no apt
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$(cd "$here/../../cmake" && pwd)/mingw-w64-x86_64.cmake
jobs=${JOBS:-$(nproc)}
qt_version=6.4.2

# Only what the calculator needs: no network, SQL, printing, XML or OpenGL. Two features are off
# because Debian's source cannot build them for Windows: the tablet support needs the wintab
# headers that the +dfsg source leaves out, and the DirectWrite 3 font database is not compiled
# without Direct2D but would still be linked.
configure_options=(
    -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
    -qt-host-path /usr
    -release -shared
    -nomake examples -nomake tests
    -no-pkg-config -no-icu -no-dbus -no-opengl -no-vulkan -no-direct2d
    -qt-zlib -qt-pcre -qt-libpng -no-libjpeg -qt-freetype -qt-harfbuzz -qt-doubleconversion
    -no-feature-sql -no-feature-network -no-feature-printsupport
    -no-feature-concurrent -no-feature-xml
    -no-feature-tabletevent -no-feature-directwrite3
    # Widgets, dialogs and formats that the calculator never shows or reads, left out to save
    # build time on a new machine. The main window, tool bar, item views, tab bar and widget,
    # input dialog, combo box and its item model stay: Qt's own sources include their headers
    # without a guard.
    -no-feature-graphicsview -no-feature-graphicseffect -no-feature-dockwidget
    -no-feature-mdiarea -no-feature-toolbox -no-feature-splitter -no-feature-calendarwidget
    -no-feature-datetimeedit -no-feature-keysequenceedit -no-feature-lcdnumber -no-feature-dial
    -no-feature-commandlinkbutton -no-feature-splashscreen -no-feature-colordialog
    -no-feature-wizard -no-feature-errormessage -no-feature-progressdialog
    -no-feature-syntaxhighlighter -no-feature-style-stylesheet -no-feature-undocommand
    -no-feature-filesystemmodel -no-feature-pdf -no-feature-textodfwriter
    -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-movie
    -no-feature-imageformat_ppm -no-feature-imageformat_xbm -no-feature-sessionmanager
    -no-feature-systemtrayicon
)
# HarfBuzz's subsetting, colours, maths, metadata, names, styles and drawing: Qt never calls
# them, so the linker never takes them from HarfBuzz's static library into Qt's Gui DLL, which is
# the same to the byte without them (but for the time of the link). Not compiling them saves a
# new machine almost two minutes of a core.
unused_harfbuzz=(hb-draw hb-map hb-ot-color hb-ot-math hb-ot-meta hb-ot-name hb-style hb-subset
    hb-subset-cff-common hb-subset-cff1 hb-subset-cff2 hb-subset-input hb-subset-plan
    hb-subset-repacker)
key=$(printf '%s\n' "$qt_version" "${configure_options[@]}" "${unused_harfbuzz[@]}" |
    sha256sum | cut -c1-12)
name=qt-$qt_version-mingw-$key
# A Qt that root built in the machine's folder serves every user, also one who cannot write there.
shared=$("$here/../cache-folder.sh" --shared)/$name
if [ -z "${QT_WINDOWS_CACHE:-}" ] && [ -f "$shared/.complete" ]; then
    echo "$shared"
    exit 0
fi
cache_root=${QT_WINDOWS_CACHE:-$("$here/../cache-folder.sh")}
prefix=$cache_root/$name

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# apt-get source needs a source entry beside the binary one. It is made from the machine's own
# entries for this release (same archive, suites and key), so it reaches whatever mirror or proxy
# the machine is set up for.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
    ! grep -qs '^deb-src' /etc/apt/sources.list; then
    "$here/../debian-source-entries.sh" | as_root tee /etc/apt/sources.list.d/vantrelo-debian-src.sources >/dev/null
    as_root apt-get update -qq
fi
[ "${1:-}" != --source-entries ] || exit 0

work=$(mktemp -d "${TMPDIR:-/var/tmp}/vantrelo-qt-windows.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "Building Qt $qt_version for Windows into $prefix (about 20-30 minutes on 2 cores)" >&2
(cd "$work" && apt-get source -qq "qt6-base=$qt_version*" >/dev/null 2>&1 ||
    apt-get source -qq qt6-base >/dev/null)
source_dir=$(find "$work" -maxdepth 1 -type d -name "qt6-base-$qt_version*" | head -n 1)
[ -n "$source_dir" ] || { echo "qt6-base $qt_version source not found" >&2; exit 1; }
harfbuzz_sources=$source_dir/src/3rdparty/harfbuzz-ng/CMakeLists.txt
for file in "${unused_harfbuzz[@]}"; do
    grep -Eq "[[:space:]]src/$file\.cc([[:space:]]|\$)" "$harfbuzz_sources" ||
        { echo "HarfBuzz's build has no src/$file.cc to leave out" >&2; exit 1; }
    sed -i -E "s#([[:space:]])src/$file\.cc([[:space:]]|\$)#\1\2#" "$harfbuzz_sources"
done

mkdir -p "$work/build"
cd "$work/build"
# The host tools (moc, rcc, uic) are those of Debian's qt6-base-dev-tools of the same version; a
# cross build does not search Debian's multiarch CMake folder by itself.
"$source_dir/configure" -prefix "$prefix" "${configure_options[@]}" \
    -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1 ||
    { tail -n 40 "$work/configure.log" >&2; exit 1; }
cmake --build . --parallel "$jobs" >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log" >&2; exit 1; }
mkdir -p "$cache_root"
rm -rf "$prefix"
cmake --install . >/dev/null
touch "$prefix/.complete"
echo "$prefix"
