// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/pdfdrawingcontent.h"

#include "drawing/numberformat.h"
#include "drawing/pdfresources.h"
#include "drawing/pdftype3font.h"

namespace {

// The least move along a run of text, in glyph units, that is written: a smaller one is
// rounding, not kerning.
constexpr qreal LeastKerning = 0.05;

} // namespace

void PdfDrawingContent::draw(const Drawing &drawing)
{
    // The order of the elements is the order of painting: a later one covers those before it.
    for (const Drawing::Element &element : drawing.elements) {
        if (const auto *drawn = std::get_if<Drawing::Shape>(&element))
            shape(*drawn);
        else if (const auto *placed = std::get_if<Drawing::Placement>(&element))
            placement(*placed);
        else if (const auto *shown = std::get_if<Drawing::Text>(&element))
            text(*shown);
    }
}

void PdfDrawingContent::setOpacities(qreal fill, qreal stroke)
{
    if (stream.hasOpacities(fill, stroke))
        return;
    stream.setExtGState(resources.extGState(fill, stroke), fill, stroke);
    // Marks that the stream now names something from the resources.
    used = true;
}

void PdfDrawingContent::shape(const Drawing::Shape &shape)
{
    const bool fills = shape.fill.alpha() > 0;
    const bool strokes = shape.stroke.style() != Qt::NoPen;
    // A part that is not painted asks for an opacity of 1: a half transparent fill without a
    // stroke needs the pair 0.5 and 1.
    setOpacities(fills ? shape.fill.alphaF() : 1, strokes ? shape.stroke.color().alphaF() : 1);
    if (fills)
        stream.setFillColour(shape.fill);
    if (strokes) {
        stream.setStrokeColour(shape.stroke.color());
        stream.setLine(shape.stroke);
    }
    // The settings all come before the path, as the format allows none between a path's
    // construction and its painting.
    stream.appendPath(shape.path);
    stream.paintPath(fills, strokes, shape.path.fillRule() == Qt::OddEvenFill);
}

void PdfDrawingContent::placement(const Drawing::Placement &placement)
{
    // A symbol's content starts out taking its opacities to be whole. Without this it would be
    // painted with those of the shape or text before it.
    setOpacities(1, 1);
    if (symbols == Symbols::Inline) {
        const Drawing &drawn = placement.symbol->drawing;
        // The symbol gets a stream with places to suit its own size, and symbols placed within it
        // are written inline in turn.
        PdfDrawingContent inner(resources, NumberFormat::symbolDecimals(drawn.bounds()),
                                Symbols::Inline);
        inner.draw(drawn);
        // What the inner content names has to be found in the resources of the stream that now
        // holds it.
        used = used || inner.used;
        stream.drawInline(placement.transform, inner.stream);
        return;
    }
    const QByteArray form = resources.form(placement.symbol);
    used = true;
    stream.drawXObject(placement.transform, form);
}

void PdfDrawingContent::text(const Drawing::Text &text)
{
    setOpacities(text.colour.alphaF(), 1);
    stream.setFillColour(text.colour);
    stream.beginText();
    used = true;
    const qreal size = text.font.pixelSize();
    const PdfType3Font *current = nullptr;
    qreal expected = 0; // where the next glyph goes unless moved
    for (qsizetype i = 0; i < text.glyphs.size(); ++i) {
        const quint32 glyph = text.glyphs.at(i);
        // Asked for each glyph, as the glyphs of one text may be spread over several fonts.
        PdfType3Font &font = resources.fontFor(text.font, glyph);
        const int code = font.codeOf(glyph, text.characters.value(i));
        const QPointF at = text.positions.at(i);
        const qreal apart = at.x() - expected;
        const qreal apartInGlyphUnits = apart * PdfType3Font::GlyphUnits / size;
        // The first glyph always starts a run, as no font is current yet, so a move or a code
        // never comes outside one. The matrix turns y over at the glyph's origin, which stands the
        // glyph upright where y runs downwards.
        if (&font != current || qAbs(apart) > size) {
            // The text set anew where the font changes or it moves on by more than kerning.
            stream.startRun(font.name(), size,
                            QTransform(1, 0, 0, -1, at.x(), at.y()) * text.transform);
            current = &font;
        } else if (qAbs(apartInGlyphUnits) >= LeastKerning) {
            stream.moveOn(apartInGlyphUnits);
        }
        stream.showCode(code);
        // Counted from this glyph's own position, in the text's units: at size 20, a glyph at 100
        // whose advance is half of GlyphUnits puts the next at 110. A next glyph at 109 is then
        // moved back by a twentieth of GlyphUnits.
        expected = at.x() + font.advanceOf(glyph) * size / PdfType3Font::GlyphUnits;
    }
    stream.endText();
}
