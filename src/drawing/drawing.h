// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef DRAWING_H
#define DRAWING_H

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QString>
#include <QTransform>

#include <memory>
#include <variant>

// A vector drawing kept to be written as SVG or PDF: filled and stroked paths, drawings placed by
// reference, and runs of text, in the order they were drawn, each in the drawing's coordinates.
//
// A drawing placed by reference, a symbol, is written once in a file however often it is placed:
// a piece's outlines, a label's glyph.
class Drawing
{
public:
    struct Symbol;

    // A path, filled with `fill` unless that is transparent, then stroked with `stroke` unless
    // that has no pen. The stroke's width is in the drawing's coordinates.
    struct Shape
    {
        QPainterPath path;
        QColor fill;
        QPen stroke;
    };

    // A symbol drawn with its coordinates mapped by `transform`.
    struct Placement
    {
        std::shared_ptr<const Symbol> symbol;
        QTransform transform;
    };

    // Glyphs of one font in one colour, each at its position on the baseline, mapped by
    // `transform`, with the characters each stands for.
    struct Text
    {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        QStringList characters;
        QColor colour;
        QTransform transform;
    };

    using Element = std::variant<Shape, Placement, Text>;
    using Elements = QList<Element>;

    Elements elements;

    // Adds `shape`; a stroke of the same path as the fill just before it joins that fill, as one
    // shape filled and then stroked.
    void add(const Shape &shape);

    bool isEmpty() const { return elements.isEmpty(); }

    // What the drawing covers, strokes included.
    QRectF bounds() const;
};

// A drawing of its own, named so that a file refers to it by name.
struct Drawing::Symbol
{
    QString name;
    Drawing drawing;
};

#endif // DRAWING_H
