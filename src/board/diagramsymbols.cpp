// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/diagramsymbols.h"

#include <QSvgRenderer>

// Caches keyed by value in the one instance that shared() returns, so equal keys give back the
// same symbol object. Entries are made at first use and never removed. glyph() builds on
// glyphOutline(), so one outline serves a glyph in all its colours, while labels(), piece() and
// hatching() call back for a drawing when they hold none for the key.
DiagramSymbols &DiagramSymbols::shared()
{
    static DiagramSymbols symbols;
    return symbols;
}

QSvgRenderer *DiagramSymbols::outlines(const QString &file)
{
    std::shared_ptr<QSvgRenderer> &renderer = renderers[file];
    if (!renderer)
        renderer = std::make_shared<QSvgRenderer>(file);
    // A file that fails to load keeps its invalid renderer, so later calls return null without
    // reading it again. The hash keeps ownership of the pointer.
    return renderer->isValid() ? renderer.get() : nullptr;
}

DiagramSymbols::Glyph DiagramSymbols::glyphOf(const QRawFont &font, quint32 glyph)
{
    return {font.familyName(), font.styleName(), font.pixelSize(), int(font.hintingPreference()),
            glyph};
}

QPainterPath DiagramSymbols::glyphOutline(const QRawFont &font, quint32 glyph)
{
    const Glyph key = glyphOf(font, glyph);
    auto found = glyphOutlines.constFind(key);
    if (found == glyphOutlines.cend())
        found = glyphOutlines.insert(key, font.pathForGlyph(glyph));
    return *found;
}

std::shared_ptr<const Drawing::Symbol> DiagramSymbols::glyph(const QRawFont &font, quint32 glyph,
                                                             const QColor &colour)
{
    // This reference stays good below because glyphOutline() adds to another hash.
    std::shared_ptr<const Drawing::Symbol> &symbol =
        glyphSymbols[{glyphOf(font, glyph), colour.rgba()}];
    if (!symbol) {
        Drawing drawn;
        drawn.elements << Drawing::Shape {glyphOutline(font, glyph), colour, QPen(Qt::NoPen)};
        symbol = std::make_shared<const Drawing::Symbol>(
            Drawing::Symbol {QStringLiteral("g%1").arg(glyph), drawn});
    }
    return symbol;
}

std::shared_ptr<const Drawing::Symbol> DiagramSymbols::labels(const QList<Label> &labels,
                                                              const std::function<Drawing()> &draw)
{
    // The order of the labels is part of the key. `draw` runs while this reference into
    // labelSymbols is held, so it must not call labels() itself.
    std::shared_ptr<const Drawing::Symbol> &symbol = labelSymbols[labels];
    if (!symbol)
        symbol = std::make_shared<const Drawing::Symbol>(
            Drawing::Symbol {QStringLiteral("labels"), draw()});
    return symbol;
}

std::shared_ptr<const Drawing::Symbol>
DiagramSymbols::piece(const QString &file, const QSizeF &size,
                      const std::function<std::shared_ptr<const Drawing::Symbol>()> &make)
{
    std::shared_ptr<const Drawing::Symbol> &symbol =
        pieceSymbols[{file, {size.width(), size.height()}}];
    // If `make` returns null the entry stays empty, and the next call makes it again.
    if (!symbol)
        symbol = make();
    return symbol;
}

std::shared_ptr<const Drawing::Symbol>
DiagramSymbols::hatching(qreal side,
                         const std::function<std::shared_ptr<const Drawing::Symbol>()> &make)
{
    std::shared_ptr<const Drawing::Symbol> &symbol = hatchingSymbols[side];
    if (!symbol)
        symbol = make();
    return symbol;
}
