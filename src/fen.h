// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef FEN_H
#define FEN_H

#include <QList>
#include <QString>

#include <optional>

// Positions in Forsyth-Edwards Notation, the text that chess programs exchange: the pieces rank
// by rank from rank 8 down, each from file a to file h, then who moves, castling rights, the en
// passant square, and two move counters.
namespace Fen {

// What stands on each square, by tile ID (a8 first, h1 last): a piece type (the palette's
// index, black king to pawn, then white) or nothing.
using Placement = QList<std::optional<quint32>>;

// The position as a FEN: the pieces, then " w - - 0 1", as a composed diagram has no game
// behind it.
QString write(const Placement &placement);

struct Reading
{
    std::optional<Placement> placement; // none when the text is no FEN
    QString problem; // why not, in a few words, when it is none
};

// Reads a FEN: all six fields or fewer, down to the pieces alone, with white space around it.
// Any placement of 0 to 64 pieces is taken, as a composed diagram need not be a legal game;
// fields after it, when present, must be well-formed.
Reading read(const QString &text);

} // namespace Fen

#endif // FEN_H
