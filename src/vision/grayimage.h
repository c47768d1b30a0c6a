// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISION_GRAYIMAGE_H
#define VISION_GRAYIMAGE_H

#include <QImage>
#include <QtGlobal>

#include <vector>

namespace Vision {

// A picture in grey levels, 0 black to 255 white, a byte a pixel row by row: what the board
// finder and the square classifier read. Colour tells a board's squares and pieces apart no
// better than lightness does, and a byte a pixel keeps a large screenshot small.
class GrayImage
{
public:
    GrayImage() = default;
    GrayImage(int width, int height);

    // The picture's lightness, with transparent pixels laid over white, as a page shows them.
    static GrayImage fromImage(const QImage &image);

    bool isNull() const { return pixels.empty(); }
    int width() const { return columns; }
    int height() const { return rows; }
    quint8 at(int x, int y) const { return pixels[std::size_t(y) * columns + x]; }
    const quint8 *row(int y) const { return pixels.data() + std::size_t(y) * columns; }
    quint8 *row(int y) { return pixels.data() + std::size_t(y) * columns; }

    // The pixels of `part`, which lies within the picture.
    GrayImage copy(const QRect &part) const;
    // Half the size each way, each pixel the mean of the four it stands for.
    GrayImage halved() const;
    // The picture as Qt's, for tests and tools to look at.
    QImage toImage() const;

private:
    int columns = 0;
    int rows = 0;
    std::vector<quint8> pixels;
};

} // namespace Vision

#endif // VISION_GRAYIMAGE_H
