// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISION_SQUARETILE_H
#define VISION_SQUARETILE_H

#include <QRectF>

#include <array>

#include "vision/grayimage.h"

namespace Vision {

// One square of a board as the classifier sees it: TileSize by TileSize samples, each the mean of
// the pixels it covers, shifted and scaled so that the square's own mean is 0 and its spread 1.
// Whatever its size, colours and lighting, every square comes to the classifier alike; the tools
// that train it cut their tiles with this same function.
constexpr int TileSize = 32;
using SquareTile = std::array<float, TileSize * TileSize>;

// The least spread a tile is scaled by, in units of the full range of grey: an empty square's
// noise and JPEG ringing stay small instead of being blown up to a pattern.
constexpr float LeastTileSpread = 0.05f;

// The tile of `square`, in the picture's pixels; parts outside the picture read as its edge.
SquareTile squareTile(const GrayImage &image, const QRectF &square);

// The two steps of squareTile(): the samples, each a mean from 0 to 1; then shifted and scaled.
// The training tools keep the samples as bytes and scale them as the program does.
SquareTile sampleSquare(const GrayImage &image, const QRectF &square);
void normalizeTile(SquareTile &tile);

} // namespace Vision

#endif // VISION_SQUARETILE_H
