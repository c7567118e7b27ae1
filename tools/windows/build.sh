#!/usr/bin/env bash
# `make windows`: Qt for Windows from the machine's cache (built there once), then the program,
# its tests and the launcher with the mingw toolchain, and last the zip and the setup.
#   tools/windows/build.sh BUILD_FOLDER [CMAKE_FLAGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
shift
jobs=${JOBS:-$(nproc)}
qt=$("$root/tools/windows/build-qt.sh" | tail -n 1)
# Qt's toolchain file brings its own paths and loads ours, from this checkout.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "$@"
# The downloads first, then the tests.
cmake --build "$build" -j "$jobs" --target windows_zip windows_setup
cmake --build "$build" -j "$jobs"
ls -l "$build"/vantrelo-*-windows-x86_64.zip "$build"/vantrelo-*-setup.exe
