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
  board), marks (a repaint with every square coloured and fifty arrows, against the same
  board without them, and one mark made), and dragging (one pointer move while a piece is
  carried, with its repaint, against a repaint of the whole view; and a drop), from
  morvanta-bench (Google Benchmark);
- the instruction counts of the start-ups to the first frame at ratios 1 and 2, and of a
  scripted session, under callgrind.

The targets: the start-up's instructions against a bare window's do not grow past what they were
when the targets were set; every edit, done and repainted, fits in one frame at 60 Hz; a pointer
move while a piece is carried costs at most a quarter of a repaint of the whole view. The
wall-clock start-up ratio is shown without a target: on a shared machine it varies too much.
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

TARGETS = {"screenshotExport": 20.0}
# The start-up's instructions to the first frame against a bare window's, at ratios 1 and 2, when
# these targets were set: they must not grow.
INSTRUCTION_RATIOS = {1: 1.38, 2: 1.63}
# One frame at 60 Hz, in ms: an edit is done and repainted within it.
FRAME_MS = 1000 / 60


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


def instructions(binary, scale=1):
    """Instructions executed by the whole run, under callgrind: the same on a noisy machine."""
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", binary],
                            capture_output=True, text=True, env=env(scale))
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
    work = {scale: (instructions(os.path.join(args.build, "bench", "morvanta-startup-editor"), scale),
                    instructions(os.path.join(args.build, "bench", "morvanta-startup-bare"), scale))
            for scale in INSTRUCTION_RATIOS}
    editor_work, bare_work = work[1]

    def target(value, key, unit=""):
        limit = TARGETS[key]
        return f"< {limit:g}{unit}: {'met' if value < limit else 'MISSED'}"

    def met(passed):
        return "met" if passed else "MISSED"

    def in_a_frame(key):
        # Done, then at most a repaint of the whole view.
        total = board[key] + board["repaintOfShownBoard"]
        return f"with a whole repaint {total:.2f} ms < {FRAME_MS:.1f} ms: {met(total < FRAME_MS)}"

    def instruction_rows(scale):
        editor_count, bare_count = work[scale]
        limit = INSTRUCTION_RATIOS[scale]
        return (f"start-up instructions at ratio {scale}, morvanta / bare window",
                f"{editor_count / bare_count:.3f}", f"<= {limit:.2f}: {met(editor_count / bare_count <= limit)}")

    rows = [
        (f"start-up to first frame, morvanta (median of {args.launches})", f"{editor:.1f} ms", ""),
        (f"start-up to first frame, bare QMainWindow (median of {args.launches})", f"{bare:.1f} ms", ""),
        ("start-up ratio, morvanta / bare window", f"{editor / bare:.3f}", ""),
        (f"start-up at ratio 2, morvanta (median of {args.launches})", f"{editor2:.1f} ms", ""),
        (f"start-up at ratio 2, bare QMainWindow (median of {args.launches})", f"{bare2:.1f} ms", ""),
        ("start-up ratio at ratio 2, morvanta / bare window", f"{editor2 / bare2:.3f}", ""),
        ("start-up, instructions to first frame and exit, morvanta", f"{editor_work:,}", ""),
        ("start-up, instructions to first frame and exit, bare window", f"{bare_work:,}", ""),
        instruction_rows(1),
        instruction_rows(2),
        ("New board on a full board (32 pieces, 100 arrows)", f"{board['newBoardOnFullBoard']:.3f} ms",
         in_a_frame("newBoardOnFullBoard")),
        ("one piece placement", f"{board['piecePlacement']:.3f} ms", in_a_frame("piecePlacement")),
        ("one arrow added and deleted", f"{board['arrowAddedAndDeleted']:.4f} ms",
         in_a_frame("arrowAddedAndDeleted")),
        ("one screenshot export to PNG", f"{board['screenshotExport']:.2f} ms",
         target(board["screenshotExport"], "screenshotExport", " ms")),
        ("Copy Picture of a full board", f"{board['copyPictureOfFullBoard']:.2f} ms", ""),
        ("Paste Position of a full board (32 pieces)", f"{board['pastePositionOfFullBoard']:.3f} ms",
         in_a_frame("pastePositionOfFullBoard")),
        ("Flip Board of a full board (32 pieces, 420 arrows)", f"{board['flipBoardOfFullBoard']:.3f} ms",
         f"< a repaint: {'met' if board['flipBoardOfFullBoard'] < board['repaintOfFullBoard'] else 'MISSED'}"),
        ("one repaint of that board view", f"{board['repaintOfFullBoard']:.3f} ms", ""),
        ("a repaint with every square coloured and 50 arrow marks", f"{board['repaintMarked']:.3f} ms",
         f"<= 2 x the same board unmarked ({board['repaintUnmarked']:.3f} ms): "
         f"{'met' if board['repaintMarked'] <= 2 * board['repaintUnmarked'] else 'MISSED'}"),
        ("one arrow mark made with a right drag, on that board", f"{board['makingOneMark']:.3f} ms",
         in_a_frame("makingOneMark")),
        ("a repaint of the whole view, shown, full board with 420 arrows",
         f"{board['repaintOfShownBoard']:.3f} ms", ""),
        ("one pointer move carrying a piece, repainted, on that view", f"{board['pieceDragMove']:.3f} ms",
         f"<= 1/4 of that repaint: {met(board['pieceDragMove'] * 4 <= board['repaintOfShownBoard'])}"),
        ("a piece dragged and dropped on another square, repainted", f"{board['pieceDragDrop']:.3f} ms",
         f"< {FRAME_MS:.1f} ms: {met(board['pieceDragDrop'] < FRAME_MS)}"),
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
