#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the Windows release owes its users, checked in the files that make package-windows
writes: every program and DLL in the zip is listed in licenses/INDEX.txt with at least one
licence text that ships beside it; SOURCE.txt names the source archive; the source archive holds
Morvanta's tree and Qt's source complete (every file the .dsc lists, with its checksum; or Qt's
own archive of a module with the checksum the build's list accepts)
and the script Qt was built with; morvanta.exe carries its application manifest; the installer
carries its version resource.

    windows_release_test.py BUILD_DIR PACKAGE_NAME VERSION
"""

import hashlib
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import zipfile


class Failure(Exception):
    pass


def licence_index(archive, top):
    """INDEX.txt as {binary: [licence files of each part]}."""
    text = archive.read(f"{top}/licenses/INDEX.txt").decode("utf-8")
    index, binary = {}, None
    for line in text.splitlines():
        if line and not line.startswith(" ") and re.search(r"\.(exe|dll)$", line, re.I):
            binary = line
            index[binary] = []
        elif line.strip().startswith("Text:") and binary:
            files = line.split(":", 1)[1].strip()
            index[binary].append([] if files.startswith("none") else files.split(", "))
    return index


def check_zip(zip_path, package, archive_name):
    with zipfile.ZipFile(zip_path) as archive:
        names = set(archive.namelist())
        top = package
        binaries = sorted(n[len(top) + 1:] for n in names if re.search(r"\.(exe|dll)$", n, re.I))
        if "morvanta.exe" not in binaries or not any(b.endswith("qjpeg.dll") for b in binaries):
            raise Failure(f"the zip lacks the program or its plugins: {binaries}")
        # Export writes SVG through Qt's SVG library.
        if "Qt6Svg.dll" not in binaries:
            raise Failure(f"the zip lacks Qt6Svg.dll: {binaries}")
        index = licence_index(archive, top)
        for binary in binaries:
            parts = index.get(binary)
            if not parts:
                raise Failure(f"licenses/INDEX.txt does not list {binary}")
            shipped = [f for files in parts for f in files if f"{top}/licenses/{f}" in names]
            missing = [f for files in parts for f in files if f"{top}/licenses/{f}" not in names]
            if missing or not shipped:
                raise Failure(f"{binary}: licence texts missing from licenses/: {missing or 'all'}")
        # Third-party code that the Qt build compiled in is listed with the DLL that holds it.
        for binary, wanted in (("Qt6Core.dll", "zlib"), ("Qt6Gui.dll", "libpng"),
                               ("Qt6Gui.dll", "harfbuzz"), ("imageformats/qjpeg.dll", "libjpeg"),
                               ("libstdc++-6.dll", "copyright")):
            if not any(wanted in f for files in index[binary] for f in files):
                raise Failure(f"licenses/INDEX.txt lists no {wanted} licence for {binary}")
        source = archive.read(f"{top}/SOURCE.txt").decode("utf-8")
        if archive_name not in source:
            raise Failure(f"SOURCE.txt does not name {archive_name}")
        manifest = archive.read(f"{top}/morvanta.exe")
    with tempfile.NamedTemporaryFile(suffix=".exe") as exe:
        exe.write(manifest)
        exe.flush()
        check_manifest_resource(exe.name)
    for wanted in (rb'level="asInvoker"', rb"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
                   rb">PerMonitorV2<", rb'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'):
        if wanted not in manifest:
            raise Failure(f"morvanta.exe's manifest lacks {wanted.decode()}")


def check_manifest_resource(exe):
    """The manifest is the program's RT_MANIFEST resource (type 24), number 1: objdump lists the
    resource tree, types at the first level and numbers at the second."""
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True, text=True,
                          check=True).stdout
    tree = dump.split("The .rsrc Resource Directory section:")[-1]
    entries = [(len(m.group(1)), int(m.group(2), 16))
               for m in re.finditer(r"^[0-9a-f]+( +)Entry: ID: 0x([0-9a-f]+)", tree, re.M)]
    levels = sorted({depth for depth, _ in entries})
    numbers, in_manifest = [], False
    for depth, ident in entries:
        if depth == levels[0]:
            in_manifest = ident == 24
        elif depth == levels[1] and in_manifest:
            numbers.append(ident)
    if numbers != [1]:
        raise Failure(f"morvanta.exe's manifest resources are {numbers}, expected number 1 alone")


def check_source_archive(path, version):
    with tempfile.TemporaryDirectory() as work:
        with tarfile.open(path) as archive:
            archive.extractall(work)
        [top] = os.listdir(work)
        root = os.path.join(work, top)
        for wanted in (f"morvanta-{version}/CMakeLists.txt", f"morvanta-{version}/src/main.cpp",
                       "qt6-base/build-qt-windows.sh", "qt6-base/mingw-w64-x86_64.cmake",
                       "qt6-base/config.summary", "README.txt"):
            if not os.path.isfile(os.path.join(root, wanted)):
                raise Failure(f"the source archive lacks {wanted}")
        check_source_package(os.path.join(root, "qt6-base"))
        check_svg_source(os.path.join(root, "qt6-svg"))


def check_source_package(folder):
    """A Debian source package as fetched: one .dsc and the tarballs it lists, unchanged."""
    if not os.path.isdir(folder):
        raise Failure(f"the source archive lacks {os.path.basename(folder)}/")
    dscs = [n for n in os.listdir(folder) if n.endswith(".dsc")]
    if len(dscs) != 1:
        raise Failure(f"{os.path.basename(folder)}/ holds {len(dscs)} .dsc files")
    with open(os.path.join(folder, dscs[0])) as f:
        dsc = f.read()
    listed = re.findall(r"^ ([0-9a-f]{64}) \d+ (\S+)$",
                        dsc.split("Checksums-Sha256:")[1].split("\n\n")[0], re.M)
    if not any(".orig.tar." in name for _, name in listed):
        raise Failure(f"{dscs[0]} lists no source tarball")
    for digest, name in listed:
        with open(os.path.join(folder, name), "rb") as f:
            if hashlib.sha256(f.read()).hexdigest() != digest:
                raise Failure(f"{name} in the source archive does not match its .dsc")


def check_svg_source(folder):
    """The SVG module's source as used: Debian's source package, or Qt's own archive with the
    checksum that the build's list of accepted archives gives."""
    if not os.path.isdir(folder):
        raise Failure("the source archive lacks qt6-svg/")
    if any(n.endswith(".dsc") for n in os.listdir(folder)):
        check_source_package(folder)
        return
    archives = [n for n in os.listdir(folder) if n.startswith("qtsvg-everywhere-src-") and n.endswith(".tar.xz")]
    if len(archives) != 1:
        raise Failure(f"qt6-svg/ holds neither a source package nor one archive of Qt's: {os.listdir(folder)}")
    with open(os.path.join(folder, archives[0]), "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(os.path.join(folder, archives[0] + ".sha256")) as f:
        recorded = f.read().split()[0]
    listed = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "qt-sources.sha256")
    with open(listed) as f:
        accepted = [line.split()[0] for line in f if line.strip() and not line.startswith("#")]
    if digest != recorded or digest not in accepted:
        raise Failure(f"{archives[0]} in the source archive is not the archive whose checksum is listed")


def check_version_resource(exe, version):
    data = open(exe, "rb").read()
    for key, value in (("ProductName", "Morvanta"), ("ProductVersion", version),
                       ("CompanyName", "The Morvanta developers")):
        if (key + "\0").encode("utf-16-le") not in data or value.encode("utf-16-le") not in data:
            raise Failure(f"{os.path.basename(exe)} has no version resource with {key} {value}")


def main():
    build, package, version = sys.argv[1:4]
    archive_name = f"{package}-source.tar.xz"
    try:
        check_zip(os.path.join(build, package + ".zip"), package, archive_name)
        check_source_archive(os.path.join(build, archive_name), version)
        check_version_resource(os.path.join(build, package + ".exe"), version)
    except (Failure, OSError, KeyError, subprocess.SubprocessError, tarfile.TarError) as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
