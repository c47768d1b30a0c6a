#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2027 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes resources/vision/placements.txt once: how often each square holds each piece, or
nothing, over every position of games that Stockfish plays against itself. A reading of a picture
weighs its classifier's chances by them, where the classifier is unsure.

    placement-counts.py [--games N] [--seed S] [OUTPUT]

The games are engine-games.py's, played into a folder of their own from a seed other than the
tests' games', which make the benchmark's pictures. Each row is a square, a8 to h1, and gives the
count of positions where it is empty, then where it holds each piece, in FEN's letters
kqrnbpKQRNBP. Stockfish comes with Debian: apt-get install
stockfish pgn-extract.
"""

import argparse
import os
import subprocess
import sys
import tempfile

PIECES = "kqrnbpKQRNBP"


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--games", type=int, default=300)
    parser.add_argument("--seed", type=int, default=4242)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("output", nargs="?",
                        default=os.path.join(here, "..", "resources", "vision", "placements.txt"))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, "tests", "pgn"))
        subprocess.run([sys.executable, os.path.join(here, "engine-games.py"), "--games",
                        str(args.games), "--random-games", "0", "--seed", str(args.seed), tree],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(tree, "tests", "engine-games.fen"), encoding="utf-8") as f:
            fens = [line for line in f if line.strip() and not line.startswith("#")]
    counts = placement_counts(fens)
    with open(args.output, "w", encoding="utf-8") as out:
        # REUSE-IgnoreStart
        out.write("# SPDX-FileCopyrightText: 2027 The Morvanta developers\n#\n"
                  "# SPDX-License-Identifier: CC0-1.0\n#\n")
        # REUSE-IgnoreEnd
        out.write(f"# tools/placement-counts.py --games {args.games} --seed {args.seed}: "
                  f"{len(fens)} positions. A row a square, a8 to h1: empty, then {PIECES}.\n")
        for row in counts:
            out.write(" ".join(str(n) for n in row) + "\n")
    print(f"{len(fens)} positions in {args.output}")


if __name__ == "__main__":
    main()
