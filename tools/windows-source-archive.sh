#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the source of the Windows release, published beside its installer: Morvanta's tree as
# built, and the Qt that the release ships as it was used: Debian's qt6-base source package as
# fetched, and for the SVG module Debian's qt6-svg source package or Qt's own archive with its
# checksum; with the scripts, checksum list and toolchain file that built them for Windows and
# the summaries of their configuration.
#
# usage: tools/windows-source-archive.sh OUTPUT.tar.xz QT_RECORD_DIR VERSION
#
# QT_RECORD_DIR is the source folder that tools/build-qt-windows.sh keeps in the Qt build's cache.
set -euo pipefail

output=${1:?usage: $0 OUTPUT.tar.xz QT_RECORD_DIR VERSION}
record=${2:?usage: $0 OUTPUT.tar.xz QT_RECORD_DIR VERSION}
version=${3:?usage: $0 OUTPUT.tar.xz QT_RECORD_DIR VERSION}
here=$(cd "$(dirname "$0")/.." && pwd)
top=$(basename "${output%.tar.xz}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/$top/qt6-base"

# Morvanta as built: the commit, with any change in the working tree that git tracks.
if git -C "$here" rev-parse --git-dir >/dev/null 2>&1; then
    tree=$(git -C "$here" stash create)
    git -C "$here" archive --format=tar --prefix="morvanta-$version/" "${tree:-HEAD}" |
        tar -x -C "$work/$top"
else
    # A tree unpacked from an archive like this one: its files, without build folders.
    name=$(basename "$here")
    tar -c -C "$here/.." --exclude="$name/build*" --transform "s,^$name,morvanta-$version," "$name" |
        tar -x -C "$work/$top"
fi

shopt -s nullglob
qt_files=("$record"/*.dsc "$record"/*.tar.* "$record"/*.sh "$record"/*.sha256 \
    "$record"/*.cmake "$record"/config.summary)
[ -n "$(echo "$record"/*.orig.tar.*)" ] || { echo "No Qt source tarball in $record" >&2; exit 1; }
cp "${qt_files[@]}" "$work/$top/qt6-base/"
dsc=$(basename "$record"/*.dsc)
mkdir -p "$work/$top/qt6-svg"
svg_archives=("$record"/qt6-svg/qtsvg-everywhere-src-*.tar.xz)
if [ -n "$(echo "$record"/qt6-svg/*.orig.tar.*)" ]; then
    cp "$record"/qt6-svg/*.dsc "$record"/qt6-svg/*.tar.* "$work/$top/qt6-svg/"
    svg_source="Debian's qt6-svg source package, as it was fetched ($(basename "$record"/qt6-svg/*.dsc)
    with its tarballs)"
elif [ ${#svg_archives[@]} -eq 1 ] && [ -f "${svg_archives[0]}.sha256" ]; then
    cp "${svg_archives[0]}" "${svg_archives[0]}.sha256" "$work/$top/qt6-svg/"
    svg_source="Qt's own source archive of the module, $(basename "${svg_archives[0]}"), with
    its SHA-256 in $(basename "${svg_archives[0]}").sha256 (Debian's source package could not be
    fetched; build-qt-windows.sh takes only archives whose checksums qt-sources.sha256 lists)"
else
    echo "No Qt SVG source in $record/qt6-svg" >&2
    exit 1
fi
cp "$record"/qt6-svg/config.summary "$work/$top/qt6-svg/" 2>/dev/null || true

cat >"$work/$top/README.txt" <<TEXT
The source of Morvanta $version for Windows
===========================================

morvanta-$version/
    Morvanta's source, as the release was built from it. Its README says how to build it;
    "make package-windows" builds the Windows installer and zip.

qt6-base/
    The source of the Qt libraries and plugins that the release ships: Debian's qt6-base source
    package, as it was fetched ($dsc with its tarballs; unpack it with
    "dpkg-source -x $dsc", which applies Debian's patches). Qt was built from it for Windows
    by build-qt-windows.sh, with the configure options it names and the toolchain file
    mingw-w64-x86_64.cmake, using Debian's MinGW-w64 compiler; config.summary is the summary
    of that configuration.

qt6-svg/
    The source of the Qt SVG library that the release ships: $svg_source, built by the same
    build-qt-windows.sh against the Qt libraries above.
TEXT

tar -c -C "$work" --owner=0 --group=0 --sort=name "$top" | xz -T0 -6 >"$output.part"
mv -f "$output.part" "$output"
echo "Wrote $output"
