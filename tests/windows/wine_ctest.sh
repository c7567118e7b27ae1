#!/bin/sh
# Runs ctest in a build folder cross-built for Windows (configured with
# -DCMAKE_CROSSCOMPILING_EMULATOR=wine), under a Wine prefix of that folder's own, so that no
# test touches the user's Wine setup or home folder. Further arguments go to ctest.
#   tests/windows/wine_ctest.sh build-win -R NativeFile
set -eu
build=$(cd "$1" && pwd)
shift

export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko prompts, no menu entries written for the prefix.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
# Wine links Desktop, Documents and the rest to folders under HOME.
export HOME="$build/winehome"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
# Else Wine starts a D-Bus daemon of its own for each display.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null
mkdir -p "$HOME"

# A server left from an earlier run (or still ending) would keep this run's from starting.
wineserver -k >/dev/null 2>&1 || true
wineserver -w
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wine wineboot --init </dev/null >/dev/null 2>&1
    wineserver -w
fi
# One server for the whole run, with the prefix's services already started: each test then
# starts in a tenth of a second instead of seconds. Started from inside ctest, the server and the
# services would inherit ctest's pipes and ctest would wait for them for ever, so they are started
# here with their output let go, and stopped again at the end.
wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

# A volume of a few pages, for the test of a disk that fills up in the middle of a row. Mounting
# needs root; without it that test is skipped.
small="$build/small-volume"
mkdir -p "$small"
if mountpoint -q "$small" || mount -t tmpfs -o size=64k vantrelo-small "$small" 2>/dev/null; then
    export VANTRELO_SMALL_VOLUME="Z:$small"
    trap 'wineserver -k >/dev/null 2>&1 || true; umount "$small" 2>/dev/null || true' EXIT
fi

ctest --test-dir "$build" --output-on-failure "$@"
