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
- Export Diagram of a full board (32 pieces, every square coloured, fifty arrow marks, the disc)
  to SVG, PDF and PNG 1600 pixels wide, written to memory, with the SVG's and the PDF's sizes;
- games: a game of 300 moves pasted, perft 5 from the starting position, the first game of a
  100 MB PGN file, Copy Position as PGN with fifty marks;
- files of games: a database of 24 and 97 MB in the style of an online server's monthly export
  (games with a clock comment after every move), indexed, against pgn-extract's tag pass and full
  pass over it in the same run; a filter's keystroke over its list, its first and last game
  shown, every game read in full, --export of its last game against its first, and the memory
  its list takes;
- the command line as whole processes: --export of one SVG against --version, and a worksheet
  of 120 positions with marks, its time, peak memory and PDF size per diagram; and worksheets of
  six positions repeated, two a page, at 120, 960 and 4000 diagrams: the CPU time of a diagram
  past the program's start, the peak memory and the size;
- boards read from pictures that morvanta-boardgen draws in the piece sets kept out of the
  classifier's training, one row a set, hatched and in pages: boards read exactly (every square
  and the side at the bottom) and squares read right; the CPU time of reading a 1920 by 1080
  screenshot and a 400-pixel board, and per megapixel at 1, 4 and 16; the memory of a reading;
- the instruction counts of the start-ups to the first frame at ratios 1 and 2, and of a
  scripted session, under callgrind.

The targets: the start-up's instructions against a bare window's do not grow past what they were
when the targets were set; every edit, done and repainted, fits in one frame at 60 Hz; a pointer
move while a piece is carried costs at most a quarter of a repaint of the whole view; each
export well under a tenth of a second, and Copy Picture within a frame; a game pasted within
5 ms, the first game of a large file within 0.2 s; --export within 0.3 s, and the worksheet
within 2 s and 200 MB; a worksheet's diagram within 10 ms of CPU at any number of them, at 4000
no more than 1.2 times its cost at 120, within 200 MB, and the 120 of them ten times as fast as
LaTeX and within 300,000 bytes. The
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
import tempfile
import time

TARGETS = {"screenshotExport": 20.0}
# The start-up's instructions to the first frame against a bare window's, at ratios 1 and 2, when
# these targets were set: they must not grow.
INSTRUCTION_RATIOS = {1: 1.38, 2: 1.63}
# Copy Picture's time, in ms, when the SVG it puts on the clipboard was ten times larger: it must
# not grow.
COPY_PICTURE_MS = 14.9
# One frame at 60 Hz, in ms: an edit is done and repainted within it.
FRAME_MS = 1000 / 60


# The kinds of text of the benchmark readText, in its order.
TEXT_KINDS = ["valid games", "unclosed tags", "unclosed comments", "unclosed variations",
              "endless move numbers", "a long line without spaces", "one line of [a] tags",
              "one line of [Event \"x\"] tags"]
# The database of the files' benchmarks, in MB: an online server's month, and a quarter of it to
# see the index grow linearly.
DATABASE_MB = (24, 97)
PGN_EXTRACT = "/usr/games/pgn-extract"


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


def board_benchmarks(build, database=None, only=None):
    environment = env()
    if database:
        environment["MORVANTA_BENCH_DATABASE"] = database
    arguments = [os.path.join(build, "bench", "morvanta-bench"), "--benchmark_format=json",
                 "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                 "--benchmark_min_time=0.1"]
    if only:
        arguments.append(f"--benchmark_filter={only}")
    out = subprocess.run(arguments, capture_output=True, text=True, env=environment, check=True).stdout
    results = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            scale = {"us": 1e-3, "ms": 1.0, "ns": 1e-6}[entry["time_unit"]]
            # The name without what it was run with ("/iterations:20"); a text read keeps its
            # kind and size ("readText/1/16").
            name = entry["run_name"].split("/")[0]
            if name == "readText":
                name = "/".join(entry["run_name"].split("/")[:3])
            if name == "showGame":
                name = "/".join(entry["run_name"].split("/")[:2])
            # A style's rows keep the style, by its label.
            if name in ("exportStyled", "worksheetStyled"):
                name = name + "/" + entry.get("label", entry["run_name"])
            results[name] = entry["real_time"] * scale  # in ms
            # The counters a benchmark reports beside its time: sizes, rates.
            for counter in ("bytes", "plies", "nodesPerSecond", "msPerMB", "games"):
                if counter in entry:
                    results[f"{name}.{counter}"] = entry[counter]
    return results


def timed_run(arguments, folder):
    """The wall time of one whole run of the program, in ms, and its peak memory, in MB."""
    start = time.perf_counter()
    process = subprocess.Popen(arguments, cwd=folder, env=env(), stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = (time.perf_counter() - start) * 1000
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise SystemExit(f"{' '.join(arguments)} failed: {process.stderr.read().decode()[-2000:]}")
    return elapsed, usage.ru_maxrss / 1024


def command_line(build, runs=11):
    """--export of one SVG against --version, and a worksheet of 120 positions with marks."""
    binary = os.path.abspath(os.path.join(build, "src", "morvanta"))
    with tempfile.TemporaryDirectory() as folder:
        games = []
        for i in range(120):
            file, rank = "abcdefgh"[i % 8], 1 + i % 8
            games.append(f'[Event "Puzzle {i + 1}"]\n[FEN "r3k2r/pppq1ppp/2n1bn2/3pp3/3PP3/2N1BN2/PPPQ1PPP/R3K2R '
                         f'{"w" if i % 2 == 0 else "b"} KQkq - 0 10"]\n\n'
                         f'{{ [%csl G{file}{rank},Rd4,Ye5][%cal Gf3e5,Bc6d4] }} '
                         f'{"10. Nxe5" if i % 2 == 0 else "10... Nxe4"} *\n')
        with open(os.path.join(folder, "puzzles.pgn"), "w") as f:
            f.write("\n".join(games))
        fen = "r3k2r/pppq1ppp/2n1bn2/3pp3/3PP3/2N1BN2/PPPQ1PPP/R3K2R w KQkq - 0 10"
        version = statistics.median(timed_run([binary, "--version"], folder)[0] for _ in range(runs))
        export = statistics.median(timed_run([binary, "--export", "one.svg", fen], folder)[0]
                                   for _ in range(runs))
        sheets = [timed_run([binary, "--worksheet", "sheet.pdf", "--solutions", "puzzles.pgn"], folder)
                  for _ in range(5)]
        sheet_time = statistics.median(t for t, _ in sheets)
        sheet_memory = max(m for _, m in sheets)
        sheet_size = os.path.getsize(os.path.join(folder, "sheet.pdf"))
    return {"version": version, "export": export, "worksheet": sheet_time,
            "worksheetMemory": sheet_memory, "worksheetBytesPerDiagram": sheet_size / 120,
            "book": book(binary)}


# Six positions, from the start to an ending, each with its own pieces.
BOOK_POSITIONS = [
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R3K2R b KQkq - 0 1",
    "2r3k1/pp3ppp/8/8/8/8/PP3PPP/3R2K1 b - - 0 1",
]
BOOK_SIZES = (120, 960, 4000)


def cpu_run(arguments, folder):
    """The CPU time of one whole run of the program, user and system, in ms, and its peak memory,
    in MB."""
    process = subprocess.Popen(arguments, cwd=folder, env=env(), stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{' '.join(arguments)} failed: {process.stderr.read().decode()[-2000:]}")
    return (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024


def book(binary):
    """Worksheets of the six positions repeated, two diagrams a page, at 120, 960 and 4000
    diagrams: the CPU time of each diagram past the program's start (a worksheet of one
    diagram), the peak memory and the size."""
    result = {}
    with tempfile.TemporaryDirectory() as folder:
        def sheet(count, runs):
            name = f"book{count}"
            with open(os.path.join(folder, name + ".fen"), "w") as f:
                f.write("\n".join(BOOK_POSITIONS[i % len(BOOK_POSITIONS)] for i in range(count)) + "\n")
            measured = [cpu_run([binary, "--worksheet", name + ".pdf", "--columns", "1", "--rows", "2",
                                 name + ".fen"], folder) for _ in range(runs)]
            return (statistics.median(t for t, _ in measured), max(m for _, m in measured),
                    os.path.getsize(os.path.join(folder, name + ".pdf")))
        start, _, _ = sheet(1, 5)
        for count in BOOK_SIZES:
            cpu, memory, size = sheet(count, 3 if count < 4000 else 1)
            result[count] = {"cpu": cpu, "perDiagram": (cpu - start) / (count - 1), "memory": memory,
                             "bytes": size}
    return result


def instructions(binary, scale=1):
    """Instructions executed by the whole run, under callgrind: the same on a noisy machine."""
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", binary],
                            capture_output=True, text=True, env=env(scale))
    found = re.search(r"Collected : (\d+)", result.stderr)
    if result.returncode != 0 or not found:
        raise SystemExit(f"callgrind did not run {binary}:\n" + result.stderr[-2000:])
    return int(found.group(1))


FILE_BENCHMARKS = "indexDatabase|firstRows|filterKeystroke|showGame|readEveryGame"


def met(passed):
    return "met" if passed else "MISSED"


def cpu_seconds(arguments, folder):
    """The CPU time of one whole run, in seconds."""
    process = subprocess.Popen(arguments, cwd=folder, env=env(), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(process.pid, 0)
    return usage.ru_utime + usage.ru_stime


def files(build):
    """The files of games: the index of a database against pgn-extract's passes over it, a
    filter's keystroke, a game shown, every game read, --export of its last game, and the memory
    of its list."""
    bench = os.path.abspath(os.path.join(build, "bench", "morvanta-bench"))
    editor = os.path.abspath(os.path.join(build, "src", "morvanta"))
    figures = {}
    with tempfile.TemporaryDirectory() as folder:
        for megabytes in DATABASE_MB:
            database = os.path.join(folder, f"db{megabytes}.pgn")
            subprocess.run([bench, "--database", database, str(megabytes)], env=env(), check=True)
            results = board_benchmarks(build, database, FILE_BENCHMARKS)
            figures[megabytes] = results
        database = os.path.join(folder, f"db{DATABASE_MB[-1]}.pgn")
        if os.path.exists(PGN_EXTRACT):
            figures["extractAll"] = cpu_seconds([PGN_EXTRACT, "-s", "-o", "/dev/null", database], folder)
            figures["extractPlayer"] = cpu_seconds([PGN_EXTRACT, "-s", "-TpPlayer 42", "-o", "/dev/null",
                                                    database], folder)
        games = int(figures[DATABASE_MB[-1]]["indexDatabase.games"])
        for number in (1, games):
            figures[f"export{number}"] = statistics.median(
                timed_run([editor, "--export", "x.fen", "--game", str(number), database], folder)[0]
                for _ in range(3))
        figures["exportLast"] = figures.pop(f"export{games}")
        figures["memory"] = float(subprocess.run([bench, "--list-memory", database], env=env(), check=True,
                                                 capture_output=True, text=True).stdout)
        figures["games"] = games
    return figures


def file_rows(figures):
    big, small = figures[DATABASE_MB[-1]], figures[DATABASE_MB[0]]
    index_s = big["indexDatabase"] / 1000
    rows = [(f"the index of a {DATABASE_MB[-1]} MB database of {figures['games']:,} games with clocks",
             f"{index_s:.2f} s ({big['indexDatabase.msPerMB']:.1f} ms per MB)", "<= 0.5 s"),
            (f"its ms per MB at {DATABASE_MB[-1]} MB against {DATABASE_MB[0]} MB",
             f"{big['indexDatabase.msPerMB'] / small['indexDatabase.msPerMB']:.2f}",
             f"<= 1.5: {met(big['indexDatabase.msPerMB'] / small['indexDatabase.msPerMB'] <= 1.5)}"),
            ("the list's first rows, from the file chosen", f"{big['firstRows']:.1f} ms",
             f"<= 300 ms: {met(big['firstRows'] <= 300)}"),
            ("a filter's keystroke over its list", f"{big['filterKeystroke']:.1f} ms",
             f"<= 50 ms: {met(big['filterKeystroke'] <= 50)}"),
            ("its first game shown, and its last", f"{big['showGame/0']:.2f} ms, {big['showGame/1']:.2f} ms",
             f"<= 20 ms: {met(max(big['showGame/0'], big['showGame/1']) <= 20)}"),
            ("every game read in full", f"{big['readEveryGame'] / 1000:.2f} s ({big['readEveryGame.msPerMB']:.1f} ms per MB)",
             ""),
            ("--export x.fen --game N of its last game, against its first",
             f"{figures['exportLast']:.0f} ms against {figures['export1']:.0f} ms",
             f"<= 2 x: {met(figures['exportLast'] <= 2 * figures['export1'])}"),
            ("memory of its list, read whole", f"{figures['memory']:.0f} MB", f"< 150 MB: {met(figures['memory'] < 150)}")]
    if "extractAll" in figures:
        rows.insert(1, ("pgn-extract's tag pass over it (one player's games), CPU",
                        f"{figures['extractPlayer']:.2f} s",
                        f"index < a third of it: {met(index_s < figures['extractPlayer'] / 3)}"))
        rows.insert(2, ("pgn-extract's full pass over it, CPU, against every game read in full",
                        f"{figures['extractAll']:.2f} s against {big['readEveryGame'] / 1000:.2f} s",
                        f"no slower: {met(big['readEveryGame'] / 1000 <= figures['extractAll'])}"))
    return rows


# The piece sets kept out of the square classifier's training (tools/train-model.sh): the
# program's book and Noto sets, and PyChess's Leipzig and Merida as artwork and as fonts, from its
# Debian package, unpacked into the build folder when it can be fetched.
HELD_OUT_OWN = ("book", "noto")
HELD_OUT_PYCHESS = ("leipzig", "merida", "leipzig.ttf", "merida.ttf")
PICTURES_PER_STYLE = 60


def pychess_pieces(build):
    """PyChess's pieces, unpacked from its package as make model does; None when it cannot be."""
    work = os.path.join(build, "model-sources")
    pieces = os.path.join(work, "root", "usr", "share", "pychess", "pieces")
    if not os.path.isdir(pieces):
        os.makedirs(work, exist_ok=True)
        fetched = subprocess.run(["apt-get", "download", "pychess"], cwd=work, capture_output=True)
        debs = [name for name in os.listdir(work) if name.endswith(".deb")]
        if fetched.returncode != 0 or not debs:
            return None
        subprocess.run(["dpkg-deb", "-x", os.path.join(work, debs[0]), os.path.join(work, "root")], check=True)
    return pieces


def pictures(build):
    """Boards drawn by morvanta-boardgen in each held-out set, and in the book's hatched look and
    set in pages, read back by morvanta-picturebench; with the times of a reading."""
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    boardgen = os.path.join(build, "bench", "morvanta-boardgen")
    positions = os.path.join(source, "tests", "chess", "engine-games.fen")
    sets = {name: os.path.join(source, "resources", "pieces", name) for name in HELD_OUT_OWN}
    pieces = pychess_pieces(build)
    if pieces:
        for name in HELD_OUT_PYCHESS:
            sets[name] = os.path.join(pieces, "ttf", name) if name.endswith(".ttf") else os.path.join(pieces, name)
    with tempfile.TemporaryDirectory() as work:
        folders = []

        def draw(name, piece_sets, *options):
            folder = os.path.join(work, name)
            subprocess.run([boardgen, "pictures", "--seed", "7", "--boards", str(PICTURES_PER_STYLE),
                            "--out", folder, "--positions", positions, *options, *piece_sets],
                           env=env(), check=True, capture_output=True)
            folders.append(folder)

        for name, path in sets.items():
            draw(name, [path])
        draw("book, hatched", [sets["book"]], "--hatched")
        draw("every held-out set, in pages", list(sets.values()), "--page")
        result = subprocess.run([os.path.join(build, "bench", "morvanta-picturebench"), *folders],
                                env=env(), check=True, capture_output=True, text=True)
        figures = json.loads(result.stdout)
        # The memory of a reading: --export of a screenshot's board against --export of a FEN.
        binary = os.path.abspath(os.path.join(build, "src", "morvanta"))
        screenshot = os.path.join(work, "screenshot.png")
        with open(os.path.join(folders[0], "positions.txt")) as f:
            board = os.path.join(folders[0], f.readline().split("\t")[0])
        subprocess.run(["convert", "-size", "1920x1080", "xc:#f6f6f6", board, "-geometry", "400x400+600+200",
                        "-composite", screenshot], check=True)
        _, plain = cpu_run([binary, "--export", "x.fen", "8/8/8/8/8/8/8/K1k5 w - - 0 1"], work)
        _, reading = cpu_run([binary, "--export", "x.fen", screenshot], work)
        figures["times"]["memory"] = reading - plain
    return figures


def picture_rows(figures):
    rows = []
    boards = squares = exact = right = 0
    for style in figures["styles"]:
        boards += style["boards"]
        exact += style["exact"]
        squares += style["squares"]
        right += style["squaresRight"]
        rows.append((f"boards drawn in {style['name']}: read exactly, squares read right",
                     f"{style['exact']}/{style['boards']} ({100 * style['exact'] / style['boards']:.1f} %), "
                     f"{100 * style['squaresRight'] / style['squares']:.2f} % (found {style['found']})", ""))
    said = sum(style["coordinatesSaid"] for style in figures["styles"])
    rightly = sum(style["coordinatesRight"] for style in figures["styles"])
    rows.append(("boards whose coordinates (in DejaVu, held out) said the side at the bottom: "
                 "of all boards, and said it rightly", f"{said}/{boards}, {rightly}/{said}", ""))
    rows.append(("all held-out pictures: boards read exactly", f"{100 * exact / boards:.1f} %",
                 f">= 97 %: {met(exact >= 0.97 * boards)}"))
    rows.append(("all held-out pictures: squares read right", f"{100 * right / squares:.2f} %",
                 f">= 99.8 %: {met(right >= 0.998 * squares)}"))
    times = figures["times"]
    rows.append(("a 1920 x 1080 screenshot with a 400-pixel board read, CPU", f"{times['screenshot1080']:.0f} ms",
                 f"<= 200 ms: {met(times['screenshot1080'] <= 200)}"))
    rows.append(("a 400-pixel board read, CPU", f"{times['board400']:.1f} ms",
                 f"<= 50 ms: {met(times['board400'] <= 50)}"))
    rows.append(("the screenshot's reading: memory above --export of a FEN", f"{times['memory']:.0f} MB",
                 f"<= 100 MB: {met(times['memory'] <= 100)}"))
    rows.append(("the slowest bad input read (random bytes, 1 x 1, 30,000 x 30,000, a tablecloth, an "
                 "empty board), CPU", f"{times['slowestBadInput']:.0f} ms",
                 f"<= 1000 ms: {met(times['slowestBadInput'] <= 1000)}"))
    per = times["msPerMegapixel"]
    rows.append(("pictures of 1, 4 and 16 megapixels read, CPU per megapixel",
                 ", ".join(f"{v:.1f}" for v in per) + " ms", ""))
    return rows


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


def styled_rows(board):
    """The starting position in each style, as SVG and PDF, and a worksheet of 120 positions:
    their sizes against the goals."""
    rows = []
    for key in sorted(k for k in board if k.startswith("exportStyled/") and "." not in k):
        label = key.split("/", 1)[1]
        most = 30000 if label.endswith("SVG") else 14000
        size = board[key + ".bytes"]
        rows.append((f"the starting position, {label}", f"{size:,.0f} bytes",
                     f"<= {most:,}: {met(size <= most)}"))
    for key in sorted(k for k in board if k.startswith("worksheetStyled/") and "." not in k):
        size = board[key + ".bytes"]
        rows.append((f"a worksheet of 120 positions, {key.split('/', 1)[1]}",
                     f"{board[key]:,.0f} ms, {size:,.0f} bytes", f"<= 300,000 bytes: {met(size <= 300000)}"))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--launches", type=int, default=41)
    args = parser.parse_args()

    editor, bare = startup(args.build, args.launches, 1)
    editor2, bare2 = startup(args.build, args.launches, 2)
    board = board_benchmarks(args.build, only="-" + FILE_BENCHMARKS)
    cli = command_line(args.build)
    file_figures = files(args.build)
    picture_figures = pictures(args.build)
    session = instructions(os.path.join(args.build, "tests", "app", "morvanta-session"))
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
        ("Copy Picture of a full board", f"{board['copyPictureOfFullBoard']:.2f} ms",
         f"<= {COPY_PICTURE_MS} ms, its time when its SVG was ten times larger: "
         f"{met(board['copyPictureOfFullBoard'] <= COPY_PICTURE_MS)}"),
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
        ("Copy Picture of a full board, within a 60 Hz frame", f"{board['copyPictureOfFullBoard']:.2f} ms",
         f"< {FRAME_MS:.1f} ms: {met(board['copyPictureOfFullBoard'] < FRAME_MS)}"),
        ("export of a full board to SVG, in memory (32 pieces, 64 coloured squares, 50 arrows, disc)",
         f"{board['exportSvg']:.2f} ms, {board['exportSvg.bytes']:,.0f} bytes",
         f"< 100 ms: {met(board['exportSvg'] < 100)}"),
        ("the same to PDF", f"{board['exportPdf']:.2f} ms, {board['exportPdf.bytes']:,.0f} bytes",
         f"< 100 ms: {met(board['exportPdf'] < 100)}"),
        ("the same to PNG 1600 pixels wide", f"{board['exportPng1600']:.2f} ms",
         f"< 100 ms: {met(board['exportPng1600'] < 100)}"),
        ("a change of the board's style on a shown board, repainted", f"{board['styleChange']:.3f} ms",
         f"< {FRAME_MS:.1f} ms: {met(board['styleChange'] < FRAME_MS)}"),
        (f"Paste Position of a game of {board['pasteLongGame.plies']:.0f} half-moves with marks",
         f"{board['pasteLongGame']:.2f} ms", f"< 5 ms: {met(board['pasteLongGame'] < 5)}"),
        ("one step through a game of 600 half-moves, with the repaint after it",
         f"{board['stepOneMove']:.3f} ms", f"< {FRAME_MS:.1f} ms: {met(board['stepOneMove'] < FRAME_MS)}"),
        ("from its start to its end at once, with the repaint after it",
         f"{board['endOfLongGame']:.3f} ms", f"< {FRAME_MS:.1f} ms: {met(board['endOfLongGame'] < FRAME_MS)}"),
    ] + styled_rows(board) + picture_rows(picture_figures) + [
        ("perft 5 from the starting position", f"{board['perft5']:.0f} ms, "
         f"{board['perft5.nodesPerSecond'] / 1e6:.1f} million positions a second", ""),
        ("the first game of a 100 MB PGN file", f"{board['firstGameOfLargeFile']:.2f} ms",
         f"< 200 ms: {met(board['firstGameOfLargeFile'] < 200)}"),
        ("Copy Position as PGN with 50 marks", f"{board['copyAsPgnWithFiftyMarks']:.3f} ms",
         in_a_frame("copyAsPgnWithFiftyMarks")),
        (f"morvanta --export one.svg FEN, whole process (median of 11)", f"{cli['export']:.1f} ms",
         f"< 300 ms: {met(cli['export'] < 300)}"),
        ("the same against morvanta --version", f"{cli['export'] / cli['version']:.2f} x "
         f"({cli['version']:.1f} ms)", ""),
        ("a worksheet of 120 positions with marks and solutions, whole process (median of 5)",
         f"{cli['worksheet']:.0f} ms", f"< 2000 ms: {met(cli['worksheet'] < 2000)}"),
        ("its peak memory", f"{cli['worksheetMemory']:.0f} MB", f"< 200 MB: {met(cli['worksheetMemory'] < 200)}"),
        ("its PDF's size per diagram", f"{cli['worksheetBytesPerDiagram']:,.0f} bytes", ""),
    ]
    # Worksheets at the scale of a book: the cost of a diagram steady at any number of them.
    shelf = cli["book"]
    first = shelf[BOOK_SIZES[0]]
    for count in BOOK_SIZES:
        sheet = shelf[count]
        ratio = sheet["perDiagram"] / first["perDiagram"]
        rows.append((f"a worksheet of {count} diagrams, two a page: CPU per diagram past start-up",
                     f"{sheet['perDiagram']:.2f} ms ({sheet['cpu'] / 1000:.2f} s in all)",
                     f"<= 10 ms and <= 1.2 x that at {BOOK_SIZES[0]} ({ratio:.2f}): "
                     f"{met(sheet['perDiagram'] <= 10 and ratio <= 1.2)}"))
        rows.append((f"its peak memory and size", f"{sheet['memory']:.0f} MB, {sheet['bytes']:,} bytes",
                     f"< 200 MB: {met(sheet['memory'] < 200)}"))
    rows.append((f"the {BOOK_SIZES[0]}-diagram worksheet against LaTeX's chessboard (18.3 s, 86,079 bytes)",
                 f"{18300 / first['cpu']:.0f} x as fast, {first['bytes']:,} bytes",
                 f">= 10 x, <= 300,000 bytes: {met(18300 / first['cpu'] >= 10 and first['bytes'] <= 300000)}"))
    rows.append(("bytes each further diagram adds, 960 against 120",
                 f"{(shelf[960]['bytes'] - first['bytes']) / 840:,.0f} bytes",
                 f"<= 1,500: {met((shelf[960]['bytes'] - first['bytes']) / 840 <= 1500)}"))
    # Reading PGN, valid or damaged, costs time in proportion to the text: the time per MB at 16 MB
    # within 1.5 times that at 1 MB.
    for kind, label in enumerate(TEXT_KINDS):
        per_mb = {size: board[f"readText/{kind}/{size}.msPerMB"] for size in (1, 4, 16)}
        ratio = per_mb[16] / per_mb[1]
        rows.append((f"every game read from {label}, at 1, 4 and 16 MB",
                     " / ".join(f"{per_mb[size]:.1f}" for size in (1, 4, 16)) + " ms per MB",
                     f"16 MB / 1 MB {ratio:.2f} <= 1.5: {met(ratio <= 1.5)}"))
    rows.extend(file_rows(file_figures))
    width = max(len(r[0]) for r in rows)
    value_width = max(len(r[1]) for r in rows)
    print(f"Machine: {machine()}")
    print(f"| {'measure'.ljust(width)} | {'value'.ljust(value_width)} | target |")
    print(f"|{'-' * (width + 2)}|{'-' * (value_width + 2)}|--------|")
    for name, value, goal in rows:
        print(f"| {name.ljust(width)} | {value.ljust(value_width)} | {goal} |")


if __name__ == "__main__":
    sys.exit(main())
