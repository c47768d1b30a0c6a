#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Qt's base module for 64-bit Windows with MinGW-w64, from Debian's qt6-base source
# package at the host Qt's version, and installs it into PREFIX (a cache folder outside the tree,
# reused by every later build). Does nothing when PREFIX holds a finished build.
#
# usage: tools/build-qt-windows.sh PREFIX
#
# Only what the editor and its tests use is built: Core, Gui, Widgets, Test; the windows and
# offscreen platform plugins, the Windows styles; PNG, JPEG and BMP, from Qt's bundled libraries.
#
# PREFIX/source keeps what the Windows release owes its recipients: the source package as
# fetched, this script and the toolchain file with the options it was built with, the summary of
# the configuration, and which third-party code went into each DLL under which licence
# (components.json, with the licence texts in licenses/).
set -euo pipefail

prefix=${1:?usage: $0 PREFIX}
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/mingw-w64-x86_64.cmake

if [ -f "$prefix/.complete" ]; then
    [ -f "$prefix/source/components.json" ] && exit 0
    # The release needs the build's record of its source and licences, which older builds lack.
    echo "Qt for Windows in $prefix has no record of its source and licences: building it anew."
    rm -rf "$prefix"
fi

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
jobs=$(nproc 2>/dev/null || echo 2)
echo "Building Qt ${version%%+*} for Windows into $prefix."
echo "This happens once per machine and takes 40 to 70 minutes on two cores."

work=$prefix.work

# Ninja's own progress line ([done/total]) shows how far the build is.
build_and_install() {
    cmake --build "$work/build" --parallel "$jobs"
    cmake --install "$work/build"
    # Which of the third-party code in Qt's source the build compiled in, and under which
    # licences: the release ships their notices.
    python3 "$here/tools/qt-components.py" "$work/build" "$(find "$work/src" -mindepth 1 -maxdepth 1 \
        -type d -name 'qt6-base-*' | head -n 1)" "$prefix/source/components.json"
    touch "$prefix/.complete"
    rm -rf "$work"
    echo "Qt for Windows is in $prefix."
}

# A build that was stopped goes on where it stopped.
if [ -f "$work/build/build.ninja" ]; then
    echo "Going on with the build in $work."
    build_and_install
    exit 0
fi
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/parts" "$work/src"

# The source package, fetched through a scratch apt configuration: deb-src lines made from the
# machine's own deb lines, and a package list of their own, so the machine's apt set-up and
# its lists are left as they are.
{
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed -e 's/^Types:.*/Types: deb-src/' "$f" && echo
    done
} >"$work/apt/parts/deb-src.sources"
if [ -f /etc/apt/sources.list ]; then
    sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list >"$work/apt/sources.list"
else
    : >"$work/apt/sources.list"
fi
apt_options=(
    -o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/parts"
    -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache"
    -o "APT::Sandbox::User=root"
)
mkdir -p "$work/apt/cache/archives/partial"
apt-get "${apt_options[@]}" -qq update
(cd "$work/src" && apt-get "${apt_options[@]}" -qq source "qt6-base=$version")
source_dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$source_dir" ] || { echo "The qt6-base source package did not unpack." >&2; exit 1; }

# The source a recipient of the Windows release is owed: the source package as fetched, and this
# script with the toolchain file, which hold the options it was built with.
mkdir -p "$prefix/source"
find "$work/src" -maxdepth 1 -type f \( -name '*.dsc' -o -name '*.tar.*' \) \
    -exec cp {} "$prefix/source/" \;
cp "$0" "$toolchain" "$prefix/source/"

# Debian's source leaves out Qt's bundled WinTab header, so tablet events are off; with OpenGL
# off, the dynamic OpenGL loader must be off too or the windows platform plugin does not build.
cmake -G Ninja -S "$source_dir" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF \
    -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF \
    -DFEATURE_network=OFF \
    -DFEATURE_dbus=OFF \
    -DFEATURE_opengl=OFF \
    -DFEATURE_dynamicgl=OFF \
    -DFEATURE_vulkan=OFF \
    -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_icu=OFF \
    -DFEATURE_system_zlib=OFF \
    -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_freetype=ON \
    -DFEATURE_harfbuzz=ON \
    -DFEATURE_png=ON \
    -DFEATURE_jpeg=ON \
    -DFEATURE_gif=OFF \
    -DFEATURE_ico=OFF
cp "$work/build/config.summary" "$prefix/source/"

build_and_install
