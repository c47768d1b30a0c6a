// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef FEN_H
#define FEN_H

#include <QList>
#include <QString>

#include <optional>

#include "squares.h"

// Positions in Forsyth-Edwards Notation, the text that chess programs exchange: the pieces rank
// by rank from rank 8 down, each from file a to file h, then who moves, castling rights, the en
// passant square, and two move counters.
namespace Fen {

// What stands on each square, by tile ID (a8 first, h1 last): a piece type (the palette's
// index, black king to pawn, then white) or nothing.
using Placement = QList<std::optional<quint32>>;

// Castling rights, in the order FEN writes them: KQkq.
enum CastlingRight : quint8 {
    WhiteKingside = 1 << 0,
    WhiteQueenside = 1 << 1,
    BlackKingside = 1 << 2,
    BlackQueenside = 1 << 3,
};

// The five fields after the placement. A position with no game behind it: White to move, no
// castling rights, no en passant square, " - - 0 1".
struct Fields
{
    Side sideToMove = Side::White;
    quint8 castling = 0; // CastlingRight flags
    std::optional<quint32> enPassant; // the tile ID of the square a pawn has just passed over
    quint32 halfmoveClock = 0;
    quint32 moveNumber = 1;
};

bool operator==(const Fields &a, const Fields &b);
inline bool operator!=(const Fields &a, const Fields &b) { return !(a == b); }

struct Position
{
    Placement placement = Placement(Board::TileCount);
    Fields fields;
};

// The position as a FEN of six fields, apart by single spaces.
QString write(const Position &position);

struct Reading
{
    std::optional<Position> position; // none when the text is no FEN
    QString problem; // why not, in a few words, when it is none
};

// Reads a FEN: all six fields or fewer, down to the pieces alone, with white space around it.
// Fields left out take their values from a position with no game behind it (Fields). Any
// placement of 0 to 64 pieces is taken, as a composed diagram need not be a legal game, and so
// are fields that do not fit it; fields after it, when present, must be well-formed.
Reading read(const QString &text);

// The fields, less what the placement no longer allows: a castling right whose king or rook is
// off its starting square, and an en passant square that no pawn has just passed over, that is
// occupied, or whose side no longer moves. The counters are kept.
Fields fitted(const Placement &placement, Fields fields);

} // namespace Fen

#endif // FEN_H
