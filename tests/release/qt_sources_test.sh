#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Which of Qt's source archives the Windows build takes: the one whose checksum is listed, and
# not a changed one, one of another version, or none.
#
# usage: qt_sources_test.sh TOOLS [VENDOR]   (VENDOR: the folder with Qt's own archives, if any)
set -uo pipefail

tools=${1:?usage: $0 TOOLS [VENDOR]}
vendor=${2:-}
check=$tools/check-qt-archive.sh
name=qtsvg-everywhere-src-6.4.2.tar.xz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect CASE STATUS PATTERN... : the check of $work/CASE exits with STATUS, and its messages
# hold each PATTERN.
expect() {
    local case=$1 status=$2 output got
    shift 2
    output=$("$check" "$work/$case" qtsvg 6.4.2 2>&1)
    got=$?
    [ "$got" = "$status" ] || fail "$case: exit status $got, not $status: $output"
    for pattern in "$@"; do
        grep -qF -- "$pattern" <<<"$output" || fail "$case: no \"$pattern\" in: $output"
    done
    echo "$case: $output"
}

mkdir -p "$work/empty"
expect empty 2 "holds no $name"

# Bytes that are not Qt's archive, under its name: a download swapped or damaged.
mkdir -p "$work/changed"
printf 'not Qt\n' >"$work/changed/$name"
sum=$(sha256sum "$work/changed/$name" | cut -d ' ' -f 1)
expect changed 1 "Refusing $work/changed/$name" "$sum" "qt-sources.sha256"

# An archive of another version, even one whose checksum someone listed.
mkdir -p "$work/other"
printf 'Qt 6.5\n' >"$work/other/qtsvg-everywhere-src-6.5.0.tar.xz"
expect other 1 "qtsvg-everywhere-src-6.5.0.tar.xz is not of version 6.4.2"

if [ -n "$vendor" ] && [ -f "$vendor/$name" ]; then
    mkdir -p "$work/real"
    cp "$vendor/$name" "$work/real/"
    expect real 0 "$work/real/$name"
    # One byte changed at the end is enough to refuse it.
    printf 'x' >>"$work/real/$name"
    expect real 1 "Refusing $work/real/$name"
else
    echo "No $name in '${vendor}': the accepted archive is not checked here."
fi

[ "$failures" = 0 ] && echo "PASS" || exit 1
