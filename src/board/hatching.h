// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef HATCHING_H
#define HATCHING_H

#include <QBrush>
#include <QColor>
#include <QPainterPath>

class QPainter;
class QRectF;

// The dark squares of a hatched board, as chess books print them: white, crossed by diagonal
// lines of ink from the bottom left to the top right.
//
// The lines are drawn from one outline of a square's lines. A file holds it once, as vectors,
// and places it on every dark square; the screen shows it as a brush of the same lines drawn at
// the screen's resolution, tiled square by square.
namespace Hatching {

// Lines across a square, so that neighbouring squares' lines meet at their edges.
constexpr int LinesPerSquare = 8;
// A line's width, in units of a square's fifty: 0.2 mm on the printed board's 10 mm squares,
// wider than the finest line a 300 dpi printer draws.
constexpr qreal LineWidth = 1;
constexpr QRgb Ink = qRgb(0, 0, 0);

// The lines of a square `side` units wide at the origin, as the outline to fill.
QPainterPath lines(qreal side);

// The brush of a hatched square, for a screen of `pixelsPerUnit`, on a ground of `ground`.
QBrush brush(qreal pixelsPerUnit, const QColor &ground);
// Whether a square's brush is that of a hatched square: the only squares drawn with a picture.
bool isHatched(const QBrush &brush);
// The colour between the lines of a hatched square's brush.
QColor groundOf(const QBrush &brush);

// Fills `square` with the lines, in a file as the symbol of a square's lines placed there.
void paint(QPainter *painter, const QRectF &square);

} // namespace Hatching

#endif // HATCHING_H
