#!/usr/bin/env bash
# `make test-windows`: the unit and widget tests under Wine, then the end-to-end run of the zip
# and the setup under Wine on a private X server, the windows in Wine's virtual desktop at 100 %
# and 175 %, and last the signing with a throw-away certificate.
#   tools/windows/test.sh BUILD_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1")
jobs=${JOBS:-$(nproc)}

(
    source "$root/tests/end_to_end/x_session.sh"
    WINE_ROOT=$build/wine
    source "$root/tools/windows/wine-env.sh"
    # Wine opens a display for any window, the message-only ones of Qt's offscreen tests too.
    start_x_session
    trap 'wine_server_stop; stop_x_session' EXIT
    wine_prefix_ready
    wine_server_start
    # A volume of a few pages, for the test of a disk that fills up in the middle of a row.
    # Mounting needs root; without it that test is skipped.
    small="$build/small-volume"
    mkdir -p "$small"
    if mountpoint -q "$small" || mount -t tmpfs -o size=64k vantrelo-small "$small" 2>/dev/null; then
        export VANTRELO_SMALL_VOLUME="Z:$small"
        trap 'wine_server_stop; stop_x_session; umount "$small" 2>/dev/null || true' EXIT
    fi
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
)
"$root/tests/end_to_end/wine.sh" "$build"
"$root/tests/end_to_end/wine_desktop.sh" "$build"
"$root/tests/packaging/windows_signing_test.sh" "$build"
