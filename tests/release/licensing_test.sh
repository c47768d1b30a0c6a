#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Licence compliance of the sources with reuse lint. In a git checkout reuse reads only the files
# git knows. A tree that is not one, such as an unpacked source archive, holds the build folders
# beside the sources, which other tests are writing meanwhile: reuse reads a copy of the tree
# without them.
#     licensing_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "${1:?the source folder}" && pwd)
if git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null | grep -qxF "$source_dir"; then
    exec reuse --root "$source_dir" lint
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The presets' build folders, build/ and build-<preset>/, are the build's, not the sources'.
tar -C "$source_dir" --exclude='./build' --exclude='./build-*' -cf - . | tar -C "$scratch" -xf -
reuse --root "$scratch" lint
