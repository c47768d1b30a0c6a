// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef LIFTEDPIECEITEM_H
#define LIFTEDPIECEITEM_H

#include <QGraphicsPixmapItem>

#include "board/board.h"

// The piece that a drag carries, drawn under the pointer over everything on the board, at the
// screen's pixels. It is of a type of its own, takes no clicks and cannot be selected, so that the
// board's records and the selection never see it.
class LiftedPieceItem : public QGraphicsPixmapItem
{
public:
    // The image `image`, drawn for a view of `devicePixelRatio`, shown there pixel for pixel: it
    // covers a piece's 46 units, within a pixel where the ratio makes them no whole pixels.
    LiftedPieceItem(const QPixmap &image, qreal devicePixelRatio);

    int type() const override { return Board::LiftedPieceType; }

    // Puts the piece's middle at a point of the scene, the corner of its image on a whole device
    // pixel of a view that maps the scene to its device pixels by `sceneToPixels`, so that it
    // is as crisp as the pieces on their squares.
    void carryTo(const QPointF &scenePosition, const QTransform &sceneToPixels);
};

#endif // LIFTEDPIECEITEM_H
