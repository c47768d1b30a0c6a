#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2027 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes resources/vision/placements.txt and resources/vision/material.txt once: how often each
square holds each piece, or nothing, and how often the two sides have each count of queens,
rooks, bishops, knights and pawns, over every position of games that Stockfish plays against
itself. A reading of a picture weighs its classifier's chances by them, where the classifier is
unsure.

    game-counts.py [--games N] [--seed S] [FOLDER]

The games are engine-games.py's, played into a folder of their own from a seed other than the
tests' games', which make the benchmark's pictures. In placements.txt each row is a square, a8 to
h1, and gives the count of positions where it is empty, then where it holds each piece, in FEN's
letters kqrnbpKQRNBP. In material.txt, for queens, rooks, bishops and knights, each row is a count
of White's, 0 to 3 (3 for more), and gives the count of positions with each count of Black's;
then the same for pawns, 0 to 8. Stockfish comes with Debian: apt-get install stockfish
pgn-extract.
"""

import argparse
import os
import subprocess
import sys
import tempfile

PIECES = "kqrnbpKQRNBP"
# The kinds material.txt counts, and the most of each it tells apart.
COUNTED = (("q", 3), ("r", 3), ("b", 3), ("n", 3), ("p", 8))


def placement_counts(fens):
    counts = [[0] * (1 + len(PIECES)) for _ in range(64)]
    for fen in fens:
        square = 0
        for letter in fen.split()[0]:
            if letter == "/":
                continue
            if letter.isdigit():
                for _ in range(int(letter)):
                    counts[square][0] += 1
                    square += 1
            else:
                counts[square][1 + PIECES.index(letter)] += 1
                square += 1
        if square != 64:
            sys.exit("not a position: " + fen)
    return counts


def material_counts(fens):
    tables = {kind: [[0] * (most + 1) for _ in range(most + 1)] for kind, most in COUNTED}
    for fen in fens:
        placement = fen.split()[0]
        for kind, most in COUNTED:
            white = min(placement.count(kind.upper()), most)
            black = min(placement.count(kind), most)
            tables[kind][white][black] += 1
    return [row for kind, _ in COUNTED for row in tables[kind]]


def write_table(path, rows, what, args, positions):
    with open(path, "w", encoding="utf-8") as out:
        # REUSE-IgnoreStart
        out.write("# SPDX-FileCopyrightText: 2027 The Morvanta developers\n#\n"
                  "# SPDX-License-Identifier: CC0-1.0\n#\n")
        # REUSE-IgnoreEnd
        out.write(f"# tools/game-counts.py --games {args.games} --seed {args.seed}: "
                  f"{positions} positions. {what}\n")
        for row in rows:
            out.write(" ".join(str(n) for n in row) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--games", type=int, default=300)
    parser.add_argument("--seed", type=int, default=4242)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("folder", nargs="?", default=os.path.join(here, "..", "resources", "vision"))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, "tests", "pgn"))
        subprocess.run([sys.executable, os.path.join(here, "engine-games.py"), "--games",
                        str(args.games), "--random-games", "0", "--seed", str(args.seed), tree],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(tree, "tests", "engine-games.fen"), encoding="utf-8") as f:
            fens = [line for line in f if line.strip() and not line.startswith("#")]
    write_table(os.path.join(args.folder, "placements.txt"), placement_counts(fens),
                f"A row a square, a8 to h1: empty, then {PIECES}.", args, len(fens))
    write_table(os.path.join(args.folder, "material.txt"), material_counts(fens),
                "Rows of White's queens, rooks, bishops, knights (0 to 3, 3 for more) and pawns "
                "(0 to 8), of the count of each of Black's.", args, len(fens))
    print(f"{len(fens)} positions in {args.folder}")


if __name__ == "__main__":
    main()
