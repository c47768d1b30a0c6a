#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the FEN fuzzer's seed corpus, tests/fuzz/fen-corpus/, once: the texts of tst_fen, good and
bad, and every position of a few well-known games, move by move, as full six-field FENs.

    fen-corpus.py [TREE]

Each input is a file named by the SHA-1 of its bytes, as libFuzzer names its own. The games are
replayed by a small reader of algebraic notation that knows the moves of chess, castling,
en passant and promotion included, and refuses a move that is not legal in the position.
"""

import hashlib
import os
import re
import sys

# Well-known games, in standard algebraic notation.
GAMES = {
    "Anderssen-Kieseritzky, London 1851": """
        1.e4 e5 2.f4 exf4 3.Bc4 Qh4+ 4.Kf1 b5 5.Bxb5 Nf6 6.Nf3 Qh6 7.d3 Nh5 8.Nh4 Qg5 9.Nf5 c6
        10.g4 Nf6 11.Rg1 cxb5 12.h4 Qg6 13.h5 Qg5 14.Qf3 Ng8 15.Bxf4 Qf6 16.Nc3 Bc5 17.Nd5 Qxb2
        18.Bd6 Bxg1 19.e5 Qxa1+ 20.Ke2 Na6 21.Nxg7+ Kd8 22.Qf6+ Nxf6 23.Be7#""",
    "Anderssen-Dufresne, Berlin 1852": """
        1.e4 e5 2.Nf3 Nc6 3.Bc4 Bc5 4.b4 Bxb4 5.c3 Ba5 6.d4 exd4 7.O-O d3 8.Qb3 Qf6 9.e5 Qg6
        10.Re1 Nge7 11.Ba3 b5 12.Qxb5 Rb8 13.Qa4 Bb6 14.Nbd2 Bb7 15.Ne4 Qf5 16.Bxd3 Qh5
        17.Nf6+ gxf6 18.exf6 Rg8 19.Rad1 Qxf3 20.Rxe7+ Nxe7 21.Qxd7+ Kxd7 22.Bf5+ Ke8 23.Bd7+ Kf8
        24.Bxe7#""",
    "Morphy-Brunswick and Isouard, Paris 1858": """
        1.e4 e5 2.Nf3 d6 3.d4 Bg4 4.dxe5 Bxf3 5.Qxf3 dxe5 6.Bc4 Nf6 7.Qb3 Qe7 8.Nc3 c6 9.Bg5 b5
        10.Nxb5 cxb5 11.Bxb5+ Nbd7 12.O-O-O Rd8 13.Rxd7 Rxd7 14.Rd1 Qe6 15.Bxd7+ Nxd7 16.Qb8+ Nxb8
        17.Rd8#""",
    "Reti-Tartakower, Vienna 1910": """
        1.e4 c6 2.d4 d5 3.Nc3 dxe4 4.Nxe4 Nf6 5.Qd3 e5 6.dxe5 Qa5+ 7.Bd2 Qxe5 8.O-O-O Nxe4
        9.Qd8+ Kxd8 10.Bg5+ Kc7 11.Bd8#""",
    "D. Byrne-Fischer, New York 1956": """
        1.Nf3 Nf6 2.c4 g6 3.Nc3 Bg7 4.d4 O-O 5.Bf4 d5 6.Qb3 dxc4 7.Qxc4 c6 8.e4 Nbd7 9.Rd1 Nb6
        10.Qc5 Bg4 11.Bg5 Na4 12.Qa3 Nxc3 13.bxc3 Nxe4 14.Bxe7 Qb6 15.Bc4 Nxc3 16.Bc5 Rfe8+
        17.Kf1 Be6 18.Bxb6 Bxc4+ 19.Kg1 Ne2+ 20.Kf1 Nxd4+ 21.Kg1 Ne2+ 22.Kf1 Nc3+ 23.Kg1 axb6
        24.Qb4 Ra4 25.Qxb6 Nxd1 26.h3 Rxa2 27.Kh2 Nxf2 28.Re1 Rxe1 29.Qd8+ Bf8 30.Nxe1 Bd5
        31.Nf3 Ne4 32.Qb8 b5 33.h4 h5 34.Ne5 Kg7 35.Kg1 Bc5+ 36.Kf1 Ng3+ 37.Ke1 Bb4+ 38.Kd1 Bb3+
        39.Kc1 Ne2+ 40.Kb1 Nc3+ 41.Kc1 Rc2#""",
    "Kasparov-Topalov, Wijk aan Zee 1999": """
        1.e4 d6 2.d4 Nf6 3.Nc3 g6 4.Be3 Bg7 5.Qd2 c6 6.f3 b5 7.Nge2 Nbd7 8.Bh6 Bxh6 9.Qxh6 Bb7
        10.a3 e5 11.O-O-O Qe7 12.Kb1 a6 13.Nc1 O-O-O 14.Nb3 exd4 15.Rxd4 c5 16.Rd1 Nb6 17.g3 Kb8
        18.Na5 Ba8 19.Bh3 d5 20.Qf4+ Ka7 21.Rhe1 d4 22.Nd5 Nbxd5 23.exd5 Qd6 24.Rxd4 cxd4
        25.Re7+ Kb6 26.Qxd4+ Kxa5 27.b4+ Ka4 28.Qc3 Qxd5 29.Ra7 Bb7 30.Rxb7 Qc4 31.Qxf6 Kxa3
        32.Qxa6+ Kxb4 33.c3+ Kxc3 34.Qa1+ Kd2 35.Qb2+ Kd1 36.Bf1 Rd2 37.Rd7 Rxd7 38.Bxc4 bxc4
        39.Qxh8 Rd3 40.Qa8 c3 41.Qa4+ Ke1 42.f4 f5 43.Kc1 Rd2 44.Qa7""",
}

FILES = "abcdefgh"
KNIGHT = [(1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2)]
KING = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]
LINES = {"R": [(1, 0), (-1, 0), (0, 1), (0, -1)], "B": [(1, 1), (1, -1), (-1, 1), (-1, -1)]}
LINES["Q"] = LINES["R"] + LINES["B"]
SAN = re.compile(r"^(?P<piece>[KQRBN])?(?P<file>[a-h])?(?P<rank>[1-8])?x?(?P<to>[a-h][1-8])"
                 r"(=(?P<promotion>[QRBN]))?$")


def square(name):
    return FILES.index(name[0]), int(name[1]) - 1


class Position:
    """Squares are (file, rank) pairs from 0; pieces are FEN letters, white in capitals."""

    def __init__(self):
        back = "RNBQKBNR"
        self.board = {}
        for f in range(8):
            self.board[f, 0], self.board[f, 1] = back[f], "P"
            self.board[f, 7], self.board[f, 6] = back[f].lower(), "p"
        self.white = True
        self.castling = "KQkq"
        self.en_passant = None
        self.halfmoves = 0
        self.number = 1

    def own(self, piece, white=None):
        white = self.white if white is None else white
        return piece is not None and piece.isupper() == white

    def reaches(self, origin, target, kind):
        """Whether a piece of that kind on origin attacks target, the board as it stands."""
        df, dr = target[0] - origin[0], target[1] - origin[1]
        if kind == "N":
            return (df, dr) in KNIGHT
        if kind == "K":
            return (df, dr) in KING
        for step in LINES[kind]:
            at = (origin[0] + step[0], origin[1] + step[1])
            while 0 <= at[0] < 8 and 0 <= at[1] < 8:
                if at == target:
                    return True
                if at in self.board:
                    break
                at = (at[0] + step[0], at[1] + step[1])
        return False

    def attacked(self, target, by_white):
        for origin, piece in self.board.items():
            if not self.own(piece, by_white):
                continue
            kind = piece.upper()
            if kind == "P":
                forward = 1 if by_white else -1
                if target[1] - origin[1] == forward and abs(target[0] - origin[0]) == 1:
                    return True
            elif self.reaches(origin, target, kind):
                return True
        return False

    def leaves_king_safe(self, origin, target, captured_at):
        saved = dict(self.board)
        self.board.pop(captured_at, None)
        self.board[target] = self.board.pop(origin)
        king = next(at for at, p in self.board.items() if p == ("K" if self.white else "k"))
        safe = not self.attacked(king, not self.white)
        self.board = saved
        return safe

    def play(self, san):
        move = san.rstrip("+#!?")
        rank = 0 if self.white else 7
        if move in ("O-O", "O-O-O"):
            king_side = move == "O-O"
            right = ("K" if king_side else "Q")
            right = right if self.white else right.lower()
            if right not in self.castling:
                raise ValueError(f"{san}: no right to castle")
            king_to, rook_from, rook_to = (6, 7, 5) if king_side else (2, 0, 3)
            self.board[(king_to, rank)] = self.board.pop((4, rank))
            self.board[(rook_to, rank)] = self.board.pop((rook_from, rank))
            self.castling = "".join(c for c in self.castling if c.isupper() != self.white)
            self.en_passant = None
            self.halfmoves += 1
            self.finish()
            return
        m = SAN.match(move)
        if not m:
            raise ValueError(f"{san}: not algebraic notation")
        target = square(m["to"])
        kind = m["piece"] or "P"
        captured_at = target
        candidates = []
        for origin, piece in self.board.items():
            if not self.own(piece) or piece.upper() != kind:
                continue
            if m["file"] and origin[0] != FILES.index(m["file"]):
                continue
            if m["rank"] and origin[1] != int(m["rank"]) - 1:
                continue
            if kind == "P":
                forward = 1 if self.white else -1
                df, dr = target[0] - origin[0], target[1] - origin[1]
                if df == 0 and target not in self.board and (
                        dr == forward or (dr == 2 * forward and origin[1] == (1 if self.white else 6)
                                          and (origin[0], origin[1] + forward) not in self.board)):
                    candidates.append((origin, target))
                elif abs(df) == 1 and dr == forward:
                    if self.own(self.board.get(target), not self.white):
                        candidates.append((origin, target))
                    elif target == self.en_passant:
                        captured_at = (target[0], origin[1])
                        candidates.append((origin, captured_at))
            elif not self.own(self.board.get(target)) and self.reaches(origin, target, kind):
                candidates.append((origin, target))
        legal = [(o, c) for o, c in candidates if self.leaves_king_safe(o, target, c)]
        if len(legal) != 1:
            raise ValueError(f"{san}: {len(legal)} pieces can make this move")
        origin, captured_at = legal[0]
        captures = captured_at in self.board
        piece = self.board.pop(origin)
        self.board.pop(captured_at, None)
        if m["promotion"]:
            piece = m["promotion"] if self.white else m["promotion"].lower()
        self.board[target] = piece
        self.en_passant = None
        if kind == "P" and abs(target[1] - origin[1]) == 2:
            self.en_passant = (origin[0], (origin[1] + target[1]) // 2)
        self.halfmoves = 0 if kind == "P" or captures else self.halfmoves + 1
        # Castling rights go with a king's or a rook's first move, and with a rook taken at home.
        lost = {(4, 0): "KQ", (7, 0): "K", (0, 0): "Q", (4, 7): "kq", (7, 7): "k", (0, 7): "q"}
        for at in (origin, target):
            self.castling = "".join(c for c in self.castling if c not in lost.get(at, ""))
        self.finish()

    def finish(self):
        if not self.white:
            self.number += 1
        self.white = not self.white

    def fen(self):
        ranks = []
        for r in range(7, -1, -1):
            text, empty = "", 0
            for f in range(8):
                piece = self.board.get((f, r))
                if piece is None:
                    empty += 1
                    continue
                text += (str(empty) if empty else "") + piece
                empty = 0
            ranks.append(text + (str(empty) if empty else ""))
        ep = FILES[self.en_passant[0]] + str(self.en_passant[1] + 1) if self.en_passant else "-"
        return (f"{'/'.join(ranks)} {'w' if self.white else 'b'} {self.castling or '-'} {ep} "
                f"{self.halfmoves} {self.number}")


def game_positions(name, text):
    position = Position()
    fens = [position.fen()]
    for token in text.split():
        san = re.sub(r"^\d+\.", "", token)
        if not san:
            continue
        try:
            position.play(san)
        except ValueError as error:
            raise SystemExit(f"{name}: {error}")
        fens.append(position.fen())
    return fens


def test_texts(tree):
    """The string literals of tst_fen's tables of good and bad texts."""
    with open(os.path.join(tree, "tests", "tst_fen.cpp"), encoding="utf-8") as f:
        source = f.read()
    tables = source[source.index("void TestFen::read_data()"):source.index("void TestFen::refuse()")]
    texts = []
    for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', tables):
        texts.append(literal.encode("utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8"))
    return texts


def main():
    tree = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    inputs = test_texts(tree)
    for name, text in GAMES.items():
        inputs += game_positions(name, text)
    folder = os.path.join(tree, "tests", "fuzz", "fen-corpus")
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        os.remove(os.path.join(folder, old))
    written = set()
    for text in inputs:
        data = text.encode("utf-8")
        name = hashlib.sha1(data).hexdigest()
        if name not in written:
            written.add(name)
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
    print(f"{len(written)} inputs in {folder}")


if __name__ == "__main__":
    main()
