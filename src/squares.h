// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SQUARES_H
#define SQUARES_H

#include <QtGlobal>

// The part of the board's vocabulary that needs nothing to draw with: squares, sides and the
// colours of marks by name. The units without widgets (FEN, marks, the chess rules, PGN) build on
// it alone; board.h adds what drawing the board needs.
namespace Board {

// Column 0 is file a, row 0 is rank 8; a square's tile ID is 8 * row + column, so a8 is 0 and h1
// is 63.
constexpr quint32 Columns = 8;
constexpr quint32 Rows = 8;
constexpr quint32 TileCount = Columns * Rows;

constexpr quint32 tileId(quint32 column, quint32 row) { return row * Columns + column; }

} // namespace Board

// The two sides: whose pieces, who moves, whose pieces the view shows at the bottom.
enum class Side { White, Black };

constexpr Side otherSide(Side side) { return side == Side::White ? Side::Black : Side::White; }

// The four colours of marks, with the usual meanings of diagrams: idea, threat, alternative, and
// one more.
enum class MarkColour { Green, Red, Yellow, Blue };
constexpr int MarkColourCount = 4;

#endif // SQUARES_H
