#!/usr/bin/env bash
# Signs Windows executables and DLLs in place with osslsigncode, when a certificate is given:
# WINDOWS_SIGN_PKCS12 names a PKCS#12 file and WINDOWS_SIGN_PASSWORD_FILE the file that holds its
# password. Without them it does nothing (tools/windows/build.sh says so once). A folder stands
# for every .exe and .dll below it.
#   sign.sh FILE_OR_FOLDER...
set -euo pipefail
source "$(dirname "$0")/reproducible.sh"
pkcs12=${WINDOWS_SIGN_PKCS12:-} password=${WINDOWS_SIGN_PASSWORD_FILE:-}
if [ -z "$pkcs12" ] && [ -z "$password" ]; then
    exit 0
fi
if [ -z "$pkcs12" ] || [ -z "$password" ]; then
    echo "sign.sh: a certificate needs both WINDOWS_SIGN_PKCS12 and WINDOWS_SIGN_PASSWORD_FILE" >&2
    exit 1
fi
files=()
for target in "$@"; do
    if [ -d "$target" ]; then
        while IFS= read -r -d '' file; do files+=("$file"); done < <(
            find "$target" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 | sort -z)
    else
        files+=("$target")
    fi
done
for file in "${files[@]}"; do
    # The signing time is the commit's, so that a build signed twice with one key is the same.
    osslsigncode sign -pkcs12 "$pkcs12" -readpass "$password" -h sha256 -n Vantrelo \
        -time "$SOURCE_DATE_EPOCH" -in "$file" -out "$file.signed" >/dev/null
    mv "$file.signed" "$file"
done
