// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vision/squaretile.h"

#include <cmath>

namespace Vision {

namespace {

// The pixel columns (or rows) each sample covers: at least one, and within the picture.
std::array<int, TileSize + 1> edges(double start, double length, int limit)
{
    std::array<int, TileSize + 1> at {};
    for (int i = 0; i <= TileSize; ++i)
        at[i] = qBound(0, int(std::lround(start + length * i / TileSize)), limit);
    return at;
}

} // namespace

SquareTile squareTile(const GrayImage &image, const QRectF &square)
{
    SquareTile tile = sampleSquare(image, square);
    normalizeTile(tile);
    return tile;
}

SquareTile sampleSquare(const GrayImage &image, const QRectF &square)
{
    SquareTile tile {};
    if (image.isNull())
        return tile;
    const std::array<int, TileSize + 1> xs = edges(square.x(), square.width(), image.width());
    const std::array<int, TileSize + 1> ys = edges(square.y(), square.height(), image.height());
    for (int ty = 0; ty < TileSize; ++ty) {
        const int top = qMin(ys[ty], image.height() - 1);
        const int bottom = qMax(ys[ty + 1], top + 1);
        for (int tx = 0; tx < TileSize; ++tx) {
            const int left = qMin(xs[tx], image.width() - 1);
            const int right = qMax(xs[tx + 1], left + 1);
            int total = 0;
            for (int y = top; y < bottom; ++y) {
                const quint8 *line = image.row(y);
                for (int x = left; x < right; ++x)
                    total += line[x];
            }
            const float value = float(total) / float((bottom - top) * (right - left)) / 255.0f;
            tile[ty * TileSize + tx] = value;
        }
    }
    return tile;
}

void normalizeTile(SquareTile &tile)
{
    double sum = 0;
    for (const float value : tile)
        sum += value;
    const float mean = float(sum / tile.size());
    double squares = 0;
    for (const float value : tile)
        squares += double(value - mean) * double(value - mean);
    const float spread = qMax(LeastTileSpread, float(std::sqrt(squares / tile.size())));
    for (float &value : tile)
        value = (value - mean) / spread;
}

} // namespace Vision
