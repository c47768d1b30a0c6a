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
    // Each edge is worked out from the start rather than from the edge before, so rounding errors
    // don't add up. With start 10 and length 80 the edges run 10, 13, 15, 18: samples of three and
    // two pixels by turns, without gaps.
    for (int i = 0; i <= TileSize; ++i)
        at[i] = qBound(0, int(std::lround(start + length * i / TileSize)), limit);
    return at;
}

// The mean and spread of `count` tiles' samples together.
TileScale scaleOfTiles(const SquareTile *tiles, int count)
{
    double sum = 0;
    for (int t = 0; t < count; ++t)
        for (const float value : tiles[t])
            sum += value;
    const double samples = double(count) * TileSize * TileSize;
    const float mean = float(sum / samples);
    double squares = 0;
    for (int t = 0; t < count; ++t)
        for (const float value : tiles[t])
            squares += double(value - mean) * double(value - mean);
    // The floor also keeps applyScale() from dividing by zero on a flat tile. A spread of 0.01
    // becomes 0.05, so a sample 0.01 above the mean comes out as 0.2, not 1.
    return {mean, qMax(LeastTileSpread, float(std::sqrt(squares / samples)))};
}

} // namespace

BoardTiles boardTiles(const GrayImage &image, const QRectF &board)
{
    BoardTiles tiles = sampleBoard(image, board);
    // Taken from all the samples before any tile is changed; one scale for all of them keeps the
    // squares' lightness comparable.
    const TileScale scale = scaleOf(tiles);
    for (SquareTile &tile : tiles)
        applyScale(tile, scale);
    return tiles;
}

SquareTile squareTile(const GrayImage &image, const QRectF &square)
{
    SquareTile tile = sampleSquare(image, square);
    applyScale(tile, scaleOf(tile));
    return tile;
}

SquareTile sampleSquare(const GrayImage &image, const QRectF &square)
{
    SquareTile tile {};
    // A null picture has no last row or column to fall back on, so the tile stays all zeros.
    if (image.isNull())
        return tile;
    const std::array<int, TileSize + 1> xs = edges(square.x(), square.width(), image.width());
    const std::array<int, TileSize + 1> ys = edges(square.y(), square.height(), image.height());
    for (int ty = 0; ty < TileSize; ++ty) {
        // An edge may equal the height, one past the last row. In a picture 100 high, a square
        // wholly below it has all its edges at 100, so each sample reads row 99.
        const int top = qMin(ys[ty], image.height() - 1);
        // When a square has fewer than TileSize pixels a side, neighbouring edges coincide; a
        // sample then still covers one pixel, and the division below never meets zero.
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

BoardTiles sampleBoard(const GrayImage &image, const QRectF &board)
{
    BoardTiles tiles(Chess::SquareCount);
    // Left fractional, so that rounding to pixels happens only in edges() and the last squares
    // don't drift from the board.
    const QSizeF size(board.width() / Chess::Columns, board.height() / Chess::Rows);
    for (int at = 0; at < Chess::SquareCount; ++at) {
        const QPointF corner(board.x() + Chess::columnOf(Chess::Square(at)) * size.width(),
                             board.y() + Chess::rowOf(Chess::Square(at)) * size.height());
        tiles[at] = sampleSquare(image, QRectF(corner, size));
    }
    return tiles;
}

TileScale scaleOf(const BoardTiles &samples)
{
    return scaleOfTiles(samples.data(), int(samples.size()));
}

TileScale scaleOf(const SquareTile &samples) { return scaleOfTiles(&samples, 1); }

void applyScale(SquareTile &tile, TileScale scale)
{
    for (float &value : tile)
        value = (value - scale.mean) / scale.spread;
}

} // namespace Vision
