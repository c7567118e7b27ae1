#!/usr/bin/env bash
# Builds the Debian package from a release build in a folder of its own, compiled and linked with
# the flags Debian builds its packages with (dpkg-buildflags, with every hardening feature: the
# fortified C library calls, stack protector, read-only relocations and immediate binding), and
# stripped. No tests are built there; they run in the main build.
# Usage: tools/build-package.sh BUILD_FOLDER [CMAKE_ARGUMENTS...]
set -euo pipefail
build=$1
shift
cd "$(dirname "$0")/.."
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVANTRELO_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_SKIP_RPATH=ON \
    -DCMAKE_STRIP="$PWD/tools/strip-for-debian.sh" \
    "$@"
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/vantrelo_*.deb
(cd "$build" && cpack)
