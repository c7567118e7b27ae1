#!/usr/bin/env bash
# The Windows downloads signed as `make windows` signs them when it is given a certificate, here a
# throw-away self-signed one made for this run: every executable and DLL of the program folder,
# the launcher, the setup and the uninstaller it installs carry a signature that osslsigncode
# verifies against that certificate; a build made without one carries none.
#   windows_signing_test.sh BUILD_FOLDER      (after make windows; runs the setup under Wine)
set -euo pipefail
build=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

verified() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1; }

program_folder=$build/packaging/windows/stage/Vantrelo
if grep -qx 'VANTRELO_SIGN_PKCS12:FILEPATH=' "$build/CMakeCache.txt"; then
    ! osslsigncode verify -in "$program_folder/vantrelo.exe" >/dev/null 2>&1 ||
        fail "the build made without a certificate has a signed vantrelo.exe"
fi

openssl rand -hex 16 >"$work/password"
openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=Vantrelo test signing" -days 2 \
    -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" \
    -passout "file:$work/password" -out "$work/cert.p12"
export WINDOWS_SIGN_PKCS12=$work/cert.p12 WINDOWS_SIGN_PASSWORD_FILE=$work/password
# The signatures carry the build's time; the certificate made a moment ago is valid only from
# now on, and osslsigncode may check it at that time.
export SOURCE_DATE_EPOCH=$(date +%s)

# The same two steps as the build's: the program folder, then the setup made from it.
cp -R "$program_folder" "$work/Vantrelo"
"$root/tools/windows/sign.sh" "$work/Vantrelo"
"$build/packaging/windows/make-setup.sh" "$work/setup.exe" "" "" "$work/Vantrelo" "$work/stage" \
    >/dev/null

signed=("$work/setup.exe" "$work/stage/shortcut-identity.exe")
while IFS= read -r -d '' file; do signed+=("$file"); done < <(
    find "$work/stage/files" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
[ "${#signed[@]}" -gt 8 ] || fail "too few files to sign: ${signed[*]}"
for file in "${signed[@]}"; do
    verified "$file" || fail "${file#"$work"/}: $(tail -n 5 "$work/verify.log")"
done

# The uninstaller is written inside the setup: installed, it must carry its signature too.
WINE_ROOT=$build/wine
source "$root/tools/windows/wine-env.sh"
target='C:\vantrelo-signed'
wine "$work/setup.exe" /S "/D=$target" </dev/null >/dev/null 2>&1 || fail "the signed setup failed"
installed=$(winepath -u "$target")
verified "$installed/uninstall.exe" || fail "uninstall.exe: $(tail -n 5 "$work/verify.log")"
wine "$installed/uninstall.exe" /S "_?=$target" </dev/null >/dev/null 2>&1 || fail "uninstall failed"
rm -rf "$installed"
echo "ok: signed with a throw-away certificate, ${#signed[@]} files and the installed uninstaller verify; the unsigned build has no signature"
