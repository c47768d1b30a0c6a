// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_MOVE_H
#define CHESS_MOVE_H

#include <QtGlobal>

#include "chess/squares.h"

namespace Chess {

// One move of a piece, as the rules make it: from a square to a square, with what it promotes to
// and how it moves beyond that.
struct Move
{
    enum Flag : quint8 {
        Capture = 1 << 0, // takes a piece, en passant included
        DoublePush = 1 << 1, // a pawn two squares forward from its first rank
        EnPassant = 1 << 2,
        Castles = 1 << 3, // the king castles; the rook goes with it
    };

    Square from = 0;
    Square to = 0;
    quint8 promotion = NoPiece; // the Kind a pawn becomes, or NoPiece
    quint8 flags = 0;

    bool is(Flag flag) const { return flags & flag; }
    // A castling's king goes toward the h-file kingside.
    bool isKingside() const { return to > from; }
    friend bool operator==(const Move &a, const Move &b)
    {
        return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
    }
    friend bool operator!=(const Move &a, const Move &b) { return !(a == b); }
};

} // namespace Chess

#endif // CHESS_MOVE_H
