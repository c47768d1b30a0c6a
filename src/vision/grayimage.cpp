// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "vision/grayimage.h"

namespace Vision {

// Turns a Qt picture into one packed buffer of grey bytes, and cuts, halves or converts that
// buffer back. Each operation that makes a GrayImage sizes it through this constructor and then
// fills it row by row, leaving its source unchanged. A negative size counts as 0.
GrayImage::GrayImage(int width, int height)
    : columns(qMax(0, width)), rows(qMax(0, height)),
      pixels(std::size_t(columns) * std::size_t(rows))
{ }

GrayImage GrayImage::fromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    // This format keeps colour unmultiplied by alpha, as the blend below needs, and lets each scan
    // line be read as QRgb.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    GrayImage gray(argb.width(), argb.height());
    for (int y = 0; y < gray.rows; ++y) {
        const auto *source = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        quint8 *target = gray.row(y);
        for (int x = 0; x < gray.columns; ++x) {
            const QRgb pixel = source[x];
            // Rec. 601 luma, in integers; then over white by the pixel's alpha.
            const int luma = (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
            const int alpha = qAlpha(pixel);
            // The 127 rounds to nearest: luma 100 at alpha 128 gives 45312 / 255, so 177; alpha 0
            // gives 255 whatever the colour.
            target[x] = quint8((luma * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
    return gray;
}

GrayImage GrayImage::copy(const QRect &part) const
{
    GrayImage piece(part.width(), part.height());
    for (int y = 0; y < piece.rows; ++y)
        std::copy_n(row(part.y() + y) + part.x(), piece.columns, piece.row(y));
    return piece;
}

GrayImage GrayImage::halved() const
{
    // An odd last column or row is dropped: 5 by 3 becomes 2 by 1.
    GrayImage half(columns / 2, rows / 2);
    for (int y = 0; y < half.rows; ++y) {
        const quint8 *upper = row(2 * y);
        const quint8 *lower = row(2 * y + 1);
        quint8 *target = half.row(y);
        for (int x = 0; x < half.columns; ++x)
            target[x] =
                quint8((upper[2 * x] + upper[2 * x + 1] + lower[2 * x] + lower[2 * x + 1] + 2) / 4);
    }
    return half;
}

QImage GrayImage::toImage() const
{
    QImage image(columns, rows, QImage::Format_Grayscale8);
    // Row by row, since QImage may pad its scan lines and this buffer does not.
    for (int y = 0; y < rows; ++y)
        std::copy(row(y), row(y) + columns, image.scanLine(y));
    return image;
}

} // namespace Vision
