#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs Morvanta's benchmarks and prints one table of figures, all measured in this run.

    run.py BUILD_DIR [--launches N]

- start-up: from process start to the first painted frame, for the editor and for a bare
  QMainWindow of the same size with the same four menu titles, each the median of N launches on
  the offscreen platform, launched in turn so that both see the same machine; at pixel ratio 1,
  and again at ratio 2 (QT_SCALE_FACTOR=2), where the editor reads its larger artwork;
- the board commands, the export, the clipboard, Flip Board (against one repaint of the same
  board), and marks (a repaint with every square coloured and fifty arrows, against the same
  board without them, and one mark made), from morvanta-bench (Google Benchmark);
- the instruction count of a scripted session under callgrind.
"""

import argparse
import json
import os
import platform
import re
import statistics
import subprocess
import sys
import time

TARGETS = {"ratio": 1.10, "newBoardOnFullBoard": 0.5, "screenshotExport": 20.0}


def env(scale=1):
    e = dict(os.environ)
    e.update(QT_QPA_PLATFORM="offscreen", QT_QPA_PLATFORMTHEME="", QT_LOGGING_RULES="default.debug=false",
             QT_SCALE_FACTOR=str(scale))
    e.setdefault("XDG_RUNTIME_DIR", "/tmp")
    return e


def startup_once(binary, scale):
    start = time.perf_counter()
    child = subprocess.Popen([binary], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env(scale))
    line = child.stdout.readline()
    elapsed = time.perf_counter() - start
    try:
        child.wait(timeout=10)
    except subprocess.TimeoutExpired:
        child.kill()
        raise SystemExit(f"{binary} did not quit")
    if line.strip() != b"painted":
        raise SystemExit(f"{binary} never painted")
    return elapsed * 1000


def startup(build, launches, scale):
    editor = os.path.join(build, "bench", "morvanta-startup-editor")
    bare = os.path.join(build, "bench", "morvanta-startup-bare")
    for binary in (editor, bare):  # warm the page cache
        startup_once(binary, scale)
    times = {editor: [], bare: []}
    for _ in range(launches):
        for binary in (editor, bare):
            times[binary].append(startup_once(binary, scale))
    return statistics.median(times[editor]), statistics.median(times[bare])


def board_benchmarks(build):
    out = subprocess.run([os.path.join(build, "bench", "morvanta-bench"), "--benchmark_format=json",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                          "--benchmark_min_time=0.1"],
                         capture_output=True, text=True, env=env(), check=True).stdout
    results = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            scale = {"us": 1e-3, "ms": 1.0, "ns": 1e-6}[entry["time_unit"]]
            results[entry["run_name"]] = entry["real_time"] * scale  # in ms
    return results


def instructions(binary):
    """Instructions executed by the whole run, under callgrind: the same on a noisy machine."""
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", binary],
                            capture_output=True, text=True, env=env())
    found = re.search(r"Collected : (\d+)", result.stderr)
    if result.returncode != 0 or not found:
        raise SystemExit(f"callgrind did not run {binary}:\n" + result.stderr[-2000:])
    return int(found.group(1))


def machine():
    model = "unknown processor"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--launches", type=int, default=41)
    args = parser.parse_args()

    editor, bare = startup(args.build, args.launches, 1)
    editor2, bare2 = startup(args.build, args.launches, 2)
    board = board_benchmarks(args.build)
    session = instructions(os.path.join(args.build, "tests", "morvanta-session"))
    editor_work = instructions(os.path.join(args.build, "bench", "morvanta-startup-editor"))
    bare_work = instructions(os.path.join(args.build, "bench", "morvanta-startup-bare"))

    def target(value, key, unit=""):
        limit = TARGETS[key]
        return f"< {limit:g}{unit}: {'met' if value < limit else 'MISSED'}" if key != "ratio" else \
            f"<= {limit:.2f}: {'met' if value <= limit else 'MISSED'}"

    rows = [
        (f"start-up to first frame, morvanta (median of {args.launches})", f"{editor:.1f} ms", ""),
        (f"start-up to first frame, bare QMainWindow (median of {args.launches})", f"{bare:.1f} ms", ""),
        ("start-up ratio, morvanta / bare window", f"{editor / bare:.3f}", target(editor / bare, "ratio")),
        (f"start-up at ratio 2, morvanta (median of {args.launches})", f"{editor2:.1f} ms", ""),
        (f"start-up at ratio 2, bare QMainWindow (median of {args.launches})", f"{bare2:.1f} ms", ""),
        ("start-up ratio at ratio 2, morvanta / bare window", f"{editor2 / bare2:.3f}", ""),
        ("start-up, instructions to first frame and exit, morvanta", f"{editor_work:,}", ""),
        ("start-up, instructions to first frame and exit, bare window", f"{bare_work:,}", ""),
        ("New board on a full board (32 pieces, 100 arrows)", f"{board['newBoardOnFullBoard']:.3f} ms",
         target(board["newBoardOnFullBoard"], "newBoardOnFullBoard", " ms")),
        ("one piece placement", f"{board['piecePlacement']:.3f} ms", ""),
        ("one arrow added and deleted", f"{board['arrowAddedAndDeleted']:.4f} ms", ""),
        ("one screenshot export to PNG", f"{board['screenshotExport']:.2f} ms",
         target(board["screenshotExport"], "screenshotExport", " ms")),
        ("Copy Picture of a full board", f"{board['copyPictureOfFullBoard']:.2f} ms", ""),
        ("Paste Position of a full board (32 pieces)", f"{board['pastePositionOfFullBoard']:.3f} ms", ""),
        ("Flip Board of a full board (32 pieces, 420 arrows)", f"{board['flipBoardOfFullBoard']:.3f} ms",
         f"< a repaint: {'met' if board['flipBoardOfFullBoard'] < board['repaintOfFullBoard'] else 'MISSED'}"),
        ("one repaint of that board view", f"{board['repaintOfFullBoard']:.3f} ms", ""),
        ("a repaint with every square coloured and 50 arrow marks", f"{board['repaintMarked']:.3f} ms",
         f"<= 2 x the same board unmarked ({board['repaintUnmarked']:.3f} ms): "
         f"{'met' if board['repaintMarked'] <= 2 * board['repaintUnmarked'] else 'MISSED'}"),
        ("one arrow mark made with a right drag, on that board", f"{board['makingOneMark']:.3f} ms", ""),
        ("scripted session (start, 100 edits, New board, quit)", f"{session:,} instructions", ""),
    ]
    width = max(len(r[0]) for r in rows)
    value_width = max(len(r[1]) for r in rows)
    print(f"Machine: {machine()}")
    print(f"| {'measure'.ljust(width)} | {'value'.ljust(value_width)} | target |")
    print(f"|{'-' * (width + 2)}|{'-' * (value_width + 2)}|--------|")
    for name, value, goal in rows:
        print(f"| {name.ljust(width)} | {value.ljust(value_width)} | {goal} |")


if __name__ == "__main__":
    sys.exit(main())
