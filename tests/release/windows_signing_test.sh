#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Signing the Windows release: with a throwaway self-signed certificate, CPack packages the build
# again in a folder of its own, and every program and DLL of the zip, the installer, and the
# uninstaller that the installer writes (installed silently under Wine) must carry a signature
# that osslsigncode verifies against that certificate. The release built without a certificate
# is not signed.
#
# usage: tests/release/windows_signing_test.sh BUILD_DIR PACKAGE_NAME OUT_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
package=$2
out=$3
here=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
verify() {
    osslsigncode verify -CAfile "$out/cert.pem" -in "$1" >"$out/verify.txt" 2>&1 ||
        fail "$1 carries no valid signature: $(tail -n 3 "$out/verify.txt")"
    grep -q "Signature verification: ok" "$out/verify.txt" || fail "$1: $(tail -n 3 "$out/verify.txt")"
}

# Unsigned without a certificate.
if osslsigncode verify -in "$build/src/morvanta.exe" >/dev/null 2>&1; then
    fail "the release built without a certificate is signed"
fi

umask 077
head -c 24 /dev/urandom | base64 >"$out/password.txt"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$out/key.pem" -out "$out/cert.pem" -days 2 \
    -subj "/CN=Morvanta test signer" -addext "extendedKeyUsage=codeSigning" 2>/dev/null
openssl pkcs12 -export -inkey "$out/key.pem" -in "$out/cert.pem" -out "$out/signer.p12" \
    -passout "file:$out/password.txt"

MORVANTA_SIGN_PKCS12=$out/signer.p12 MORVANTA_SIGN_PASSWORD_FILE=$out/password.txt \
    cpack --config "$build/CPackConfig.cmake" -B "$out/cpack" >"$out/cpack.txt" 2>&1 ||
    fail "signed packaging failed: $(tail -n 5 "$out/cpack.txt")"

mkdir "$out/zip"
cmake -E chdir "$out/zip" cmake -E tar xf "$out/cpack/$package.zip"
count=0
while IFS= read -r -d '' file; do
    verify "$file"
    count=$((count + 1))
done < <(find "$out/zip" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
[ "$count" -ge 8 ] || fail "only $count programs and DLLs in the signed zip"
verify "$out/cpack/$package.exe"

# The uninstaller exists only once the installer has written it.
export WINEPREFIX=$out/prefix
"$here/tools/wine-run.sh" "$out/cpack/$package.exe" /S || fail "the signed installer did not install"
verify "$WINEPREFIX/drive_c/Program Files/Morvanta/Uninstall.exe"
verify "$WINEPREFIX/drive_c/Program Files/Morvanta/morvanta.exe"
wineserver --kill 2>/dev/null || true
echo "Verified the signatures of $count files in the zip, the installer and the uninstaller."
echo "1 passed, 0 failed"
