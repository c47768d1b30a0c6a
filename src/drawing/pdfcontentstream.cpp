// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/pdfcontentstream.h"

#include <QPainterPath>
#include <QTransform>

#include "drawing/pdfobjects.h"

namespace {

// The places of a glyph's move along its run, in glyph units.
constexpr int KerningDecimals = 1;

// An axis-aligned rectangle, as QPainterPath::addRect() makes it: its corner and its size.
bool isRectangle(const QPainterPath &path, QRectF *rect)
{
    // A rectangle is one move and four lines, the last of them back to the first corner.
    if (path.elementCount() != 5 || !path.elementAt(0).isMoveTo())
        return false;
    QPointF corners[5];
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (i > 0 && !e.isLineTo())
            return false;
        corners[i] = QPointF(e.x, e.y);
    }
    // The first side may run along x or along y, so both orders are tried: (0,0), (10,0), (10,5),
    // (0,5) runs across. The sides are compared exactly, so a rectangle turned even slightly is
    // written as a path of lines.
    const bool across = corners[0].y() == corners[1].y() && corners[1].x() == corners[2].x() &&
        corners[2].y() == corners[3].y() && corners[3].x() == corners[0].x();
    const bool down = corners[0].x() == corners[1].x() && corners[1].y() == corners[2].y() &&
        corners[2].x() == corners[3].x() && corners[3].y() == corners[0].y();
    if (corners[4] != corners[0] || !(across || down))
        return false;
    *rect = QRectF(corners[0], corners[2]);
    return true;
}

PdfLineCap capOf(Qt::PenCapStyle style)
{
    switch (style) {
    case Qt::RoundCap:
        return PdfLineCap::Round;
    case Qt::SquareCap:
        return PdfLineCap::Square;
    default:
        return PdfLineCap::Butt;
    }
}

PdfLineJoin joinOf(Qt::PenJoinStyle style)
{
    // Both of Qt's miter joins end up in the default, as the file has a single one.
    switch (style) {
    case Qt::RoundJoin:
        return PdfLineJoin::Round;
    case Qt::BevelJoin:
        return PdfLineJoin::Bevel;
    default:
        return PdfLineJoin::Miter;
    }
}

// The colour's alpha is left out, since these operands cannot carry it: opacity goes through
// setExtGState().
QByteArray colourOperands(const QColor &colour)
{
    using NumberFormat::FractionDecimals;
    return NumberFormat::text(colour.redF(), FractionDecimals) + ' ' +
        NumberFormat::text(colour.greenF(), FractionDecimals) + ' ' +
        NumberFormat::text(colour.blueF(), FractionDecimals);
}

} // namespace

void PdfContentStream::appendOperator(const char *name, char after)
{
    out += name;
    out += after;
}

void PdfContentStream::appendPoint(qreal x, qreal y)
{
    NumberFormat::append(out, x, decimals);
    out += ' ';
    NumberFormat::append(out, y, decimals);
    out += ' ';
}

// The six operands in the order that both cm and Tm take them. The move is kept to
// CoordinateDecimals whatever the stream's own places are, as it is measured where the result
// lands: a move by (10, 20.5) gives "1 0 0 1 10 20.5 ".
QByteArray PdfContentStream::transformOperands(const QTransform &t) const
{
    QByteArray operands;
    for (const qreal factor : {t.m11(), t.m12(), t.m21(), t.m22()})
        operands += NumberFormat::text(factor, NumberFormat::FactorDecimals) + ' ';
    return operands + NumberFormat::text(t.dx()) + ' ' + NumberFormat::text(t.dy()) + ' ';
}

void PdfContentStream::setExtGState(const QByteArray &name, qreal fillAlpha, qreal strokeAlpha)
{
    // Remembered for hasOpacities(), which the caller asks first; this method writes the operator
    // without comparing.
    opacities = {fillAlpha, strokeAlpha};
    out += PdfValue(PdfName {name}).bytes() + ' ';
    appendOperator(PdfOperator::ExtGState);
}

void PdfContentStream::setColour(const QColor &colour, std::optional<QRgb> *current,
                                 const char *setter)
{
    // An empty optional equals no colour, so the first one is written whatever it is. rgb() drops
    // the alpha, so two colours that differ in opacity alone count as the same here.
    if (*current == colour.rgb())
        return;
    *current = colour.rgb();
    out += colourOperands(colour) + ' ';
    appendOperator(setter);
}

void PdfContentStream::setLine(const QPen &pen)
{
    // The whole setting is built as text and compared as text, so pens that round to the same
    // numbers cost nothing. A miter limit of 2 in Qt is written as 4. The remembered text starts
    // empty, so the first pen is written in full.
    const QByteArray wanted = NumberFormat::text(pen.widthF(), NumberFormat::FractionDecimals) +
        ' ' + PdfOperator::LineWidth + ' ' + QByteArray::number(int(capOf(pen.capStyle()))) + ' ' +
        PdfOperator::LineCap + ' ' + QByteArray::number(int(joinOf(pen.joinStyle()))) + ' ' +
        PdfOperator::LineJoin + ' ' +
        NumberFormat::text(NumberFormat::MiterLimitFactor * pen.miterLimit()) + ' ' +
        PdfOperator::MiterLimit + '\n';
    if (wanted != line)
        out += wanted;
    line = wanted;
}

void PdfContentStream::appendPath(const QPainterPath &path)
{
    QRectF rect;
    // A rectangle takes one operator in place of a move, three lines and a close. Its width or
    // height may be negative, when the path starts at another corner, and the format allows that.
    if (isRectangle(path, &rect)) {
        appendPoint(rect.x(), rect.y());
        appendPoint(rect.width(), rect.height());
        appendOperator(PdfOperator::Rectangle);
        return;
    }
    QPointF start;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            appendPoint(e.x, e.y);
            appendOperator(PdfOperator::MoveTo);
            start = QPointF(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            // A line back to the start that ends its subpath becomes a close, so that a stroke is
            // joined there instead of getting two caps. A line that passes through the start
            // midway has to stay a line, or the rest of the subpath would be cut off from it.
            if (QPointF(e.x, e.y) == start &&
                (i + 1 == count || path.elementAt(i + 1).isMoveTo())) {
                appendOperator(PdfOperator::ClosePath);
            } else {
                appendPoint(e.x, e.y);
                appendOperator(PdfOperator::LineTo);
            }
            break;
        case QPainterPath::CurveToElement:
            appendPoint(e.x, e.y);
            // Qt keeps a cubic curve as three elements: the first control point here, then the
            // second control point and the end as data elements. Both are taken now and i moves
            // past them, so that c gets its six operands together.
            for (int control = 1; control <= 2 && i + 1 < count; ++control) {
                const QPainterPath::Element next = path.elementAt(++i);
                appendPoint(next.x, next.y);
            }
            appendOperator(PdfOperator::CurveTo);
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

// The operator paints the path built since the last one and ends it, so it comes right after
// appendPath(). The winding rule matters to fills alone, hence a single form of stroke.
void PdfContentStream::paintPath(bool fills, bool strokes, bool evenOdd)
{
    if (fills && strokes)
        appendOperator(evenOdd ? PdfOperator::FillStrokeEvenOdd : PdfOperator::FillStroke);
    else if (fills)
        appendOperator(evenOdd ? PdfOperator::FillEvenOdd : PdfOperator::Fill);
    else
        appendOperator(PdfOperator::Stroke);
}

void PdfContentStream::setGlyphWidth(qreal width, const QRectF &box)
{
    NumberFormat::append(out, width, decimals);
    // The second number is the glyph's vertical advance, which the format wants to be zero.
    out += " 0 ";
    // The format takes the lower left corner, then the upper right. Glyph space runs upwards, so
    // the rectangle's top, its smaller y, is the lower edge.
    appendPoint(box.left(), box.top());
    appendPoint(box.right(), box.bottom());
    appendOperator(PdfOperator::GlyphWidthAndBox);
}

// Save and restore keep the inner settings from leaking out, so the colours, line and opacities
// this stream remembers still hold afterwards. The inner stream takes the opacities to be whole at
// its start, so they have to be whole here before the call.
void PdfContentStream::drawInline(const QTransform &transform, const PdfContentStream &inner)
{
    appendOperator(PdfOperator::Save, ' ');
    out += transformOperands(transform);
    appendOperator(PdfOperator::Concat);
    out += inner.out;
    appendOperator(PdfOperator::Restore);
}

void PdfContentStream::drawXObject(const QTransform &transform, const QByteArray &name)
{
    appendOperator(PdfOperator::Save, ' ');
    out += transformOperands(transform);
    appendOperator(PdfOperator::Concat, ' ');
    out += PdfValue(PdfName {name}).bytes() + ' ';
    appendOperator(PdfOperator::DrawXObject, ' ');
    appendOperator(PdfOperator::Restore);
}

// Nothing is saved first, so the mapping holds for the rest of the stream, or until an enclosing
// restore. Later mappings are applied inside it.
void PdfContentStream::concat(const QTransform &transform)
{
    out += transformOperands(transform);
    appendOperator(PdfOperator::Concat);
}

void PdfContentStream::beginText()
{
    appendOperator(PdfOperator::BeginText);
    inRun = false;
}

void PdfContentStream::startRun(const QByteArray &font, qreal size, const QTransform &matrix)
{
    // A run is an array left open while its glyphs are added. Font and matrix operators cannot
    // stand inside the array, so the run before is closed and shown first.
    if (inRun) {
        out += "] ";
        appendOperator(PdfOperator::ShowGlyphs);
    }
    out += PdfValue(PdfName {font}).bytes() + ' ' +
        NumberFormat::text(size, NumberFormat::FractionDecimals) + ' ';
    appendOperator(PdfOperator::Font, ' ');
    out += transformOperands(matrix);
    appendOperator(PdfOperator::TextMatrix, ' ');
    out += '[';
    inRun = true;
}

void PdfContentStream::moveOn(qreal glyphUnits)
{
    // The format subtracts these numbers from the position, so a move forward is written negative:
    // 50 units on becomes "-50 ".
    out += NumberFormat::text(-glyphUnits, KerningDecimals) + ' ';
}

void PdfContentStream::showCode(int code)
{
    // One byte as two hexadecimal digits, so the code has to lie from 0 to 255: 10 is written
    // "<0a>". The padding matters, since a lone digit would be read as the high half of the byte.
    out += '<' + QByteArray::number(code, 16).rightJustified(2, '0') + '>';
}

void PdfContentStream::endText()
{
    // The last run has no startRun() after it to close its array, so it is closed here, before the
    // text object ends.
    out += "] ";
    appendOperator(PdfOperator::ShowGlyphs);
    appendOperator(PdfOperator::EndText);
    inRun = false;
}
