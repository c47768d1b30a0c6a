// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markitem.h"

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

MarkItem::MarkItem(int kind, const QPainterPath &path, MarkColour colour, int alpha, qreal zValue)
    : QGraphicsPathItem(path), kind(kind)
{
    QColor fill = QColor::fromRgb(MarkColours[int(colour)]);
    fill.setAlpha(alpha);
    setBrush(fill);
    setPen(Qt::NoPen);
    setZValue(zValue);
    setFlags({});
    setAcceptedMouseButtons(Qt::NoButton);
}

MarkItem *MarkItem::square(quint32 square, MarkColour colour)
{
    QPainterPath path;
    path.addRect(TileSize * (square % Columns), TileSize * (square / Columns), TileSize, TileSize);
    return new MarkItem(MarkSquareType, path, colour, MarkSquareAlpha, MarkSquareZValue);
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
    return new MarkItem(MarkArrowType, path, colour, MarkArrowAlpha, MarkArrowZValue);
}

void MarkItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QGraphicsPathItem::paint(painter, option, widget);
}
