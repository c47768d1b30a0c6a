// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PDFCONTENTSTREAM_H
#define PDFCONTENTSTREAM_H

#include <QByteArray>
#include <QColor>
#include <QPen>
#include <QRgb>

#include <optional>
#include <utility>

#include "drawing/numberformat.h"

class QPainterPath;
class QRectF;
class QTransform;

// The operators of a content stream that the document writes, by their names in the format.
namespace PdfOperator {
constexpr char MoveTo[] = "m";
constexpr char LineTo[] = "l";
constexpr char CurveTo[] = "c";
constexpr char ClosePath[] = "h";
constexpr char Rectangle[] = "re";
constexpr char Fill[] = "f";
constexpr char FillEvenOdd[] = "f*";
constexpr char FillStroke[] = "B";
constexpr char FillStrokeEvenOdd[] = "B*";
constexpr char Stroke[] = "S";
constexpr char FillRgb[] = "rg";
constexpr char StrokeRgb[] = "RG";
constexpr char LineWidth[] = "w";
constexpr char LineCap[] = "J";
constexpr char LineJoin[] = "j";
constexpr char MiterLimit[] = "M";
constexpr char ExtGState[] = "gs";
constexpr char Save[] = "q";
constexpr char Restore[] = "Q";
constexpr char Concat[] = "cm";
constexpr char DrawXObject[] = "Do";
constexpr char BeginText[] = "BT";
constexpr char EndText[] = "ET";
constexpr char Font[] = "Tf";
constexpr char TextMatrix[] = "Tm";
constexpr char ShowGlyphs[] = "TJ";
constexpr char GlyphWidthAndBox[] = "d1";
} // namespace PdfOperator

// The codes of a line's caps and joins.
enum class PdfLineCap { Butt = 0, Round = 1, Square = 2 };
enum class PdfLineJoin { Miter = 0, Round = 1, Bevel = 2 };

// A content stream of a page, a form or a glyph: its operators, with the graphics state that
// they set, each setting written only where it changes what the state holds. A stream starts
// with the state unknown but for its opacities, which are whole, as a page starts and as every
// form is drawn.
class PdfContentStream
{
public:
    // Coordinates to `decimals` places.
    explicit PdfContentStream(int decimals = NumberFormat::CoordinateDecimals) : decimals(decimals)
    { }

    const QByteArray &data() const { return out; }

    // The state.
    bool hasOpacities(qreal fill, qreal stroke) const
    {
        return opacities == std::pair {fill, stroke};
    }
    // Sets the ExtGState of the resources named `name`, which holds these opacities.
    void setExtGState(const QByteArray &name, qreal fill, qreal stroke);
    void setFillColour(const QColor &colour) { setColour(colour, &fill, PdfOperator::FillRgb); }
    void setStrokeColour(const QColor &colour)
    {
        setColour(colour, &stroke, PdfOperator::StrokeRgb);
    }
    void setLine(const QPen &pen);

    // Paths.
    void appendPath(const QPainterPath &path);
    void paintPath(bool fills, bool strokes, bool evenOdd);
    // A glyph procedure's width and box, before its outline.
    void setGlyphWidth(qreal width, const QRectF &box);

    // What `inner` draws mapped by `transform`, in a state of its own.
    void drawInline(const QTransform &transform, const PdfContentStream &inner);
    // The XObject of the resources named `name` drawn mapped by `transform`.
    void drawXObject(const QTransform &transform, const QByteArray &name);
    // Maps what follows by `transform`.
    void concat(const QTransform &transform);

    // Text: glyphs of the resources' fonts, by name, in runs each set where it starts.
    void beginText();
    void startRun(const QByteArray &font, qreal size, const QTransform &matrix);
    void moveOn(qreal glyphUnits);
    void showCode(int code);
    void endText();

private:
    void setColour(const QColor &colour, std::optional<QRgb> *current, const char *setter);
    void appendPoint(qreal x, qreal y);
    void appendOperator(const char *name, char after = '\n');
    QByteArray transformOperands(const QTransform &transform) const;

    QByteArray out;
    int decimals;
    bool inRun = false;
    std::optional<QRgb> fill;
    std::optional<QRgb> stroke;
    std::pair<qreal, qreal> opacities {1, 1};
    QByteArray line;
};

#endif // PDFCONTENTSTREAM_H
