// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_POSITION_H
#define CHESS_POSITION_H

#include <QVarLengthArray>

#include <array>
#include <optional>

#include "chess/move.h"

namespace Chess {

// Room for every move of a game's position, 218 at the most, without going to the heap; a
// composed diagram with more pieces than a game can have makes it grow.
using MoveList = QVarLengthArray<Move, 256>;

// The fields of a position beyond its pieces. A position with no game behind it: White to move,
// no castling rights, no en passant square, " - - 0 1".
struct Fields
{
    Side sideToMove = Side::White;
    quint8 castling = 0; // CastlingRight flags
    std::optional<Square> enPassant; // the square a pawn has just passed over
    quint32 halfmoveClock = 0;
    quint32 moveNumber = 1;

    // The largest either counter may be: the most digits FEN is read with. A game that goes on
    // past it keeps it there, so that every position written can be read back.
    static constexpr quint32 LargestCounter = 999999999;
    static constexpr int CounterDigits = 9;

    friend bool operator==(const Fields &a, const Fields &b)
    {
        return a.sideToMove == b.sideToMove && a.castling == b.castling &&
            a.enPassant == b.enPassant && a.halfmoveClock == b.halfmoveClock &&
            a.moveNumber == b.moveNumber;
    }
    friend bool operator!=(const Fields &a, const Fields &b) { return !(a == b); }
};

// A position: the pieces on the 64 squares and the fields, as a diagram holds them and FEN
// writes them; and the rules of chess on it, which make the legal moves and play them. Any
// diagram can be a position: one without a king of the side to move is never in check, and one
// with two kings of a side keeps each of them out of check. The fields are kept as given, which
// need not fit the pieces; the rules take them fitted (fit()).
class Position
{
public:
    // The empty board, White to move.
    Position();

    Piece at(Square square) const { return squares[square]; }
    // Puts the piece on the square, or empties it for NoPiece.
    void put(Square square, Piece piece);
    bool isEmpty() const;

    const Fields &fields() const { return given; }
    void setFields(const Fields &fields) { given = fields; }
    // The fields, less what the pieces no longer allow: a castling right whose king or rook is
    // off its starting square, and an en passant square that no pawn has just passed over, that
    // is occupied, or whose side no longer moves. The counters are kept.
    Fields fitted() const;
    void fit() { given = fitted(); }

    Side sideToMove() const { return given.sideToMove; }
    quint32 moveNumber() const { return given.moveNumber; }
    // Whether the side keeps its right to castle on that wing.
    bool mayCastle(Side side, bool kingside) const;

    friend bool operator==(const Position &a, const Position &b)
    {
        return a.squares == b.squares && a.given == b.given;
    }
    friend bool operator!=(const Position &a, const Position &b) { return !(a == b); }

    // The moves the side to move may make: none of them leaves one of its kings attacked.
    MoveList legalMoves() const;
    // The moves the pieces could make if a king could be left attacked.
    void movesIgnoringChecks(MoveList &moves) const;
    // Those of them that a piece of the kind makes to the square, castling aside: what a move's
    // text may name, found by looking back from the square rather than by making every move.
    void movesTo(Square to, Kind kind, MoveList &moves) const;
    // The castlings of the side to move that its rights and the squares allow: each is legal.
    void castlingMoves(MoveList &moves) const;
    // Whether a move of movesIgnoringChecks() leaves no king of the side to move attacked.
    bool isLegal(const Move &move) const;
    // Whether the side to move has a legal move at all: none in mate and stalemate.
    bool hasLegalMove() const;
    // The position after `move`, which must be one of the moves legalMoves() makes.
    Position after(const Move &move) const;

    // Whether a king of the side to move is attacked.
    bool inCheck() const { return kingAttacked(given.sideToMove); }
    bool isAttacked(Square square, Side by) const;

    // The number of ways `depth` moves can be played from here, the rules' standard count.
    quint64 perft(int depth) const;

private:
    void addPawnMoves(MoveList &moves, Square from) const;
    void addPawnMovesTo(MoveList &moves, Square to) const;
    bool kingAttacked(Side side) const;

    std::array<Piece, SquareCount> squares;
    Fields given;
    // The squares of each side's kings, a bit for each tile ID, indexed by Side.
    std::array<quint64, 2> kings = {};
};

} // namespace Chess

#endif // CHESS_POSITION_H
