#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes tests/engine-games.fen once: every position of games that Stockfish plays against
itself, as the engine writes them, one FEN a line.

    engine-games.py [--games N] [--seed S] [TREE]

Each game opens with a few moves drawn at random from the legal ones (so that the games differ,
and castling rights get lost in many ways), then the engine plays both sides at a shallow depth
until the game ends or grows long. Stockfish comes with Debian: apt-get install stockfish. The
tests read the file; they do not need the engine.
"""

import argparse
import os
import random
import re
import subprocess
import sys

ENGINE = "/usr/games/stockfish"
RANDOM_PLIES = 6
LONGEST_GAME = 160  # plies
DEPTH = 5


class Engine:
    def __init__(self):
        self.process = subprocess.Popen([ENGINE], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.send("uci")
        self.read_until("uciok")

    def send(self, line):
        self.process.stdin.write(line + "\n")

    def read_until(self, start):
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                sys.exit("the engine ended")
            lines.append(line.rstrip("\n"))
            if line.startswith(start):
                return lines

    def position(self, moves):
        self.send("position startpos moves " + " ".join(moves) if moves else "position startpos")

    def fen(self, moves):
        self.position(moves)
        self.send("d")
        for line in self.read_until("Checkers:"):
            if line.startswith("Fen: "):
                return line[len("Fen: "):]
        sys.exit("the engine wrote no FEN")

    def legal_moves(self, moves):
        self.position(moves)
        self.send("go perft 1")
        lines = self.read_until("Nodes searched")
        return [line.split(":")[0] for line in lines if re.match(r"^[a-h][1-8][a-h][1-8][qrbn]?:", line)]

    def best_move(self, moves):
        self.position(moves)
        self.send(f"go depth {DEPTH}")
        move = self.read_until("bestmove")[-1].split()[1]
        return None if move == "(none)" else move

    def quit(self):
        self.send("quit")
        self.process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--games", type=int, default=12)
    parser.add_argument("--seed", type=int, default=20261216)
    parser.add_argument("tree", nargs="?", default=os.path.join(os.path.dirname(__file__), ".."))
    args = parser.parse_args()

    rng = random.Random(args.seed)
    engine = Engine()
    lines = []
    for game in range(args.games):
        moves = []
        lines.append(f"# game {game + 1}")
        while len(moves) < LONGEST_GAME:
            if len(moves) < RANDOM_PLIES:
                legal = engine.legal_moves(moves)
                move = rng.choice(legal) if legal else None
            else:
                move = engine.best_move(moves)
            if move is None:
                break
            moves.append(move)
            fen = engine.fen(moves)
            lines.append(fen)
            if int(fen.split()[4]) >= 100:
                break
    engine.quit()

    # REUSE-IgnoreStart
    header = [
        "# SPDX-FileCopyrightText: 2026 The Morvanta developers",
        "#",
        "# SPDX-License-Identifier: CC0-1.0",
        "",
        f"# Positions of {args.games} games that Stockfish played against itself (depth {DEPTH},",
        f"# the first {RANDOM_PLIES} plies drawn at random, seed {args.seed}), as the engine wrote",
        "# them: one FEN a line, written by tools/engine-games.py.",
    ]
    # REUSE-IgnoreEnd
    path = os.path.join(args.tree, "tests", "engine-games.fen")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(header + lines) + "\n")
    print(f"{len(lines) - args.games} positions in {path}")


if __name__ == "__main__":
    main()
