// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_FEN_H
#define CHESS_FEN_H

#include <QString>
#include <QStringView>

#include <optional>

#include "chess/position.h"

// Positions in Forsyth-Edwards Notation, the text that chess programs exchange: the pieces rank
// by rank from rank 8 down, each from file a to file h, then who moves, castling rights, the en
// passant square, and two move counters.
namespace Chess::Fen {

// The position as a FEN of six fields, apart by single spaces, with its fields as they are.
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
Reading read(QStringView text);

} // namespace Chess::Fen

#endif // CHESS_FEN_H
