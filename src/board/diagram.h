// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef DIAGRAM_H
#define DIAGRAM_H

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>

#include "drawing/drawing.h"

class QAbstractGraphicsShapeItem;
class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsTextItem;
class QImage;
class QPainter;
class QPainterPath;
class QSvgRenderer;

// The board as a diagram to print and publish: everything the board's scene shows, as the view
// shows it, drawn onto any painter at any size, and recorded for a vector file.
//
// Each item is drawn by its own paint(), in the scene's stacking order and at its place in the
// view, with no selection outline and no ground of the view around the board. Only three kinds are
// drawn otherwise. So that nothing in a vector file is a picture, a piece is drawn from the
// outlines its screen images are made from, and a label from its font's glyph outlines, placed as
// the label lays its text out; in a file, each piece's outlines and each glyph are written once
// and placed where they stand. And the lines the screen draws one pixel wide at any scale grow
// with the diagram, as wide as the screen draws them at 100%, so that they print.
class Diagram
{
public:
    // The file of outlines, an SVG file, of a piece item; none for an item that shows no piece.
    using PieceOutlines = std::function<QString(const QGraphicsPixmapItem *piece)>;

    // Of `scene` as a view with the transform `view` shows it.
    Diagram(QGraphicsScene *scene, const QTransform &view, PieceOutlines outlines);
    ~Diagram();
    Diagram(const Diagram &) = delete;
    Diagram &operator=(const Diagram &) = delete;

    // What the diagram covers, in the view's units at 100%: all that is drawn, in whole units,
    // with an even margin.
    QRectF bounds() const { return box; }
    // The size of a page of the diagram, in millimetres: the board's eight files 80 mm wide.
    QSizeF printSize() const;

    // Draws the diagram over `target` of the painter's device, scaled to fill it.
    void render(QPainter *painter, const QRectF &target);

    // The diagram recorded for a vector file: drawn over `target` of a device `size` units large,
    // at `resolution` units to the inch. Its pieces and labels are placed symbols of their
    // outlines, each written once in a file.
    Drawing recorded(const QSizeF &size, int resolution, const QRectF &target);
    // The diagram as a picture `width` pixels wide, transparent, drawn at that size from the
    // outlines.
    QImage image(int width);

private:
    QRectF itemBounds(QGraphicsItem *item) const;
    void paintItem(QPainter *painter, QGraphicsItem *item);
    void paintShape(QPainter *painter, const QAbstractGraphicsShapeItem *item);
    void paintLabel(QPainter *painter, const QGraphicsTextItem *label);
    void paintPiece(QPainter *painter, QGraphicsPixmapItem *piece);
    // The labels among `items`, as one symbol of their glyphs, in the view's units.
    std::shared_ptr<const Drawing::Symbol> labelsSymbol(const QList<QGraphicsItem *> &items) const;

    QGraphicsScene *scene;
    QTransform view;
    PieceOutlines outlines;
    QRectF box;
};

// The outlines of a label's text, where the label draws its glyphs, in the label's coordinates.
QPainterPath labelOutlines(const QGraphicsTextItem *label);

#endif // DIAGRAM_H
