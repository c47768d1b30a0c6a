#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Copy Game as PGN against chess libraries that others wrote, from the npm registry: installs
# them once, at fixed versions, into a cache folder outside the tree, then reads each game of the
# files named as Morvanta writes it back. Usage: pgn_library_test.sh GAMEDUMP FILE.pgn...
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
gamedump=${1:?the gamedump program}
shift
command -v node >/dev/null && command -v npm >/dev/null ||
    { echo "SKIP: node and npm are not installed (make test-deps installs them)."; exit 0; }
cache=${XDG_CACHE_HOME:-$HOME/.cache}/morvanta/pgn-libraries
packages=(@mliebelt/pgn-parser@1.4.19 chess.js@1.4.0)
if [ ! -f "$cache/installed" ] || [ "$(cat "$cache/installed")" != "${packages[*]}" ]; then
    mkdir -p "$cache"
    (cd "$cache" && npm install --no-audit --no-fund --silent --no-save "${packages[@]}")
    echo "${packages[*]}" > "$cache/installed"
fi
for file in "$@"; do
    echo "$file:"
    "$gamedump" "$file" | node "$here/pgn_library_test.cjs" "$cache"
done
