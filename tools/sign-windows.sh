#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Signs Windows programs and DLLs in place with osslsigncode (Authenticode, SHA-256), when a
# certificate is given; does nothing, successfully, when none is.
#
# usage: tools/sign-windows.sh FILE...
#
#   MORVANTA_SIGN_PKCS12         the certificate and its private key, a .p12 (PKCS#12) file
#   MORVANTA_SIGN_PASSWORD_FILE  a file whose first line is that file's password; it is read by
#                                osslsigncode itself, so the password is never on a command line
#   MORVANTA_SIGN_TIMESTAMP_URL  optional: a timestamping service, so that signatures stay valid
#                                after the certificate expires
set -euo pipefail

[ -n "${MORVANTA_SIGN_PKCS12:-}" ] || exit 0
[ -f "$MORVANTA_SIGN_PKCS12" ] || { echo "MORVANTA_SIGN_PKCS12: no file $MORVANTA_SIGN_PKCS12" >&2; exit 1; }
password=()
if [ -n "${MORVANTA_SIGN_PASSWORD_FILE:-}" ]; then
    [ -f "$MORVANTA_SIGN_PASSWORD_FILE" ] || {
        echo "MORVANTA_SIGN_PASSWORD_FILE: no file $MORVANTA_SIGN_PASSWORD_FILE" >&2; exit 1; }
    password=(-readpass "$MORVANTA_SIGN_PASSWORD_FILE")
fi
timestamp=()
[ -n "${MORVANTA_SIGN_TIMESTAMP_URL:-}" ] && timestamp=(-ts "$MORVANTA_SIGN_TIMESTAMP_URL")

for file in "$@"; do
    signed="$file.signed"
    rm -f "$signed"
    osslsigncode sign -pkcs12 "$MORVANTA_SIGN_PKCS12" "${password[@]}" "${timestamp[@]}" \
        -h sha256 -n Morvanta -in "$file" -out "$signed" >/dev/null
    mv -f "$signed" "$file"
    echo "Signed $file"
done
