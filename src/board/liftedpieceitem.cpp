// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/liftedpieceitem.h"

LiftedPieceItem::LiftedPieceItem(const QPixmap &image, qreal devicePixelRatio)
{
    // Held at one unit a pixel and scaled down by the view's own ratio, so that each of its
    // pixels is one of the screen's: it moves, and is never resampled on the way.
    QPixmap pixels = image;
    pixels.setDevicePixelRatio(1);
    setPixmap(pixels);
    setScale(1 / devicePixelRatio);
    setZValue(Board::LiftedPieceZValue);
    setAcceptedMouseButtons(Qt::NoButton);
}

void LiftedPieceItem::carryTo(const QPointF &scenePosition, const QTransform &sceneToPixels)
{
    setPos(scenePosition - boundingRect().center() * scale());
    // The image's corner as the view draws it, moved onto the nearest whole pixel.
    const QPointF corner = sceneToPixels.map(mapToScene(QPointF(0, 0)));
    const QPointF onGrid(qRound(corner.x()), qRound(corner.y()));
    const QTransform pixelsToScene = sceneToPixels.inverted();
    setPos(pos() + pixelsToScene.map(onGrid) - pixelsToScene.map(corner));
}
