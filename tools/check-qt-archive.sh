#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Finds Qt's own source archive of MODULE at VERSION, MODULE-everywhere-src-VERSION.tar.xz, in the
# folder SOURCES, and prints its path when its SHA-256 is listed for it in qt-sources.sha256
# beside this script. Any other archive is refused, with a message on standard error and exit
# status 1: one whose checksum is not listed (changed, swapped or damaged), and one of another
# version than VERSION. Exit status 2 when the folder holds no archive of the module at all.
#
# usage: tools/check-qt-archive.sh SOURCES MODULE VERSION
set -euo pipefail

sources=${1:?usage: $0 SOURCES MODULE VERSION}
module=${2:?usage: $0 SOURCES MODULE VERSION}
version=${3:?usage: $0 SOURCES MODULE VERSION}
checksums=$(cd "$(dirname "$0")" && pwd)/qt-sources.sha256

name=$module-everywhere-src-$version.tar.xz
archive=$sources/$name
if [ ! -f "$archive" ]; then
    others=$(find "$sources" -maxdepth 1 -name "$module-everywhere-src-*.tar.xz" -printf '%f ' 2>/dev/null || true)
    if [ -n "$others" ]; then
        echo "Refusing Qt's $module source in $sources: ${others% } is not of version $version," \
            "the host Qt's, which the Windows build needs ($name, listed in $checksums)." >&2
        exit 1
    fi
    echo "$sources holds no $name." >&2
    exit 2
fi

sum=$(sha256sum "$archive" | cut -d ' ' -f 1)
if ! grep -Eq "^$sum  $name\$" "$checksums"; then
    echo "Refusing $archive: its SHA-256 is $sum, which $checksums does not list for $name." \
        "A changed or swapped archive is not built; Qt's own archive of that name has the" \
        "checksum listed there." >&2
    exit 1
fi
echo "$archive"
