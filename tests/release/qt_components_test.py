#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""tools/qt-components.py on a small build made with Ninja and the host's compiler, laid out as
Qt's is: which third-party code each DLL holds follows from what was compiled into it.

A folder attributed whole (like Qt's src/corelib/tools, which holds SipHash's code among Qt's own
headers) belongs to the DLLs that compile code from it, not to those that only include a header
from it; code attributed by file name belongs to every DLL that includes that file; code in a
static library belongs to the DLLs that link the library; code that nothing compiled belongs to
none.

    qt_components_test.py TOOLS_DIR
"""

import json
import os
import subprocess
import sys
import tempfile

SOURCES = {
    ".cmake.conf": 'set(QT_REPO_MODULE_VERSION "6.4.2")\n',
    "LICENSES/LGPL-3.0-only.txt": "LGPL\n",
    "LICENSES/GPL-2.0-only.txt": "GPL-2\n",
    "LICENSES/GPL-3.0-only.txt": "GPL-3\n",
    # Qt's own folder, attributed whole for one file of code in it.
    "src/corelib/tools/qhash.cpp": '#include "qlist.h"\nint qHash() { return 1; }\n',
    "src/corelib/tools/qlist.h": "inline int qListSize() { return 0; }\n",
    "src/corelib/tools/LICENSE.siphash": "CC0\n",
    "src/corelib/tools/qt_attribution.json": """{
    "Id": "siphash", "Name": "SipHash Algorithm", "License": "CC0",
    "LicenseId": "CC0-1.0", "LicenseFile": "LICENSE.siphash",
    "Copyright": "(C) 2012-2014 Jean-Philippe Aumasson,
 Daniel J. Bernstein"
}""",
    # A header-only piece, attributed by name; and a second key that counts, as Qt's files have.
    "src/testlib/3rdparty/cycle_p.h": "inline int cycles() { return 2; }\n",
    "src/testlib/3rdparty/CYCLE_LICENSE.txt": "MIT\n",
    "src/testlib/3rdparty/qt_attribution.json": """[{
    "Id": "cycle", "Name": "Cycle", "License": "MIT", "LicenseId": "MIT",
    "LicenseFile": "CYCLE_LICENSE.txt",
    "Files": "For update, see the README",
    "Files": "cycle_p.h"
}]""",
    # A bundled library, built as a static library and linked into one DLL.
    "src/3rdparty/zlib/adler32.c": "int adler32(void) { return 3; }\n",
    "src/3rdparty/zlib/LICENSE": "zlib\n",
    "src/3rdparty/zlib/qt_attribution.json": """{
    "Id": "zlib", "Name": "zlib", "Version": "1.2.13", "License": "zlib License",
    "LicenseId": "Zlib", "LicenseFile": "LICENSE", "Copyright": "Jean-loup Gailly and Mark Adler"
}""",
    # Code that this build does not compile.
    "src/3rdparty/md5/md5.c": "int md5(void) { return 4; }\n",
    "src/3rdparty/md5/qt_attribution.json": """{
    "Id": "md5", "Name": "MD5", "License": "Public Domain"
}""",
    "src/widgets/qwidget.cpp": ('#include "../corelib/tools/qlist.h"\n'
                                '#include "../testlib/3rdparty/cycle_p.h"\n'
                                "int widget() { return qListSize() + cycles(); }\n"),
}

# Compiled for real, so that Ninja's dependency log holds what each object was made from; linked
# for show, as only the link steps' inputs are read.
BUILD_NINJA = """
rule CXX_COMPILER__Core_Release
  command = g++ -MD -MF $out.d -c $in -o $out
  depfile = $out.d
  deps = gcc
rule C_COMPILER__BundledZLIB_Release
  command = gcc -MD -MF $out.d -c $in -o $out
  depfile = $out.d
  deps = gcc
rule C_STATIC_LIBRARY_LINKER__BundledZLIB_Release
  command = ar rcs $out $in
rule CXX_SHARED_LIBRARY_LINKER__Core_Release
  command = touch $out
rule CXX_MODULE_LIBRARY_LINKER__Widgets_Release
  command = touch $out

build core/qhash.cpp.obj: CXX_COMPILER__Core_Release ../src/src/corelib/tools/qhash.cpp
build zlib/adler32.c.obj: C_COMPILER__BundledZLIB_Release ../src/src/3rdparty/zlib/adler32.c
build widgets/qwidget.cpp.obj: CXX_COMPILER__Core_Release ../src/src/widgets/qwidget.cpp
build lib/libQt6BundledZLIB.a: C_STATIC_LIBRARY_LINKER__BundledZLIB_Release zlib/adler32.c.obj
build bin/Qt6Core.dll lib/libQt6Core.a: CXX_SHARED_LIBRARY_LINKER__Core_Release core/qhash.cpp.obj $
    | lib/libQt6BundledZLIB.a
  LINK_LIBRARIES = -lkernel32  lib/libQt6BundledZLIB.a
build plugins/styles/qstyle.dll: CXX_MODULE_LIBRARY_LINKER__Widgets_Release widgets/qwidget.cpp.obj $
    | lib/libQt6Core.a
  LINK_LIBRARIES = lib/libQt6Core.a
"""


def main():
    tool = os.path.join(sys.argv[1], "qt-components.py")
    with tempfile.TemporaryDirectory() as work:
        for path, text in SOURCES.items():
            os.makedirs(os.path.dirname(os.path.join(work, "src", path)), exist_ok=True)
            with open(os.path.join(work, "src", path), "w") as f:
                f.write(text)
        build = os.path.join(work, "build")
        os.makedirs(build)
        with open(os.path.join(build, "build.ninja"), "w") as f:
            f.write(BUILD_NINJA)
        subprocess.run(["ninja", "-C", build], check=True, capture_output=True)
        output = os.path.join(work, "record", "components.json")
        os.makedirs(os.path.dirname(output))
        subprocess.run([sys.executable, tool, build, os.path.join(work, "src"), output], check=True,
                       capture_output=True)
        with open(output) as f:
            record = json.load(f)
        licences = sorted(os.listdir(os.path.join(work, "record", "licenses")))

    failures = []
    expected = {"Qt6Core.dll": ["siphash", "zlib"], "qstyle.dll": ["cycle"]}
    got = {name: sorted(ids) for name, ids in record["binaries"].items()}
    if got != expected:
        failures.append(f"the DLLs hold {got}, expected {expected}")
    if sorted(record["components"]) != ["cycle", "siphash", "zlib"]:
        failures.append(f"the components are {sorted(record['components'])}")
    siphash = record["components"].get("siphash", {})
    if siphash.get("license") != "CC0-1.0" or "Bernstein" not in siphash.get("copyright", ""):
        failures.append(f"SipHash is recorded as {siphash}")
    if record["qt"]["version"] != "6.4.2":
        failures.append(f"Qt's version is recorded as {record['qt']['version']}")
    wanted = ["Qt-GPL-2.0-only.txt", "Qt-GPL-3.0-only.txt", "Qt-LGPL-3.0-only.txt",
              "cycle-CYCLE_LICENSE.txt", "siphash-LICENSE.siphash", "zlib-LICENSE"]
    if licences != wanted:
        failures.append(f"the licence texts kept are {licences}, expected {wanted}")
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
