// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SEENBOARDS_H
#define SEENBOARDS_H

// Boards as the classifier might read them, written as FEN's placement field: the vision suites'
// helpers.

#include <QString>

#include <optional>

#include "chess/fen.h"
#include "vision/seenboard.h"

// The board a placement shows, row by row from a8; an empty one for text that is no placement.
inline Vision::SeenBoard seenOf(const QString &placement)
{
    const std::optional<Chess::Position> position =
        Chess::Fen::read(placement + QStringLiteral(" w - - 0 1")).position;
    Vision::SeenBoard seen {};
    for (int at = 0; at < Chess::SquareCount; ++at)
        seen[at] = position ? position->at(Chess::Square(at)) : Chess::NoPiece;
    return seen;
}

#endif // SEENBOARDS_H
