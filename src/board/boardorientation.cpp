// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/boardorientation.h"

namespace {

// Half a turn. QTransform makes it exactly, without rounding: a piece turned twice is drawn
// unscaled, pixel for pixel.
constexpr qreal HalfTurn = 180;

} // namespace

QTransform BoardOrientation::view() const
{
    return side == Side::White ? QTransform() : QTransform().rotate(HalfTurn);
}

QTransform BoardOrientation::upright(const QPointF &centre) const
{
    if (side == Side::White)
        return QTransform();
    return QTransform::fromTranslate(centre.x(), centre.y())
        .rotate(HalfTurn)
        .translate(-centre.x(), -centre.y());
}

ArrowDirection BoardOrientation::onBoard(ArrowDirection onScreen) const
{
    return side == Side::White ? onScreen : opposite(onScreen);
}

QPointF BoardOrientation::onBoard(const QPointF &fromWhite) const
{
    // Half a turn about the board's middle.
    if (side == Side::White)
        return fromWhite;
    return QPointF(Board::SceneSize, Board::SceneSize) - fromWhite;
}
