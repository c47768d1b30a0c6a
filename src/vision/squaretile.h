// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISION_SQUARETILE_H
#define VISION_SQUARETILE_H

#include <QRectF>

#include <array>
#include <vector>

#include "chess/squares.h"
#include "vision/grayimage.h"

namespace Vision {

// One square of a board as the classifier sees it: TileSize by TileSize samples, each the mean of
// the pixels it covers, shifted and scaled so that the board's mean is 0 and its spread 1.
// Whatever its size, colours and lighting, every board comes to the classifier alike, and each
// square keeps how light it is against the rest: what tells a white piece from a black one
// drawn with much white in it. The tools that train it cut their tiles with these same functions.
constexpr int TileSize = 32;
using SquareTile = std::array<float, TileSize * TileSize>;
// A board's Chess::SquareCount squares, row by row from the picture's top, each from its left;
// on the heap, for a board's tiles are a quarter of a megabyte.
using BoardTiles = std::vector<SquareTile>;

// The least spread a tile is scaled by, in units of the full range of grey: an empty square's
// noise and JPEG ringing stay small instead of being blown up to a pattern.
constexpr float LeastTileSpread = 0.05f;

// What samples are shifted by and then scaled by.
struct TileScale
{
    float mean = 0;
    float spread = 1;
};

// The tiles of the board at `board`, in the picture's pixels, scaled by the whole board's samples.
BoardTiles boardTiles(const GrayImage &image, const QRectF &board);
// The tile of `square` alone, scaled by its own samples, as a glyph is.
SquareTile squareTile(const GrayImage &image, const QRectF &square);

// The steps of those: the samples, each a mean from 0 to 1, where parts outside the picture read
// as its edge; the scale of a board's samples, or of one tile's; and the shift and scale. The
// training tools keep the samples as bytes, with the scale, and scale them as the program does.
SquareTile sampleSquare(const GrayImage &image, const QRectF &square);
BoardTiles sampleBoard(const GrayImage &image, const QRectF &board);
TileScale scaleOf(const BoardTiles &samples);
TileScale scaleOf(const SquareTile &samples);
void applyScale(SquareTile &tile, TileScale scale);

} // namespace Vision

#endif // VISION_SQUARETILE_H
