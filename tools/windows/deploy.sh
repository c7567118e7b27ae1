#!/usr/bin/env bash
# Lays out the Windows program folder: the program, the DLLs it loads (found by following the
# imports of every file through the DLL folders, in their order: Qt's, the C++ runtime's and
# mingw's, as the build lists them for Wine too; what is found in none is a DLL of Windows
# itself), Qt's Windows platform plugin and style, and the twelve pictures. Everything is
# stripped of its symbols, which halves the folder.
#   deploy.sh PROGRAM.exe FOLDER QT_PREFIX DLL_FOLDER[:DLL_FOLDER...] PICTURE...
set -euo pipefail
# Debian's mingw binutils stamp what they write with SOURCE_DATE_EPOCH where it is set.
source "$(dirname "$0")/reproducible.sh"
program=$1 folder=$2 qt=$3
IFS=: read -r -a search <<<"$4"
shift 4
triplet=x86_64-w64-mingw32

rm -rf "$folder"
mkdir -p "$folder/platforms" "$folder/styles" "$folder/Assets"
cp "$program" "$folder/"
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
cp "$@" "$folder/Assets/"

queue=("$folder"/*.exe "$folder/platforms/qwindows.dll" "$folder/styles/qwindowsvistastyle.dll")
declare -A seen=()
while [ "${#queue[@]}" -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $("$triplet-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        key=${dll,,}
        [ -z "${seen[$key]:-}" ] || continue
        seen[$key]=1
        for dir in "${search[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$folder/"
                queue+=("$folder/$dll")
                break
            fi
        done
    done
done
find "$folder" \( -iname '*.dll' -o -iname '*.exe' \) -exec "$triplet-strip" --strip-unneeded {} +
