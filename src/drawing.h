// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef DRAWING_H
#define DRAWING_H

#include <QByteArray>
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

    QList<Element> elements;

    // Adds `shape`; a stroke of the same path as the fill just before it joins that fill, as one
    // shape filled and then stroked.
    void add(const Shape &shape);

    bool isEmpty() const { return elements.isEmpty(); }

    // The places to which a file keeps the coordinates of a symbol of `bounds`: one, a tenth of
    // a unit, a five-hundredth of a board's square and 0.02 mm in print, finer than a printer's
    // dot; two for a symbol under five units.
    static int decimalsOf(const QRectF &bounds);
    // What the drawing covers, strokes included.
    QRectF bounds() const;
};

// A drawing of its own, named so that a file refers to it by name.
struct Drawing::Symbol
{
    QString name;
    Drawing drawing;
};

// Writes `value` in a file's shortest form, to `decimals` places: "12", "0.5", "-3.25".
void appendNumber(QByteArray &out, qreal value, int decimals = 2);

#endif // DRAWING_H
