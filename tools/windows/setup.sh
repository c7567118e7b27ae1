#!/usr/bin/env bash
# Builds the setup program: stages the program folder with the launcher and the pictures'
# checksums, writes the list of exactly those files for the setup to install and the uninstaller
# to remove, and runs makensis. With a certificate (see sign.sh) the launcher, the setup's own
# shortcut tool, the uninstaller and the setup are signed.
#   setup.sh SCRIPT.nsi OUTPUT.exe STAGE PROGRAM_FOLDER LAUNCHER CHECKSUMS SHORTCUT_TOOL -DNAME=VALUE...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/reproducible.sh"
script=$1 output=$2 stage=$3 program_folder=$4 launcher=$5 checksums=$6 shortcut_tool=$7
shift 7

files=$stage/files
rm -rf "$stage"
mkdir -p "$stage"
cp -R "$program_folder" "$files"
cp "$launcher" "$checksums" "$files/"
cp "$shortcut_tool" "$stage/shortcut-identity.exe"
"$here/sign.sh" "$files/$(basename "$launcher")" "$stage/shortcut-identity.exe"
settle "$stage"
if [ -n "$(find "$files" -name '*"*')" ]; then
    echo "setup.sh: a file name with a quotation mark cannot go into the setup" >&2
    exit 1
fi

# nsis_path RELATIVE: the path below $INSTDIR as NSIS writes it; a "$" is doubled.
nsis_path() {
    local path=${1//\$/\$\$}
    printf '%s' "${path//\//\\}"
}
list=$stage/files.nsh
{
    echo '; Made by tools/windows/setup.sh: the files this setup installs, and nothing else.'
    echo '!macro INSTALL_FILES'
    while IFS= read -r dir; do
        rel=${dir#"$files"}
        echo "  SetOutPath \"\$INSTDIR$(nsis_path "$rel")\""
        while IFS= read -r file; do
            echo "  File \"$file\""
        done < <(find "$dir" -mindepth 1 -maxdepth 1 -type f | sort)
    done < <(find "$files" -type d | sort)
    echo '  SetOutPath "$INSTDIR"'
    echo '!macroend'
    echo '!macro UNINSTALL_FILES'
    while IFS= read -r file; do
        echo "  !insertmacro REMOVE_FILE \"\$INSTDIR\\$(nsis_path "${file#"$files"/}")\""
    done < <(find "$files" -type f | sort)
    # The deepest first; a folder that still holds anything stays.
    while IFS= read -r dir; do
        echo "  RMDir \"\$INSTDIR\\$(nsis_path "${dir#"$files"/}")\""
    done < <(find "$files" -mindepth 1 -type d | sort -r)
    echo '!macroend'
} >"$list"
signing=()
if [ -n "${WINDOWS_SIGN_PKCS12:-}${WINDOWS_SIGN_PASSWORD_FILE:-}" ]; then
    signing=("-DSIGN=$here/sign.sh")
fi
rm -f "$output"
makensis -V2 -NOCD "-DFILE_LIST=$list" "-DSHORTCUT_TOOL=$stage/shortcut-identity.exe" \
    "-DOUTPUT=$output" "${signing[@]}" "$@" "$script"
