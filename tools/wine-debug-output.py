#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Turns Wine's trace of OutputDebugString calls back into the text that was written.

A Windows program without a console writes its debug lines, and Qt Test its report, to the
debugger's output. Wine traces each call on its standard error, one escaped string a line
(WINEDEBUG=warn+debugstr):

    0024:warn:debugstr:OutputDebugStringA "Selected Tile ID 35\\n"

This filter, between Wine's standard error and ours, writes the text itself, and passes every
other line on as it is.

    wine-debug-output.py [--until FILE]
"""

import os
import re
import select
import sys

TRACE = re.compile(rb'^[0-9a-f]+:warn:debugstr:OutputDebugString[AW] (?:L)?"(.*)"(\.\.\.)?$')
ESCAPES = {b"n": b"\n", b"r": b"\r", b"t": b"\t", b"\\": b"\\", b'"': b'"', b"'": b"'"}


def unescape(text):
    out = bytearray()
    i = 0
    while i < len(text):
        if text[i:i + 1] != b"\\" or i + 1 == len(text):
            out += text[i:i + 1]
            i += 1
            continue
        code = text[i + 1:i + 2]
        if code in ESCAPES:
            out += ESCAPES[code]
            i += 2
        elif code == b"x":
            digits = re.match(rb"[0-9a-fA-F]{1,2}", text[i + 2:i + 4])
            out.append(int(digits.group(0), 16))
            i += 2 + len(digits.group(0))
        elif code == b"u":
            out += chr(int(text[i + 2:i + 6], 16)).encode()
            i += 6
        elif code.isdigit():
            digits = re.match(rb"[0-7]{1,3}", text[i + 1:i + 4])
            out.append(int(digits.group(0), 8))
            i += 1 + len(digits.group(0))
        else:
            out += text[i:i + 2]
            i += 2
    return bytes(out)


def main():
    # With --until FILE it ends once FILE exists and nothing more is waiting in the pipe, even
    # while other processes hold the pipe open.
    until = sys.argv[2] if len(sys.argv) == 3 and sys.argv[1] == "--until" else None
    source = sys.stdin.fileno()
    sink = sys.stdout.buffer
    pending = b""

    def write(line):
        match = TRACE.match(line)
        if match:
            # Wine shortens a long string, and marks it with "...".
            sink.write(unescape(match.group(1)) + (b"...\n" if match.group(2) else b""))
        else:
            sink.write(line + b"\n")

    while True:
        ready, _, _ = select.select([source], [], [], 0.1)
        if not ready:
            if until and os.path.exists(until):
                break
            continue
        chunk = os.read(source, 65536)
        if not chunk:
            break
        lines = (pending + chunk).split(b"\n")
        pending = lines.pop()
        for line in lines:
            write(line)
        sink.flush()
    if pending:
        sink.write(pending)
    sink.flush()


if __name__ == "__main__":
    main()
