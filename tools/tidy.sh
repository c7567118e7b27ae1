#!/usr/bin/env bash
# `make tidy`: clang-tidy with the checks in .clang-tidy over every C++ file we build, headers
# included, and any finding fails. Two passes, each with the compile commands of a build that
# really compiles its files:
#   tools/tidy.sh linux TIDY_FOLDER
#     the Linux sources (program, tests, fuzz targets, benchmarks and tools) from a folder of
#     their own that is configured with the benchmarks on and in which only Qt's moc has run;
#   tools/tidy.sh windows WINDOWS_BUILD_FOLDER
#     the Windows-only sources (*_windows.cpp, tests/windows/, the Windows launcher) from the
#     Windows build, read as the mingw compiler reads them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pass=$1
build=$2
jobs=${JOBS:-$(nproc)}
cd "$root"

# Headers are checked where they are ours: below one of our source folders of this checkout, never
# Qt's, GoogleTest's or those that a build writes.
header_filter="^$root/(app|conversion|files|launcher|tests|tools|bench|packaging)/"

tidy() {
    xargs -0 -n 4 -P "$jobs" clang-tidy -p "$build" --quiet --warnings-as-errors='*' \
        --header-filter="$header_filter" "$@"
}

linux_pass() {
    # The check over all floats has a build of its own (make every-float) and is left out.
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVANTRELO_BENCH=ON -DVANTRELO_PCH=OFF \
        -DCMAKE_GLOBAL_AUTOGEN_TARGET=ON -DCMAKE_AUTOGEN_ORIGIN_DEPENDS=OFF >/dev/null
    cmake --build "$build" --target autogen >/dev/null
    git ls-files -z '*.cpp' ':!:*_windows.cpp' ':!:*/windows/*' ':!:tools/every_float/*' |
        tidy
}

windows_pass() {
    [ -f "$build/compile_commands.json" ] ||
        { echo "tidy: no Windows build in $build (make windows makes it)" >&2; exit 1; }
    # clang takes the target from the compiler's name in the compile commands, but does not find
    # the headers of a GCC whose version folder is named "12-posix". So they are read from that
    # compiler itself: its C++ library first, then clang's own builtin headers in place of GCC's,
    # then the Windows headers.
    compiler=$(sed -n 's/^ *"command": "\([^ ]*\) .*/\1/p;T;q' "$build/compile_commands.json")
    system_headers=(--extra-arg=-nostdlibinc)
    while read -r folder; do
        folder=$(realpath "$folder")
        case $folder in
        */include/c++*) system_headers+=("--extra-arg=-isystem$folder") ;;
        */lib/gcc/*) ;;
        *) system_headers+=("--extra-arg=-idirafter$folder") ;;
        esac
    done < <("$compiler" -xc++ -E -v - </dev/null 2>&1 |
        sed -n '/^#include <...> search starts here:$/,/^End of search list.$/p' | sed '1d;$d')
    git ls-files -z '*_windows.cpp' '*/windows/*.cpp' | tidy "${system_headers[@]}"
}

case $pass in
linux) linux_pass ;;
windows) windows_pass ;;
*) echo "tidy: the pass is linux or windows, not $pass" >&2; exit 2 ;;
esac
