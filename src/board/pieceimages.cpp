// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/pieceimages.h"

#include <QtMath>

#include <algorithm>

namespace {

// The finest variant drawn: name@3x.png.
constexpr int LargestVariant = 3;

// ":/white_king.png" drawn at 2 is ":/white_king@2x.png".
QString variantPath(const QString &path, int scale)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.left(dot) + QStringLiteral("@%1x").arg(scale) + path.mid(dot);
}

} // namespace

namespace PieceImages {

QPixmap forRatio(const QString &path, qreal ratio)
{
    if (ratio <= 1)
        return QPixmap(path);

    int drawnAt = std::min(qCeil(ratio), LargestVariant);
    QPixmap pixmap(variantPath(path, drawnAt));
    if (pixmap.isNull()) {
        // No variant: the plain image, scaled up.
        drawnAt = 1;
        pixmap = QPixmap(path);
        if (pixmap.isNull())
            return pixmap;
    }
    if (qFuzzyCompare(ratio, qreal(drawnAt))) {
        pixmap.setDevicePixelRatio(drawnAt);
        return pixmap;
    }
    // Whole device pixels: the ratio set is the one that makes them cover the same units.
    const QSizeF units = QSizeF(pixmap.size()) / drawnAt;
    const QSize pixels = (units * ratio).toSize();
    pixmap = pixmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(pixels.width() / units.width());
    return pixmap;
}

} // namespace PieceImages
