#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a scratch prefix and checks what a desktop needs to list the editor:
# the desktop entry, the AppStream metadata and the icons, all named by the application ID,
# and the manual page.
#     install_test.sh BUILD_DIR APP_ID VERSION [CONFIG]
set -euo pipefail
build_dir=$1 app_id=$2 version=$3 config=${4:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" ${config:+--config "$config"} >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$prefix/bin/morvanta" ] || fail "no executable bin/morvanta"

desktop="$prefix/share/applications/$app_id.desktop"
[ -f "$desktop" ] || fail "no desktop entry $app_id.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=morvanta %f' "$desktop" || fail "the desktop entry does not start morvanta with the file opened"
grep -qx 'MimeType=application/x-chess-pgn;' "$desktop" || fail "the desktop entry does not open PGN files"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not name the icon $app_id"

metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metadata $app_id.metainfo.xml"
# No error and no warning; pedantic remarks are allowed.
appstreamcli validate --no-net --no-color "$metainfo" || fail "the metadata does not validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $app_id.desktop"

for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon in the hicolor theme"
    # PNG signature, then the IHDR chunk with the width and height.
    expected=$(printf '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size")
    header=$(head -c 24 "$icon" | od -An -tx1 | tr -d ' \n')
    [ "$header" = "$expected" ] || fail "the ${size}x${size} icon is not a PNG of that size"
done

manpage="$prefix/share/man/man1/morvanta.1.gz"
[ -f "$manpage" ] || fail "no manual page man1/morvanta.1.gz"
gzip -dc "$manpage" | grep -q "^\.TH MORVANTA 1 .*\"Morvanta $version\"" ||
    fail "the manual page does not name version $version"
if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the manual page has roff warnings: $warnings"
fi
echo "1 passed, 0 failed"
