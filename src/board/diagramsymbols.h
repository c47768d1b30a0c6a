// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef DIAGRAMSYMBOLS_H
#define DIAGRAMSYMBOLS_H

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QRawFont>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>

#include "drawing/drawing.h"

class QSvgRenderer;

// What every diagram draws alike, made once for the program's life and shared by every diagram
// after: the pieces' outline files read, the glyphs' outlines, and the symbols of pieces, of
// glyphs and of a board's labels. Diagrams of the same board place the same symbols, which a
// file then writes once; and a piece's outline file or a glyph's hinting program costs more to
// run than what it draws.
class DiagramSymbols
{
public:
    // A label of the board as its symbol shows it: its text, font and colour, and where the
    // view puts it.
    struct Label
    {
        QString text;
        QFont font;
        QRgb colour;
        QTransform toView;

        friend bool operator==(const Label &a, const Label &b)
        {
            return a.text == b.text && a.font == b.font && a.colour == b.colour &&
                a.toView == b.toView;
        }
        friend size_t qHash(const Label &label, size_t seed = 0)
        {
            return qHashMulti(seed, label.text, label.font, label.colour, label.toView);
        }
    };

    static DiagramSymbols &shared();

    // A piece's outline file read, or none where it cannot be read.
    QSvgRenderer *outlines(const QString &file);
    // A glyph's outline, as the font gives it.
    QPainterPath glyphOutline(const QRawFont &font, quint32 glyph);
    // A glyph filled with `colour`, as a symbol of its own.
    std::shared_ptr<const Drawing::Symbol> glyph(const QRawFont &font, quint32 glyph,
                                                 const QColor &colour);
    // The symbol of these labels, which `draw` draws the first time.
    std::shared_ptr<const Drawing::Symbol> labels(const QList<Label> &labels,
                                                  const std::function<Drawing()> &draw);
    // The symbol of a piece's outline file at `size`, which `make` makes the first time.
    std::shared_ptr<const Drawing::Symbol>
    piece(const QString &file, const QSizeF &size,
          const std::function<std::shared_ptr<const Drawing::Symbol>()> &make);

    // The symbol of a hatched square `side` units wide, which `make` makes the first time.
    std::shared_ptr<const Drawing::Symbol>
    hatching(qreal side, const std::function<std::shared_ptr<const Drawing::Symbol>()> &make);

private:
    // A glyph of a font at its size, drawn with its hinting.
    struct Glyph
    {
        QString family;
        QString style;
        qreal pixelSize;
        int hinting;
        quint32 index;

        friend bool operator==(const Glyph &a, const Glyph &b)
        {
            return a.family == b.family && a.style == b.style && a.pixelSize == b.pixelSize &&
                a.hinting == b.hinting && a.index == b.index;
        }
        friend size_t qHash(const Glyph &glyph, size_t seed = 0)
        {
            return qHashMulti(seed, glyph.family, glyph.style, glyph.pixelSize, glyph.hinting,
                              glyph.index);
        }
    };
    static Glyph glyphOf(const QRawFont &font, quint32 glyph);

    QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    QHash<Glyph, QPainterPath> glyphOutlines;
    QHash<std::pair<Glyph, QRgb>, std::shared_ptr<const Drawing::Symbol>> glyphSymbols;
    QHash<QList<Label>, std::shared_ptr<const Drawing::Symbol>> labelSymbols;
    QHash<std::pair<QString, std::pair<qreal, qreal>>, std::shared_ptr<const Drawing::Symbol>>
        pieceSymbols;
    QHash<qreal, std::shared_ptr<const Drawing::Symbol>> hatchingSymbols;
};

#endif // DIAGRAMSYMBOLS_H
