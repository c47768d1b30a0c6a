// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef MARKITEM_H
#define MARKITEM_H

#include <QGraphicsPathItem>

#include "board/board.h"

// How a mark is drawn on the board: a coloured square, or an arrow between the middles of two
// squares. It is of an item type of its own, takes no clicks and cannot be selected, so that a
// click goes to the square, piece or arrow under it. An arrow is drawn smoothed, whatever the
// view's own render hints; a coloured square fills its square's own pixels, as the square does.
class MarkItem : public QGraphicsPathItem
{
public:
    static MarkItem *square(quint32 square, MarkColour colour);
    static MarkItem *arrow(quint32 from, quint32 to, MarkColour colour);
    // A square of the last move's tint, drawn as a coloured square is.
    static MarkItem *lastMoveSquare(quint32 square);

    // Keeps an arrow's smoothed drawing between repaints where the view's pixel ratio allows.
    void keepDrawingFor(qreal devicePixelRatio);

    int type() const override { return kind; }
    // The square it colours, or the squares its arrow runs from and to.
    quint32 from() const { return first; }
    quint32 to() const { return last; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    MarkItem(int kind, quint32 first, quint32 last, const QPainterPath &path, QRgb colour,
             int alpha, qreal zValue);

    int kind;
    quint32 first;
    quint32 last;
};

#endif // MARKITEM_H
