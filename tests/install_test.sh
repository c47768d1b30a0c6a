#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs to list the editor.
set -euo pipefail
build_dir=$1 # and, in a multi-configuration build, the configuration as $2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" ${2:+--config "$2"} >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$prefix/bin/morvanta" ] || fail "no executable bin/morvanta"
desktop="$prefix/share/applications/morvanta.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=morvanta' "$desktop" || fail "the desktop entry does not start morvanta"
icon="$prefix/share/icons/hicolor/64x64/apps/morvanta.png"
[ -f "$icon" ] || fail "no icon in the hicolor theme"
# PNG signature, then the IHDR chunk: width 64, height 64.
header=$(head -c 24 "$icon" | od -An -tx1 | tr -d ' \n')
[ "$header" = 89504e470d0a1a0a0000000d494844520000004000000040 ] || fail "the icon is not a 64 by 64 PNG"
echo "1 passed, 0 failed"
