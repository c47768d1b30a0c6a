#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package as `make package` does (the "package" preset, a release build in
# build-package/) and checks it: its control fields and file list with dpkg-deb, lintian, and
# the editor it holds, extracted and started. As root it also installs the package with
# apt-get, starts the installed editor, and purges the package, checking that nothing it
# installed is left; any other user gets that part skipped with a message.
#     package_test.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$1 version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps lintian readelf; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (make test installs it)"; exit 77; }
done
scratch=$(mktemp -d)
editor_pid=
cleanup() {
    [ -z "$editor_pid" ] || kill "$editor_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

cd "$source_dir"
{ test -f build-package/build.ninja || cmake --preset package; } >"$scratch/build.log" 2>&1 &&
    cmake --build --preset package >>"$scratch/build.log" 2>&1 ||
    { cat "$scratch/build.log" >&2; fail "the package did not build"; }
arch=$(dpkg --print-architecture)
deb="build-package/morvanta_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb"
echo "built $deb"

# Control fields. The dependencies come from dpkg-shlibdeps, so the Qt libraries the binary
# links are among them.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = morvanta ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), expected $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = graphics ] || fail "Section is $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority is $(field Priority)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is $(field Maintainer)"
for dependency in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ ", $(field Depends)," == *", $dependency "* ]] || fail "Depends lacks $dependency: $(field Depends)"
done
[ "$(field Description | head -1)" = "editor for chess diagrams" ] || fail "the synopsis is $(field Description | head -1)"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no extended description"

# The files.
dpkg-deb --contents "$deb" | awk '{print $6}' >"$scratch/files"
app_id=org.morvanta.Morvanta
for file in ./usr/bin/morvanta ./usr/share/applications/$app_id.desktop \
    ./usr/share/metainfo/$app_id.metainfo.xml ./usr/share/man/man1/morvanta.1.gz \
    ./usr/share/doc/morvanta/copyright ./usr/share/doc/morvanta/changelog.gz; do
    grep -qx "$file" "$scratch/files" || fail "the package lacks $file"
done
for size in 16 24 32 48 64 128 256; do
    grep -qx "./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" "$scratch/files" ||
        fail "the package lacks the ${size}x${size} icon"
done
if grep -v '^\./usr/\(bin\|share\)/' "$scratch/files" | grep -v '^\./usr/$' | grep -q .; then
    fail "the package installs outside /usr/bin and /usr/share: $(grep -v '^\./usr/\(bin\|share\)/' "$scratch/files")"
fi
dpkg-deb --extract "$deb" "$scratch/root"
readelf --section-headers "$scratch/root/usr/bin/morvanta" | grep -q '\.symtab' && fail "the binary is not stripped"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$scratch/root/usr/share/doc/morvanta/copyright" || fail "the copyright file is not machine-readable"
gzip -dc "$scratch/root/usr/share/doc/morvanta/changelog.gz" | head -1 | grep -q "^morvanta ($version) " ||
    fail "the changelog does not begin with version $version"

# Lintian: no error and no warning.
lintian_ok=true
lintian --fail-on error,warning --display-info "$deb" >"$scratch/lintian" 2>&1 || lintian_ok=false
grep -v 'running with root privileges' "$scratch/lintian" || true
$lintian_ok || fail "lintian reports errors or warnings"

# The editor in the package starts and keeps running until it is stopped.
starts() {
    QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=default.debug=false "$1" >/dev/null 2>&1 &
    editor_pid=$!
    sleep 2
    kill -0 "$editor_pid" 2>/dev/null || fail "$1 did not keep running"
    kill "$editor_pid"
    wait "$editor_pid" 2>/dev/null || true
    editor_pid=
}
starts "$scratch/root/usr/bin/morvanta"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing with apt-get and purging need root; the extracted editor was started instead"
elif dpkg-query --show --showformat='${db:Status-Status}' morvanta 2>/dev/null | grep -qx installed; then
    echo "SKIP: morvanta is installed on this machine already; it is left alone"
else
    DEBIAN_FRONTEND=noninteractive apt-get install --yes --no-install-recommends "./$deb" >"$scratch/apt.log" 2>&1 ||
        { cat "$scratch/apt.log" >&2; fail "apt-get could not install $deb"; }
    dpkg-query --listfiles morvanta >"$scratch/installed"
    [ "$(command -v morvanta)" = /usr/bin/morvanta ] || fail "morvanta is not on the PATH once installed"
    starts morvanta
    DEBIAN_FRONTEND=noninteractive apt-get purge --yes morvanta >>"$scratch/apt.log" 2>&1 ||
        { cat "$scratch/apt.log" >&2; fail "apt-get could not purge morvanta"; }
    while read -r path; do
        [ -d "$path" ] || [ ! -e "$path" ] || fail "purging left $path"
    done <"$scratch/installed"
    [ ! -d /usr/share/doc/morvanta ] || fail "purging left /usr/share/doc/morvanta"
    echo "installed with apt-get, started, purged"
fi
echo "1 passed, 0 failed"
