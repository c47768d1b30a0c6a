// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef BOARDORIENTATION_H
#define BOARDORIENTATION_H

#include <QPointF>
#include <QTransform>

#include "board/board.h"

// The side the board is seen from. From White's side a8 is at the top left, as the scene is
// laid out; from Black's side the view turns the scene around, so that h1 is at the top left.
// The scene itself never changes: squares, tile IDs, arrows and the records stay as they are,
// and only pieces and labels are turned back on their own boxes, to stand upright.
class BoardOrientation
{
public:
    explicit BoardOrientation(Side bottom = Side::White) : side(bottom) { }
    // Whose pieces stand at the bottom of the view.
    Side bottom() const { return side; }

    // The view's transform.
    QTransform view() const;
    // The transform that keeps an item upright in the view: turned around the centre of the box
    // it is drawn in, given in the coordinates that the transform acts on.
    QTransform upright(const QPointF &centre) const;
    // The direction on the board of an arrow that points `onScreen` in the view.
    ArrowDirection onBoard(ArrowDirection onScreen) const;
    // The point of the scene that the view shows where it shows `fromWhite` from White's side.
    QPointF onBoard(const QPointF &fromWhite) const;

private:
    Side side = Side::White; // whose pieces start at the bottom of the view
};

#endif // BOARDORIENTATION_H
