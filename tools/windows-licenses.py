#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the licence notices of the Windows program's folder: licenses/INDEX.txt, which names
for every program and DLL in the folder the code it holds and that code's licence, and beside it
every licence text the index names.

    windows-licenses.py FOLDER COMPONENTS_JSON SOURCE_DIR

FOLDER is the program's folder as it ships. COMPONENTS_JSON is the Qt build's record of the
third-party code compiled into each of its DLLs (tools/qt-components.py), with the licence texts
in a folder "licenses" beside it. SOURCE_DIR is Morvanta's tree. MinGW's runtime DLLs come from
Debian's packages, whose copyright files hold their licences and notices. A program or DLL that
none of these accounts for stops the build: nothing ships without its notices.
"""

import json
import os
import shutil
import subprocess
import sys

MORVANTA = {
    "name": "Morvanta",
    "license": "GPL-3.0-or-later",
    "copyright": "Copyright (C) 2026 The Morvanta developers",
    "sources": ["LICENSES/GPL-3.0-or-later.txt"],
}
PIECE_ARTWORK = {
    "name": "Piece artwork and icon, drawn from the chess glyphs of DejaVu Sans",
    "license": "Bitstream-Vera",
    "copyright": "Copyright (c) 2003 by Bitstream, Inc.; DejaVu changes are in the public domain",
    "sources": ["LICENSES/Bitstream-Vera.txt"],
}
# The further piece sets, each drawn from a font's chess glyphs or from artwork.
PIECE_SETS = [
    {"name": "Piece artwork drawn from the chess glyphs of FreeSerif (the Book and FreeSerif sets)",
     "license": "GPL-3.0-or-later", "copyright": "Copyright (C) 2002-2012 GNU FreeFont contributors",
     "sources": ["LICENSES/GPL-3.0-or-later.txt"]},
    {"name": "Piece artwork drawn from the chess glyphs of Symbola",
     "license": "LicenseRef-Symbola", "copyright": "Copyright (C) 2007-2015 George Douros",
     "sources": ["LICENSES/LicenseRef-Symbola.txt"]},
    {"name": "Piece artwork drawn from the chess glyphs of Noto Sans Symbols 2",
     "license": "OFL-1.1", "copyright": "Copyright 2015-2020 Google LLC",
     "sources": ["LICENSES/OFL-1.1.txt"]},
    {"name": "Piece artwork drawn from XBoard's pieces",
     "license": "GPL-3.0-or-later", "copyright": "Copyright (C) 2009-2014 Free Software Foundation, Inc.",
     "sources": ["LICENSES/GPL-3.0-or-later.txt"]},
]
# MinGW-w64's runtime, by DLL: what it is and its licence. The texts are the copyright files of the
# Debian packages that ship the DLLs.
MINGW = {
    "libstdc++-6.dll": ("GCC's C++ runtime library (libstdc++)",
                        "GPL-3.0-or-later WITH GCC-exception-3.1"),
    "libgcc_s_seh-1.dll": ("GCC's runtime library (libgcc)", "GPL-3.0-or-later WITH GCC-exception-3.1"),
    "libwinpthread-1.dll": ("MinGW-w64's POSIX threads library (winpthreads)",
                            "MIT AND BSD-3-Clause"),
}
MINGW_DLL_DIRS = ("/usr/lib/gcc/x86_64-w64-mingw32", "/usr/x86_64-w64-mingw32/lib")


def debian_copyright(dll):
    """The copyright file of the Debian package that ships this MinGW DLL."""
    for root in MINGW_DLL_DIRS:
        for folder, _, names in os.walk(root):
            if dll in names:
                owner = subprocess.run(["dpkg-query", "-S", os.path.join(folder, dll)],
                                       capture_output=True, text=True)
                if owner.returncode == 0:
                    package = owner.stdout.split(":")[0]
                    return package, os.path.realpath(f"/usr/share/doc/{package}/copyright")
    sys.exit(f"No Debian package ships {dll}: its licence is unknown.")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    folder, components_json, source_dir = sys.argv[1:]
    with open(components_json) as f:
        record = json.load(f)
    qt_licences = os.path.join(os.path.dirname(components_json), "licenses")
    out = os.path.join(folder, "licenses")
    os.makedirs(out, exist_ok=True)

    def ship(path, name):
        shutil.copyfile(path, os.path.join(out, name))
        return name

    # Each entry of the index: the binary, then each piece of code in it with its licence files.
    entries = []
    binaries = sorted(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
                      for root, _, names in os.walk(folder) for name in names
                      if name.lower().endswith((".exe", ".dll")) and name != "Uninstall.exe")
    for binary in binaries:
        name = os.path.basename(binary)
        if name == "morvanta.exe":
            parts = [dict(c, files=[ship(os.path.join(source_dir, p), os.path.basename(p))
                                    for p in c["sources"]]) for c in [MORVANTA, PIECE_ARTWORK] + PIECE_SETS]
        elif name in record["binaries"]:
            qt = record["qt"]
            parts = [dict(qt, name=f"Qt {qt['version']}",
                          license=qt["license"] + " (used by Morvanta under GPL-3.0-only)")]
            for ident in sorted(record["binaries"][name]):
                c = record["components"][ident]
                parts.append(dict(c, name=" ".join(filter(None, (c["name"], c["version"])))))
            for part in parts:
                part["files"] = [ship(os.path.join(qt_licences, f), f) for f in part["licenseFiles"]]
        elif name in MINGW:
            what, licence = MINGW[name]
            package, copyright_file = debian_copyright(name)
            parts = [{"name": what, "license": licence, "copyright": f"see {package}-copyright.txt",
                      "files": [ship(copyright_file, f"{package}-copyright.txt")]}]
        else:
            sys.exit(f"{binary} ships without a known licence: say where it comes from in "
                     f"tools/windows-licenses.py.")
        entries.append((binary, parts))

    with open(os.path.join(out, "INDEX.txt"), "w", newline="\r\n") as f:
        f.write("Licences of the programs and libraries in this folder\n"
                "=====================================================\n\n"
                "Each program or library below holds the code listed under it. Each piece of code\n"
                "is under the licence named, whose text is in the file or files named, in this\n"
                "folder. Morvanta's source and the source of the Qt it was built with are\n"
                "published beside the installer: see SOURCE.txt in the program's folder.\n")
        for binary, parts in entries:
            f.write(f"\n{binary}\n")
            for part in parts:
                f.write(f"  - {part['name']}\n")
                f.write(f"    Licence: {part['license']}\n")
                if part.get("copyright"):
                    f.write(f"    Copyright: {' '.join(part['copyright'].split())}\n")
                f.write(f"    Text: {', '.join(part['files']) or 'none (public domain)'}\n")


if __name__ == "__main__":
    main()
