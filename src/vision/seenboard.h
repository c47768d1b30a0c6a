// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISION_SEENBOARD_H
#define VISION_SEENBOARD_H

#include <array>

#include "chess/squares.h"
#include "vision/squareclassifier.h"
#include "vision/squaretile.h"

namespace Vision {

// The pieces as the picture shows them, row by row from its top, each from its left.
using SeenBoard = std::array<Chess::Piece, Chess::SquareCount>;
// Each square's scores, in the same order.
using BoardScores = std::array<SquareScores, Chess::SquareCount>;
// Whether each square's reading is sure, in the same order.
using SureSquares = std::array<bool, Chess::SquareCount>;
// How light the middle of each square's tile is, where a piece's body stands, in the same order.
using SquareLightness = std::array<float, Chess::SquareCount>;

// The mean of the middle half of a tile, each way.
float middleLightness(const SquareTile &tile);

// A reading kept to what a diagram allows, whichever side is at the bottom: no pawn on the first
// or last rank; a king of each side, on the square likeliest to hold it; and no side with more
// pieces than a game can give it, where an unsure square's next likeliest reading mends that.
// When the classifier reads both kings as one side's, the lighter is White's. A square the rules
// change is one to check.
void keepToTheRules(const BoardScores &scores, const SquareLightness &lightness, SeenBoard &seen,
                    SureSquares &sure);

class MaterialPrior;

// A reading whose counts of pieces games seldom leave, mended where unsure pieces are likelier
// the other side's: a piece at a time changes side, where the rise in the chance of the board's
// counts in games outweighs the fall in the classifier's chance, and never so that a side has
// more than a game can give it. A king keeps its side, and a sure square its reading.
void keepToLikelyMaterial(const BoardScores &scores, const MaterialPrior &prior, SeenBoard &seen,
                          const SureSquares &sure);

// How many of a side's pieces no game could have left it: beyond sixteen, and beyond what its
// missing pawns could have been promoted to. Two bishops on squares of one colour take a
// promotion, as a second queen does.
int surplusOf(const SeenBoard &seen, Chess::Side side);

// Whether the picture shows White at the bottom, as the pawns and kings say. A board that says
// neither is seen from White.
bool whiteAtBottom(const SeenBoard &seen);

} // namespace Vision

#endif // VISION_SEENBOARD_H
