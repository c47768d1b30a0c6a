// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_POSITION_H
#define CHESS_POSITION_H

#include <QVarLengthArray>

#include <array>

#include "chess/move.h"
#include "fen.h"

namespace Chess {

// Room for every move of a game's position, 218 at the most, without going to the heap; a
// composed diagram with more pieces than a game can have makes it grow.
using MoveList = QVarLengthArray<Move, 256>;

// A position under the rules of chess: the pieces on a mailbox of 64 squares, and the FEN's
// fields. It makes the legal moves and plays them. Any diagram can be a position: one without a
// king of the side to move is never in check, and one with two kings of a side keeps each of
// them out of check.
class Position
{
public:
    // The empty board, White to move.
    Position();
    // The FEN's position, with its fields fitted to its pieces: a castling right whose king or
    // rook is not on its square, or an en passant square that no pawn has just passed over, does
    // not count.
    explicit Position(const Fen::Position &position);

    Fen::Position fen() const;
    quint8 at(Square square) const { return squares[square]; }
    Side sideToMove() const { return fields.sideToMove; }
    quint32 moveNumber() const { return fields.moveNumber; }

    // The moves the side to move may make: none of them leaves one of its kings attacked.
    MoveList legalMoves() const;
    // The moves the pieces could make if a king could be left attacked.
    void movesIgnoringChecks(MoveList &moves) const;
    // Whether a move of movesIgnoringChecks() leaves no king of the side to move attacked.
    bool isLegal(const Move &move) const;
    // Whether the side to move has a legal move at all: none in mate and stalemate.
    bool hasLegalMove() const;
    // The position after `move`, which must be one of the moves legalMoves() makes.
    Position after(const Move &move) const;

    // Whether a king of the side to move is attacked.
    bool inCheck() const { return kingAttacked(fields.sideToMove); }
    bool isAttacked(Square square, Side by) const;

    // The number of ways `depth` moves can be played from here, the rules' standard count.
    quint64 perft(int depth) const;

private:
    void addPawnMoves(MoveList &moves, Square from) const;
    void addCastlings(MoveList &moves) const;
    bool kingAttacked(Side side) const;

    std::array<quint8, Board::TileCount> squares;
    Fen::Fields fields;
    // The squares of each side's kings, a bit for each tile ID, indexed by Side.
    std::array<quint64, 2> kings = {};
};

} // namespace Chess

#endif // CHESS_POSITION_H
