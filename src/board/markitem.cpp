// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/markitem.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>

using namespace Board;

namespace {

QPointF middleOf(quint32 square)
{
    return QPointF(TileSize * (square % Columns) + TileSize / 2.0,
                   TileSize * (square / Columns) + TileSize / 2.0);
}

} // namespace

MarkItem::MarkItem(int kind, quint32 first, quint32 last, const QPainterPath &path, QRgb colour,
                   int alpha, qreal zValue)
    : QGraphicsPathItem(path), kind(kind), first(first), last(last)
{
    QColor fill = QColor::fromRgb(colour);
    fill.setAlpha(alpha);
    setBrush(fill);
    setPen(Qt::NoPen);
    setZValue(zValue);
    setFlags({});
    setAcceptedMouseButtons(Qt::NoButton);
}

namespace {

QPainterPath squarePath(quint32 square)
{
    QPainterPath path;
    path.addRect(TileSize * (square % Columns), TileSize * (square / Columns), TileSize, TileSize);
    return path;
}

} // namespace

MarkItem *MarkItem::square(quint32 square, MarkColour colour)
{
    return new MarkItem(MarkSquareType, square, square, squarePath(square),
                        MarkColours[int(colour)], MarkSquareAlpha, MarkSquareZValue);
}

MarkItem *MarkItem::lastMoveSquare(quint32 square)
{
    return new MarkItem(LastMoveType, square, square, squarePath(square), LastMoveColour,
                        LastMoveAlpha, LastMoveZValue);
}

MarkItem *MarkItem::arrow(quint32 from, quint32 to, MarkColour colour)
{
    // A shaft from the first square's middle, and a head whose tip stops short of the second's.
    const QPointF start = middleOf(from);
    const QLineF line(start, middleOf(to));
    const QPointF along = line.unitVector().p2() - line.unitVector().p1();
    const QPointF across(-along.y(), along.x());
    const QPointF tip = line.p2() - along * MarkArrowShortOfMiddle;
    const QPointF base = tip - along * MarkArrowHeadLength;
    const QPointF shaft = across * (MarkArrowShaftWidth / 2);
    const QPointF head = across * (MarkArrowHeadWidth / 2);
    QPainterPath path;
    path.addPolygon(QPolygonF(
        {start + shaft, base + shaft, base + head, tip, base - head, base - shaft, start - shaft}));
    path.closeSubpath();
    auto *item = new MarkItem(MarkArrowType, from, to, path, MarkColours[int(colour)],
                              MarkArrowAlpha, MarkArrowZValue);
    // Drawn once at the view's own pixels and kept: smoothing a path costs far more than a
    // square's fill, and fifty arrows would make a repaint ten times slower.
    item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    return item;
}

void MarkItem::keepDrawingFor(qreal devicePixelRatio)
{
    // Smoothing a path costs far more than a square's fill: fifty arrows drawn anew make a
    // repaint ten times slower. So an arrow is drawn once at the view's pixels and kept, where the
    // view's pixels fall on whole scene units; at a fractional ratio a kept drawing would be put
    // down up to a pixel off from where the view draws the board around it, in the view and in
    // its pictures alike, so it is drawn each time.
    const bool whole = qFuzzyCompare(devicePixelRatio, qreal(qRound(devicePixelRatio)));
    setCacheMode(kind == MarkArrowType && whole ? DeviceCoordinateCache : NoCache);
}

void MarkItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (kind != MarkArrowType) {
        // The raster engine's fast path for a rectangle: the tint covers just the square's
        // pixels, at a fraction of a smoothed path's cost.
        painter->fillRect(path().boundingRect(), brush());
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    QGraphicsPathItem::paint(painter, option, widget);
}
