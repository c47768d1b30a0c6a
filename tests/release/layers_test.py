#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's layers, read from its files: each layer of src/ and of tests/ includes only its
own headers and those of the layers under it, each with its folder's name; each layer's library
links only the libraries of the layers under it; each suite links the library of its own layer.

usage: layers_test.py SOURCE_DIR
"""

import os
import re
import sys

# From the bottom up: a layer may use those before it.
LAYERS = ["chess", "games", "vision", "drawing", "board", "app"]
LIBRARY = {layer: f"morvanta_{layer}" for layer in LAYERS}
# Headers a build writes, included bare: the form's, and moc's output in a test.
GENERATED = re.compile(r"^(ui_\w+\.h|\w+\.moc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def headers_of(source):
    """The project's headers, by their folder-named path."""
    found = set()
    for layer in LAYERS:
        for name in os.listdir(os.path.join(source, "src", layer)):
            if name.endswith(".h"):
                found.add(f"{layer}/{name}")
    return found


def check_includes(source, folder, layer, headers, local, faults, support=frozenset()):
    """The includes of every file under folder, which is of `layer` (None: above every layer)."""
    allowed = LAYERS if layer is None else LAYERS[: LAYERS.index(layer) + 1]
    for directory, _, names in os.walk(folder):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(directory, name)
            shown = os.path.relpath(path, source)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                if GENERATED.match(included) or included in local or included in support:
                    continue
                if included not in headers:
                    faults.append(f"{shown}: \"{included}\" is not a layer's header named with its folder")
                    continue
                reached = included.split("/")[0]
                if reached not in allowed:
                    faults.append(f"{shown}: includes \"{included}\", of the layer {reached} above it")


def links_of(cmake_text):
    """Each target's libraries of the program's, from target_link_libraries()."""
    links = {}
    for target, body in re.findall(r"target_link_libraries\(\s*([\w${}-]+)(.*?)\)", cmake_text, re.S):
        links.setdefault(target, set()).update(re.findall(r"\bmorvanta_\w+", body))
    return links


def check_links(source, faults):
    for index, layer in enumerate(LAYERS):
        path = os.path.join(source, "src", layer, "CMakeLists.txt")
        with open(path, encoding="utf-8") as f:
            links = links_of(f.read()).get(LIBRARY[layer], set())
        below = {LIBRARY[lower] for lower in LAYERS[:index]}
        for library in sorted(links - below):
            faults.append(f"src/{layer}/CMakeLists.txt: {LIBRARY[layer]} links {library}, not a layer under it")
    for layer in LAYERS:
        path = os.path.join(source, "tests", layer, "CMakeLists.txt")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for name, library in re.findall(r"morvanta_add_test\(\s*(\w+)\s+(\w+)", text):
            if library != LIBRARY[layer]:
                faults.append(f"tests/{layer}/CMakeLists.txt: {name} links {library}, not {LIBRARY[layer]}")
        for target, libraries in links_of(text).items():
            for library in sorted(libraries):
                if library in LIBRARY.values() and LAYERS.index(library[len("morvanta_"):]) > LAYERS.index(layer):
                    faults.append(f"tests/{layer}/CMakeLists.txt: {target} links {library}, above its layer")


def main():
    source = sys.argv[1]
    headers = headers_of(source)
    faults = []
    # The tests' helpers that every layer's suites share, which use nothing of the program's.
    support = {f"support/{name}" for name in os.listdir(os.path.join(source, "tests", "support"))}
    check_includes(source, os.path.join(source, "tests", "support"), "chess", headers, set(), faults)
    for layer in LAYERS:
        check_includes(source, os.path.join(source, "src", layer), layer, headers, set(), faults)
        tests = os.path.join(source, "tests", layer)
        local = {name for name in os.listdir(tests) if name.endswith(".h")}
        check_includes(source, tests, layer, headers, local, faults, support)
    check_links(source, faults)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} faults in the layers")
        return 1
    print("The layers include and link only what is under them.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
