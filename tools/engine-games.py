#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the tests' games once: every position of games that Stockfish plays against itself, as
the engine writes them, one FEN a line (tests/chess/engine-games.fen); the same games in PGN
(tests/chess/pgn/engine-games.pgn); and games of moves drawn at random from the legal ones
(tests/chess/pgn/random-games.pgn), which promote, under-promote, take en passant and need every kind
of disambiguation far more often than games that are played well.

    engine-games.py [--games N] [--random-games N] [--seed S] [TREE]

Each engine game opens with a few moves drawn at random from the legal ones (so that the games
differ, and castling rights get lost in many ways), then the engine plays both sides at a shallow
depth until the game ends or grows long. The moves are the engine's, in its long algebraic
notation; Debian's pgn-extract writes them as SAN, so that the PGN files are not written by the
program that the tests check. Stockfish and pgn-extract come with Debian: apt-get install
stockfish pgn-extract. The tests read the files; they do not need the engine.
"""

import argparse
import os
import random
import re
import subprocess
import sys

ENGINE = "/usr/games/stockfish"
PGN_EXTRACT = "/usr/games/pgn-extract"
RANDOM_PLIES = 6
LONGEST_GAME = 160  # plies
LONGEST_RANDOM_GAME = 300  # plies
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


def write_pgn(games, event, path, header):
    """The games, lists of moves in the engine's notation, as PGN with SAN moves."""
    plain = []
    for number, moves in enumerate(games, 1):
        numbered = []
        for ply, move in enumerate(moves):
            if ply % 2 == 0:
                numbered.append(f"{ply // 2 + 1}.")
            numbered.append(move)
        plain.append(f'[Event "{event} {number}"]\n\n' + " ".join(numbered) + " *\n")
    san = subprocess.run([PGN_EXTRACT, "-s", "-Wsan", "-w79"], input="\n".join(plain), text=True,
                         capture_output=True, check=True).stdout
    if san.count("[Event ") != len(games):
        sys.exit(f"pgn-extract kept {san.count('[Event ')} of {len(games)} games")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(header) + "\n\n" + san)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--games", type=int, default=12)
    parser.add_argument("--random-games", type=int, default=60)
    parser.add_argument("--seed", type=int, default=20261216)
    parser.add_argument("tree", nargs="?", default=os.path.join(os.path.dirname(__file__), ".."))
    args = parser.parse_args()

    rng = random.Random(args.seed)
    engine = Engine()
    lines = []
    games = []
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
        games.append(moves)
    random_games = []
    for game in range(args.random_games):
        moves = []
        while len(moves) < LONGEST_RANDOM_GAME:
            legal = engine.legal_moves(moves)
            if not legal:
                break
            moves.append(rng.choice(legal))
        random_games.append(moves)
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

    # REUSE-IgnoreStart
    pgn_header = [
        "% SPDX-FileCopyrightText: 2026 The Morvanta developers",
        "%",
        "% SPDX-License-Identifier: CC0-1.0",
        "%",
    ]
    # REUSE-IgnoreEnd
    path = os.path.join(args.tree, "tests", "pgn", "engine-games.pgn")
    write_pgn(games, "Engine game", path, pgn_header + [
        f"% The {args.games} games of tests/chess/engine-games.fen, their moves written as SAN by",
        "% pgn-extract; written by tools/engine-games.py."])
    print(f"{len(games)} games in {path}")
    path = os.path.join(args.tree, "tests", "pgn", "random-games.pgn")
    write_pgn(random_games, "Random game", path, pgn_header + [
        f"% {args.random_games} games of moves drawn at random from the legal ones (at most",
        f"% {LONGEST_RANDOM_GAME} plies, seed {args.seed}), their moves written as SAN by pgn-extract;",
        "% written by tools/engine-games.py."])
    print(f"{len(random_games)} games in {path}")


if __name__ == "__main__":
    main()
