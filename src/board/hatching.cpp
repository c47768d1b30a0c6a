// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/hatching.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include "board/board.h"
#include "board/diagramsymbols.h"
#include "drawing/drawingrecorder.h"

namespace Hatching {

QPainterPath lines(qreal side)
{
    // Made once for each size: the cut costs more than drawing what it makes.
    static QHash<qreal, QPainterPath> made;
    if (const auto found = made.constFind(side); found != made.constEnd())
        return *found;
    // Each line a band of points with x + y near its own constant, the constants evenly apart
    // along an edge, half a period in from the corner so that the lines of neighbouring squares
    // meet; cut to the square.
    const qreal period = side / LinesPerSquare;
    const qreal halfAcross = LineWidth * M_SQRT2 / 2; // half the width, measured along an edge
    QPainterPath square;
    square.addRect(0, 0, side, side);
    QPainterPath bands;
    for (int k = 0; k < 2 * LinesPerSquare; ++k) {
        const qreal c = period * (k + 0.5);
        bands.addPolygon(QPolygonF({QPointF(c - halfAcross, 0), QPointF(c + halfAcross, 0),
                                    QPointF(c + halfAcross - side, side),
                                    QPointF(c - halfAcross - side, side)}));
        bands.closeSubpath();
    }
    return made[side] = bands.intersected(square);
}

QBrush brush(qreal pixelsPerUnit, const QColor &ground)
{
    // A board is coloured anew with every new board: its tile is drawn once for each screen.
    static QHash<std::pair<qreal, QRgb>, QBrush> made;
    const std::pair<qreal, QRgb> key {pixelsPerUnit, ground.rgba()};
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    // One square's lines a tile, drawn at the screen's pixels and mapped back to the square.
    const int pixels = qMax(1, qRound(Board::TileSize * pixelsPerUnit));
    QImage tile(pixels, pixels, QImage::Format_RGB32);
    tile.fill(ground);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(pixels) / Board::TileSize, qreal(pixels) / Board::TileSize);
    painter.fillPath(lines(Board::TileSize), QColor(Ink));
    painter.end();
    QBrush hatched(tile);
    // A brush of a colour picture draws the picture alone; its colour keeps the ground's.
    hatched.setColor(ground);
    hatched.setTransform(
        QTransform::fromScale(qreal(Board::TileSize) / pixels, qreal(Board::TileSize) / pixels));
    return made[key] = hatched;
}

bool isHatched(const QBrush &brush) { return brush.style() == Qt::TexturePattern; }

QColor groundOf(const QBrush &brush) { return brush.color(); }

void paint(QPainter *painter, const QRectF &square)
{
    DrawingRecorder *recorder = DrawingRecorder::of(painter);
    if (!recorder) {
        painter->fillPath(lines(square.width()).translated(square.topLeft()), QColor(Ink));
        return;
    }
    const std::shared_ptr<const Drawing::Symbol> symbol =
        DiagramSymbols::shared().hatching(square.width(), [&] {
            return DrawingRecorder::symbol(
                QStringLiteral("hatching"), square.size(),
                [&](QPainter *onto) { onto->fillPath(lines(square.width()), QColor(Ink)); });
        });
    recorder->place(symbol,
                    QTransform::fromTranslate(square.left(), square.top()) *
                        painter->combinedTransform());
}

} // namespace Hatching
