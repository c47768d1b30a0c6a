#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Records which third-party code a finished Qt build compiled into each of its DLLs.

Qt's source describes every piece of third-party code it carries in a qt_attribution.json beside
it: its name, version, licence, licence file and copyright. Which of them a build compiled in
depends on the features it turned on, so this reads the build itself: the objects that each DLL
links (build.ninja), the static libraries among them in turn, and every source and header that
those objects were compiled from (Ninja's dependency log). A piece of third-party code belongs to
a DLL when one of its files went into it: a file its attribution names, or code compiled from the
folder it attributes whole.

Writes OUTPUT (JSON: Qt's own licence, the components, and the components of each DLL by file
name) and copies every licence file named into a folder "licenses" beside it. Where OUTPUT exists
already, from another module of the same Qt build, this module's DLLs and components are added
to it.

    qt-components.py BUILD_DIR SOURCE_DIR OUTPUT
"""

import json
import os
import re
import shutil
import subprocess
import sys

# The licences under which Qt's own code is offered, and their texts in Qt's source.
QT_LICENSE = "LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only"
QT_LICENSE_FILES = ("LICENSES/LGPL-3.0-only.txt", "LICENSES/GPL-2.0-only.txt",
                    "LICENSES/GPL-3.0-only.txt")
# Files compiled, or included as code, rather than declared in headers.
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")
LINK_RULE = re.compile(r"^C(XX)?_(SHARED|MODULE|STATIC)_LIBRARY_LINKER__")


def split_ninja(text):
    """Ninja's words: '$ ' is a space inside a path, '$:' a colon, '$$' a dollar."""
    words, word, i = [], "", 0
    while i < len(text):
        c = text[i]
        if c == "$" and i + 1 < len(text):
            word += text[i + 1]
            i += 2
            continue
        if c == " ":
            if word:
                words.append(word)
            word = ""
        else:
            word += c
        i += 1
    if word:
        words.append(word)
    return words


def link_edges(build_dir):
    """The link steps of build.ninja: output -> (rule, explicit inputs, LINK_LIBRARIES)."""
    with open(os.path.join(build_dir, "build.ninja")) as f:
        text = f.read().replace("$\n", "")
    edges, current = {}, None
    for line in text.splitlines():
        if line.startswith("build "):
            current = None
            head, _, rest = line[6:].partition(": ")
            rule_and_inputs = split_ninja(rest.split(" | ")[0].split(" || ")[0])
            if rule_and_inputs and LINK_RULE.match(rule_and_inputs[0]):
                current = {"rule": rule_and_inputs[0], "inputs": rule_and_inputs[1:], "libraries": []}
                for output in split_ninja(head.split(" | ")[0]):
                    edges[output] = current
        elif current is not None and line.startswith("  LINK_LIBRARIES = "):
            current["libraries"] = split_ninja(line.partition(" = ")[2])
    return edges


def objects_of(output, edges):
    """The objects linked into `output`, those of the static libraries it links included."""
    edge = edges[output]
    objects = [path for path in edge["inputs"] if path.endswith(".obj")]
    for library in edge["libraries"]:
        producer = edges.get(library)
        if producer and "_STATIC_LIBRARY_LINKER__" in producer["rule"]:
            objects += objects_of(library, edges)
    return objects


def compiled_files(build_dir):
    """Every object's sources and headers, from Ninja's dependency log: object -> set of paths."""
    out = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], capture_output=True, text=True,
                         check=True).stdout
    files, current = {}, None
    for line in out.splitlines():
        if line and not line.startswith(" "):
            current = files.setdefault(line.split(": #deps")[0], set())
        elif line.strip() and current is not None:
            current.add(os.path.realpath(os.path.join(build_dir, line.strip())))
    return files


def attributions(source_dir):
    """Every qt_attribution.json entry, with the paths it covers. The files are not strict JSON:
    strings run over lines, and a key may stand twice (the last one counts)."""
    for root, dirs, names in os.walk(source_dir):
        dirs[:] = [d for d in dirs if d not in ("tests", "examples", "debian")]
        if "qt_attribution.json" not in names:
            continue
        with open(os.path.join(root, "qt_attribution.json"), encoding="utf-8") as f:
            data = json.loads(f.read(), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            # Named files count wherever they went in. A whole folder counts by the code compiled
            # from it: Qt keeps its own headers in some of the folders it attributes whole
            # (src/corelib/tools holds SipHash's code and qlist.h), which every DLL includes.
            covered, sources_only = [root], True
            if "Files" in entry:
                covered = [os.path.join(root, name) for name in entry["Files"].split()]
                sources_only = False
            elif "Path" in entry:
                covered, sources_only = [os.path.join(root, entry["Path"])], False
            # Code in the public domain comes without a licence file.
            licence_files = entry.get("LicenseFiles") or (
                [entry["LicenseFile"]] if "LicenseFile" in entry else [])
            yield entry, [os.path.realpath(p) for p in covered], sources_only, [
                os.path.realpath(os.path.join(root, name)) for name in licence_files]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    build_dir, source_dir, output = (os.path.abspath(a) for a in sys.argv[1:])
    licence_dir = os.path.join(os.path.dirname(output), "licenses")
    os.makedirs(licence_dir, exist_ok=True)

    def keep_licence(path, name):
        shutil.copyfile(path, os.path.join(licence_dir, name))
        return name

    edges = link_edges(build_dir)
    files = compiled_files(build_dir)
    dlls = sorted(output for output, edge in edges.items()
                  if output.endswith(".dll") and "_STATIC_LIBRARY_LINKER__" not in edge["rule"])
    inputs = {dll: set().union(*(files.get(obj, set()) for obj in objects_of(dll, edges)))
              for dll in dlls}
    for dll in dlls:
        if not inputs[dll]:
            sys.exit(f"Ninja's dependency log knows no sources of {dll}: is the build finished?")

    record = {"components": {}, "binaries": {}}
    if os.path.exists(output):
        with open(output) as f:
            record = json.load(f)
    components, binaries = record["components"], record["binaries"]
    binaries.update({os.path.basename(dll): [] for dll in dlls})
    for entry, covered, sources_only, licence_files in attributions(source_dir):
        users = [dll for dll in dlls
                 if any(path == c or path.startswith(c + os.sep) for path in inputs[dll] for c in covered
                        if not sources_only or path.endswith(SOURCE_SUFFIXES))]
        if not users:
            continue
        ident = entry["Id"]
        components[ident] = {
            "name": entry["Name"],
            "version": entry.get("Version", ""),
            "license": entry.get("LicenseId") or entry["License"],
            "copyright": entry.get("Copyright", ""),
            "licenseFiles": [keep_licence(path, f"{ident}-{os.path.basename(path)}")
                             for path in licence_files],
        }
        for dll in users:
            binaries[os.path.basename(dll)].append(ident)

    qt = record.get("qt") or {
        "name": "Qt",
        "version": re.search(r"set\(QT_REPO_MODULE_VERSION \"([^\"]+)\"\)",
                             open(os.path.join(source_dir, ".cmake.conf")).read()).group(1),
        "license": QT_LICENSE,
        "copyright": "Copyright (C) The Qt Company Ltd. and other contributors.",
        "licenseFiles": [keep_licence(os.path.join(source_dir, p), "Qt-" + os.path.basename(p))
                         for p in QT_LICENSE_FILES],
    }
    with open(output, "w") as f:
        json.dump({"qt": qt, "components": components, "binaries": binaries}, f, indent=2,
                  sort_keys=True)
    for name, used in sorted(binaries.items()):
        if name not in (os.path.basename(dll) for dll in dlls):
            continue
        print(f"{name}: Qt, {', '.join(sorted(used)) or 'no third-party code'}")


if __name__ == "__main__":
    main()
