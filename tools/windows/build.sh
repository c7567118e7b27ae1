#!/usr/bin/env bash
# `make windows`: Qt for Windows from the machine's cache (built there once), then the program,
# its tests and the launcher with the mingw toolchain, and last the zip and the setup. Given
# WINDOWS_SIGN_PKCS12 (a PKCS#12 file) and WINDOWS_SIGN_PASSWORD_FILE (the file that holds its
# password), every executable and DLL in them and the setup are signed.
#   tools/windows/build.sh BUILD_FOLDER [CMAKE_FLAGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
shift
jobs=${JOBS:-$(nproc)}
pkcs12=${WINDOWS_SIGN_PKCS12:-} password=${WINDOWS_SIGN_PASSWORD_FILE:-}
if [ -n "$pkcs12$password" ]; then
    [ -r "$pkcs12" ] && [ -r "$password" ] || {
        echo "WINDOWS_SIGN_PKCS12 and WINDOWS_SIGN_PASSWORD_FILE must both name readable files" >&2
        exit 1
    }
    pkcs12=$(realpath "$pkcs12") password=$(realpath "$password")
else
    echo "Not signing the Windows files: no certificate given (WINDOWS_SIGN_PKCS12, WINDOWS_SIGN_PASSWORD_FILE)"
fi
# The build's steps sign with these, wherever they run.
export WINDOWS_SIGN_PKCS12=$pkcs12 WINDOWS_SIGN_PASSWORD_FILE=$password
qt=$("$root/tools/windows/build-qt.sh" | tail -n 1)
# The build itself under the same settings as the packing: Qt's resource compiler stores each
# file's time, and takes SOURCE_DATE_EPOCH instead where it is set.
source "$root/tools/windows/reproducible.sh"
# Qt's toolchain file brings its own paths and loads ours, from this checkout.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DVANTRELO_SIGN_PKCS12="$pkcs12" -DVANTRELO_SIGN_PASSWORD_FILE="$password" "$@"
# The downloads first, then the tests.
cmake --build "$build" -j "$jobs" --target windows_zip windows_setup
cmake --build "$build" -j "$jobs"
ls -l "$build"/vantrelo-*-windows-x86_64.zip "$build"/vantrelo-*-setup.exe
