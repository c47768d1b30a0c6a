#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Qt's base and SVG modules for 64-bit Windows with MinGW-w64, from Debian's qt6-base and
# qt6-svg source packages at the host Qt's versions, and installs them into PREFIX (a cache folder
# outside the tree, reused by every later build). Does nothing when PREFIX holds a finished build;
# a build of the base module alone, from before the editor needed SVG, gains the SVG module.
#
# usage: tools/build-qt-windows.sh PREFIX [SOURCES]
#
# Where Debian's qt6-svg source package cannot be fetched, the SVG module is built from Qt's own
# source archive of it, qtsvg-everywhere-src-VERSION.tar.xz at the host Qt's version, taken from
# the folder SOURCES. An archive is used only when its SHA-256 is listed in qt-sources.sha256
# beside this script, so that an archive that was swapped or damaged never reaches the build.
#
# Only what the editor and its tests use is built: Core, Gui, Widgets, Test, Svg; the windows and
# offscreen platform plugins, the Windows styles; PNG, JPEG, BMP and GIF, from Qt's bundled
# libraries and its own code.
#
# PREFIX/source keeps what the Windows release owes its recipients: the source packages as
# fetched, or Qt's archive as used with its checksum (the SVG module's in PREFIX/source/qt6-svg),
# this script and the toolchain file with the options it was built with, the summary of
# the configuration, and which third-party code went into each DLL under which licence
# (components.json, with the licence texts in licenses/).
set -euo pipefail

prefix=${1:?usage: $0 PREFIX [SOURCES]}
sources=${2:-}
here=$(cd "$(dirname "$0")/.." && pwd)
checksums=$here/tools/qt-sources.sha256
toolchain=$here/cmake/mingw-w64-x86_64.cmake

if [ -f "$prefix/.complete" ] && [ ! -f "$prefix/source/components.json" ]; then
    # The release needs the build's record of its source and licences, which older builds lack.
    echo "Qt for Windows in $prefix has no record of its source and licences: building it anew."
    rm -rf "$prefix"
fi
if [ -f "$prefix/.complete" ] && grep -Eq '^ +GIF \.+ no$' "$prefix/source/config.summary" 2>/dev/null; then
    # Boards are read from GIF pictures too, which older builds left out.
    echo "Qt for Windows in $prefix reads no GIF: building it anew."
    rm -rf "$prefix"
fi
[ -f "$prefix/.complete" ] && [ -f "$prefix/.complete-svg" ] && exit 0

jobs=$(nproc 2>/dev/null || echo 2)
work=$prefix.work
# How each module is configured: cross-built with the host's Qt tools, shared, into PREFIX.
cross_options=(
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
)
svg_work=$prefix.work-svg

# Fetches Debian's source package PACKAGE=VERSION into DIR/src through a scratch apt
# configuration in DIR/apt: deb-src lines made from the machine's own deb lines, and a package
# list of their own, so the machine's apt set-up and its lists are left as they are.
fetch_source() {
    local package=$1 version=$2 dir=$3
    mkdir -p "$dir/apt/lists/partial" "$dir/apt/parts" "$dir/apt/cache/archives/partial" "$dir/src"
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] && sed -e 's/^Types:.*/Types: deb-src/' "$f" && echo
        done
    } >"$dir/apt/parts/deb-src.sources"
    if [ -f /etc/apt/sources.list ]; then
        sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list >"$dir/apt/sources.list"
    else
        : >"$dir/apt/sources.list"
    fi
    local apt_options=(
        -o "Dir::Etc::SourceList=$dir/apt/sources.list"
        -o "Dir::Etc::SourceParts=$dir/apt/parts"
        -o "Dir::State::Lists=$dir/apt/lists"
        -o "Dir::Cache=$dir/apt/cache"
        -o "APT::Sandbox::User=root"
    )
    apt-get "${apt_options[@]}" -qq update
    (cd "$dir/src" && apt-get "${apt_options[@]}" -qq source "$package=$version")
}

# The unpacked source folder of PACKAGE under DIR/src.
source_dir_of() {
    local found
    found=$(find "$2/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1)
    [ -n "$found" ] || { echo "The $1 source package did not unpack." >&2; exit 1; }
    echo "$found"
}

# Keeps the source package as fetched, which a recipient of the Windows release is owed, in DEST.
keep_source() {
    mkdir -p "$2"
    find "$1/src" -maxdepth 1 -type f \( -name '*.dsc' -o -name '*.tar.*' \) -exec cp {} "$2/" \;
}

# Ninja's own progress line ([done/total]) shows how far the build is. Which of the third-party
# code in Qt's source the build compiled in, and under which licences, is added to the record
# the release ships its notices from.
build_and_install() {
    local dir=$1 package=$2
    cmake --build "$dir/build" --parallel "$jobs"
    cmake --install "$dir/build"
    python3 "$here/tools/qt-components.py" "$dir/build" "$(source_dir_of "$package" "$dir")" \
        "$prefix/source/components.json"
}

build_base() {
    local version
    version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    echo "Building Qt ${version%%+*} for Windows into $prefix."
    echo "This happens once per machine and takes 40 to 70 minutes on two cores."
    # A build that was stopped goes on where it stopped.
    if [ -f "$work/build/build.ninja" ]; then
        echo "Going on with the build in $work."
    else
        rm -rf "$work"
        fetch_source qt6-base "$version" "$work"
        local source_dir
        source_dir=$(source_dir_of qt6-base "$work")
        # The source a recipient of the Windows release is owed: the source package as fetched,
        # and this script with the toolchain file, which hold the options it was built with.
        keep_source "$work" "$prefix/source"
        cp "$0" "$toolchain" "$prefix/source/"

        # Debian's source leaves out Qt's bundled WinTab header, so tablet events are off; with
        # OpenGL off, the dynamic OpenGL loader must be off too or the windows platform plugin
        # does not build.
        cmake -G Ninja -S "$source_dir" -B "$work/build" "${cross_options[@]}" \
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
            -DFEATURE_gif=ON \
            -DFEATURE_ico=OFF
        cp "$work/build/config.summary" "$prefix/source/"
    fi
    rm -f "$prefix/source/components.json"
    build_and_install "$work" qt6-base
    touch "$prefix/.complete"
    rm -rf "$work"
}

# Unpacks Qt's own source archive of MODULE at VERSION from the folder of source archives into
# DIR/src, once tools/check-qt-archive.sh has found its checksum in the list kept beside this
# script, and keeps the archive with its checksum in PREFIX/source/qt6-svg.
unpack_qt_archive() {
    local module=$1 version=$2 dir=$3 archive
    archive=$("$here/tools/check-qt-archive.sh" "$sources" "$module" "$version") || return 1
    rm -rf "$dir/src"
    mkdir -p "$dir/src"
    tar -xJf "$archive" -C "$dir/src"
    # The checksum names the archive; the module's own record of its version is checked too,
    # for a list that someone extended by hand.
    if ! grep -q "QT_REPO_MODULE_VERSION \"$version\"" "$dir/src/$module-everywhere-src-$version/.cmake.conf"; then
        echo "Refusing $archive: it does not hold Qt's $module at version $version." >&2
        return 1
    fi
    echo "Building from $archive, whose SHA-256 is listed in $checksums."
    mkdir -p "$prefix/source/qt6-svg"
    cp "$archive" "$prefix/source/qt6-svg/"
    (cd "$(dirname "$archive")" && sha256sum "$(basename "$archive")") \
        >"$prefix/source/qt6-svg/$(basename "$archive").sha256"
}

# The SVG module, built against the base module in PREFIX: the SVG writer and reader that export
# uses. Its source is kept apart from the base module's, in PREFIX/source/qt6-svg.
build_svg() {
    local version qt_version source_dir
    version=$(dpkg-query -W -f='${Version}' qt6-svg-dev)
    qt_version=$(dpkg-query -W -f='${source:Upstream-Version}' qt6-base-dev)
    qt_version=${qt_version%%+*}
    echo "Building Qt SVG ${version%%-*} for Windows into $prefix."
    rm -rf "$svg_work" "$prefix/source/qt6-svg"
    if fetch_source qt6-svg "$version" "$svg_work"; then
        keep_source "$svg_work" "$prefix/source/qt6-svg"
        source_dir=$(source_dir_of qt6-svg "$svg_work")
    else
        echo "Debian's qt6-svg source package ($version) could not be fetched from the machine's" \
            "package sources." >&2
        if [ -z "$sources" ] || [ ! -d "$sources" ]; then
            echo "No folder of source archives was given (make WINDOWS_QT_SOURCES=FOLDER)." >&2
        fi
        if [ -z "$sources" ] || [ ! -d "$sources" ] || ! unpack_qt_archive qtsvg "$qt_version" "$svg_work"; then
            echo "The Windows build needs Qt's SVG module. Either make Debian's qt6-svg source" \
                "package reachable from the machine's package sources (a deb-src mirror that holds" \
                "it), or put Qt's qtsvg-everywhere-src-$qt_version.tar.xz, as listed in" \
                "$checksums, into the folder WINDOWS_QT_SOURCES names (${sources:-none given})." >&2
            exit 1
        fi
        source_dir=$svg_work/src/qtsvg-everywhere-src-$qt_version
    fi
    # This script, as it built the module, goes with the source.
    cp "$0" "$here/tools/check-qt-archive.sh" "$checksums" "$prefix/source/"
    cmake -G Ninja -S "$source_dir" -B "$svg_work/build" "${cross_options[@]}" \
        -DCMAKE_PREFIX_PATH="$prefix"
    cp "$svg_work/build/config.summary" "$prefix/source/qt6-svg/" 2>/dev/null || true
    cmake --build "$svg_work/build" --parallel "$jobs"
    cmake --install "$svg_work/build"
    python3 "$here/tools/qt-components.py" "$svg_work/build" "$source_dir" "$prefix/source/components.json"
    touch "$prefix/.complete-svg"
    rm -rf "$svg_work"
}

[ -f "$prefix/.complete" ] || build_base
[ -f "$prefix/.complete-svg" ] || build_svg
echo "Qt for Windows is in $prefix."
