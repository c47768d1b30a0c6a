// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/svgwriter.h"

#include <QCryptographicHash>
#include <QHash>
#include <QIODevice>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <optional>

#include "drawing/drawing.h"
#include "drawing/numberformat.h"

namespace {

// Qt's default miter limit, which is SVG's default once measured as SVG measures it.
constexpr qreal QtDefaultMiterLimit = 2;

// How far, in hundredths of a unit, a curve's control point may be from the mirror of the one
// before for the curve to be written as a smooth one: a font's curves meet at the middle between
// their control points, which rounding moves by as much.
constexpr qint64 SmoothTolerance = 2;

// A file's coordinates: at the top, units to a hundredth; within a symbol of shapes, whole
// numbers of a tenth of a unit, or of a hundredth for a symbol under five units, which the
// symbol's own scale makes units again: most of a file is its symbols' path data.
class Numbers
{
public:
    Numbers(int perUnit, bool whole) : perUnit(perUnit), whole(whole) { }

    // For a symbol's drawing; `shapes` whether it has shapes of its own.
    static Numbers forSymbol(const QRectF &bounds, bool shapes)
    {
        if (!shapes)
            return Numbers(Hundredths, false);
        return Numbers(NumberFormat::symbolDecimals(bounds) == 1 ? Tenths : Hundredths, true);
    }

    qint64 rounded(qreal value) const { return qRound64(value * perUnit); }
    // What a written number is to a unit: its parts where they are whole numbers.
    qreal scale() const { return whole ? perUnit : 1; }
    bool wholeNumbers() const { return whole; }
    int parts() const { return perUnit; }

    // `value`, in parts of a unit, parted from what `out` ends with.
    void put(QByteArray &out, qint64 value) const
    {
        const char last = out.isEmpty() ? ' ' : out.back();
        if ((std::isdigit(static_cast<unsigned char>(last)) || last == '.') && value >= 0)
            out += ' ';
        if (whole)
            out += QByteArray::number(value);
        else
            NumberFormat::append(out, qreal(value) / perUnit, perUnit == Tenths ? 1 : 2);
    }
    void put(QByteArray &out, qreal value) const { put(out, rounded(value)); }

    static constexpr int Tenths = 10;
    static constexpr int Hundredths = 100;

private:
    int perUnit;
    bool whole;
};

// A path's data, each point relative to the one before, with the shortest command for it: a
// level or upright line, a quadratic curve for the quadratic curves that fonts are made of, and
// the smooth one where its control point mirrors the one before.
class PathData
{
public:
    PathData(QByteArray &out, const Numbers &numbers) : out(out), numbers(numbers) { }

    void write(const QPainterPath &path);

private:
    using Point = std::pair<qint64, qint64>;

    Point rounded(const QPointF &point) const
    {
        return {numbers.rounded(point.x()), numbers.rounded(point.y())};
    }
    void command(char letter)
    {
        if (letter != previous)
            out += letter;
        previous = letter;
    }
    void relative(const Point &point)
    {
        numbers.put(out, point.first - current.first);
        numbers.put(out, point.second - current.second);
    }
    void curve(const QPointF &first, const QPointF &second, const QPointF &end);

    QByteArray &out;
    const Numbers &numbers;
    char previous = 0;
    Point current {0, 0};
    Point start {0, 0};
    QPointF exact;
    std::optional<Point> mirrored; // where a smooth curve's control point would be
};

void PathData::write(const QPainterPath &path)
{
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        const Point at = rounded(point);
        if (element.isMoveTo()) {
            command('m');
            relative(at);
            // Further points after a move are lines.
            previous = 'l';
            start = at;
            mirrored.reset();
        } else if (element.isLineTo()) {
            const bool ends = i + 1 == count || path.elementAt(i + 1).isMoveTo();
            if (ends && at == start) {
                command('z');
            } else if (at.second == current.second) {
                command('h');
                numbers.put(out, at.first - current.first);
            } else if (at.first == current.first) {
                command('v');
                numbers.put(out, at.second - current.second);
            } else {
                command('l');
                relative(at);
            }
            mirrored.reset();
        } else if (element.type == QPainterPath::CurveToElement && i + 2 < count) {
            const QPainterPath::Element second = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            i += 2;
            curve(point, QPointF(second.x, second.y), QPointF(end.x, end.y));
            exact = QPointF(end.x, end.y);
            current = rounded(exact);
            continue;
        }
        exact = point;
        current = at;
    }
}

void PathData::curve(const QPointF &first, const QPointF &second, const QPointF &end)
{
    // A quadratic curve, raised to a cubic one, has its control points two thirds of the way
    // from each end to the quadratic one's.
    const QPointF fromStart = (3 * first - exact) / 2;
    const QPointF fromEnd = (3 * second - end) / 2;
    constexpr qreal Tolerance = 1e-3;
    const Point to = rounded(end);
    if (qAbs(fromStart.x() - fromEnd.x()) < Tolerance &&
        qAbs(fromStart.y() - fromEnd.y()) < Tolerance) {
        const Point control = rounded((fromStart + fromEnd) / 2);
        const qint64 tolerance = qMax<qint64>(1, SmoothTolerance * numbers.parts() / 100);
        if (mirrored && qAbs(mirrored->first - control.first) <= tolerance &&
            qAbs(mirrored->second - control.second) <= tolerance) {
            command('t');
            relative(to);
            const Point used = *mirrored;
            mirrored = Point {2 * to.first - used.first, 2 * to.second - used.second};
        } else {
            command('q');
            relative(control);
            relative(to);
            mirrored = Point {2 * to.first - control.first, 2 * to.second - control.second};
        }
        return;
    }
    command('c');
    relative(rounded(first));
    relative(rounded(second));
    relative(to);
    mirrored.reset();
}

QByteArray colourText(const QColor &colour)
{
    const int r = colour.red();
    const int g = colour.green();
    const int b = colour.blue();
    // "#abc" where each component's two digits are the same.
    if (r % 17 == 0 && g % 17 == 0 && b % 17 == 0)
        return '#' +
            QByteArray::number((r / 17) << 8 | (g / 17) << 4 | (b / 17), 16).rightJustified(3, '0');
    return '#' + QByteArray::number(r << 16 | g << 8 | b, 16).rightJustified(6, '0');
}

void appendAttribute(QByteArray &out, const char *name, const QByteArray &value)
{
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

void appendOpacity(QByteArray &out, const char *name, const QColor &colour)
{
    if (colour.alpha() == 255)
        return;
    appendAttribute(out, name, NumberFormat::text(colour.alphaF(), NumberFormat::FractionDecimals));
}

QByteArray strokeAttributes(const QPen &pen, const Numbers &numbers)
{
    QByteArray out;
    if (pen.style() == Qt::NoPen)
        return out;
    appendAttribute(out, "stroke", colourText(pen.color()));
    appendOpacity(out, "stroke-opacity", pen.color());
    QByteArray width;
    numbers.put(width, pen.widthF());
    if (width != "1")
        appendAttribute(out, "stroke-width", width);
    if (pen.capStyle() == Qt::SquareCap)
        appendAttribute(out, "stroke-linecap", "square");
    else if (pen.capStyle() == Qt::RoundCap)
        appendAttribute(out, "stroke-linecap", "round");
    if (pen.joinStyle() == Qt::BevelJoin)
        appendAttribute(out, "stroke-linejoin", "bevel");
    else if (pen.joinStyle() == Qt::RoundJoin)
        appendAttribute(out, "stroke-linejoin", "round");
    else if (pen.miterLimit() != QtDefaultMiterLimit)
        appendAttribute(out, "stroke-miterlimit",
                        NumberFormat::text(NumberFormat::MiterLimitFactor * pen.miterLimit()));
    return out;
}

// A path, but for the stroke's attributes, which the group around it may give; `named` are
// the attributes that name it, when it is a symbol of its own.
void appendShape(QByteArray &out, const Drawing::Shape &shape, const Numbers &numbers,
                 const QByteArray &stroke, const QByteArray &named = {})
{
    out += "<path ";
    if (!named.isEmpty())
        out += named + ' ';
    out += "d=\"";
    PathData(out, numbers).write(shape.path);
    out += '"';
    if (shape.fill.alpha() == 0) {
        appendAttribute(out, "fill", "none");
    } else {
        if (shape.fill.rgb() != QColor(Qt::black).rgb())
            appendAttribute(out, "fill", colourText(shape.fill));
        appendOpacity(out, "fill-opacity", shape.fill);
        if (shape.path.fillRule() == Qt::WindingFill)
            appendAttribute(out, "fill-rule", "nonzero");
    }
    out += stroke;
    out += "/>\n";
}

void appendPlacement(QByteArray &out, const QByteArray &id, const QTransform &transform,
                     const Numbers &numbers)
{
    out += "<use xlink:href=\"#" + id + '"';
    if (transform.type() <= QTransform::TxTranslate && !numbers.wholeNumbers()) {
        // Where it stands, as a use's own attributes.
        for (const auto &[name, offset] :
             {std::pair {"x", transform.dx()}, {"y", transform.dy()}}) {
            QByteArray value;
            numbers.put(value, offset);
            if (value != "0")
                appendAttribute(out, name, value);
        }
    } else {
        // Within a symbol of whole numbers, what the placed symbol draws in units is scaled to
        // them.
        QByteArray matrix = "matrix(";
        for (const qreal factor :
             {transform.m11(), transform.m12(), transform.m21(), transform.m22()}) {
            NumberFormat::append(matrix, factor * numbers.scale(), NumberFormat::FactorDecimals);
            matrix += ' ';
        }
        numbers.put(matrix, transform.dx());
        numbers.put(matrix, transform.dy());
        appendAttribute(out, "transform", matrix + ')');
    }
    out += "/>\n";
}

// Whether a symbol only places others, as the labels of a board place their glyphs. It is not
// defined itself: where it is placed, the symbols it places are, so that no placed symbol places
// others. Renderers such as ImageMagick's own draw nothing of a symbol placed within another.
bool onlyPlaces(const Drawing::Symbol &symbol)
{
    const Drawing::Elements &drawn = symbol.drawing.elements;
    return !drawn.isEmpty() &&
        std::all_of(drawn.cbegin(), drawn.cend(), [](const Drawing::Element &element) {
            return std::holds_alternative<Drawing::Placement>(element);
        });
}

// What stands in an id for the file's own prefix until the file is whole, and how many hex
// digits of a hash of the file that prefix holds.
constexpr char IdPrefixMark = '\x01';
constexpr qsizetype IdPrefixDigits = 8;

// The body of a file: the symbols' definitions and the drawing's elements.
class Body
{
public:
    explicit Body(const Drawing &drawing) { define(drawing); }

    QByteArray definitions;
    // The drawing's elements; a lone path among them carries the attributes `named`.
    QByteArray elements(const Drawing &drawing, const Numbers &numbers,
                        const QByteArray &named = {}) const;

private:
    void define(const Drawing &drawing);
    QByteArray idFor(const QString &name);
    void appendPlaced(QByteArray &out, const Drawing::Placement &placement,
                      const QTransform &within, const Numbers &numbers) const;

    QHash<const Drawing::Symbol *, QByteArray> ids;
    QSet<QByteArray> taken;
};

void Body::define(const Drawing &drawing)
{
    for (const Drawing::Element &element : drawing.elements) {
        const auto *placement = std::get_if<Drawing::Placement>(&element);
        if (!placement || ids.contains(placement->symbol.get()))
            continue;
        const Drawing::Symbol &symbol = *placement->symbol;
        // What it places is defined before it.
        define(symbol.drawing);
        if (onlyPlaces(symbol))
            continue;
        const QByteArray id = idFor(symbol.name);
        ids.insert(&symbol, id);
        const bool shapes =
            std::any_of(symbol.drawing.elements.cbegin(), symbol.drawing.elements.cend(),
                        [](const Drawing::Element &e) {
                            return !std::holds_alternative<Drawing::Placement>(e);
                        });
        const Numbers numbers = Numbers::forSymbol(symbol.drawing.bounds(), shapes);
        QByteArray named = "id=\"" + id + '"';
        if (numbers.wholeNumbers())
            named += numbers.parts() == Numbers::Tenths ? " transform=\"scale(0.1)\""
                                                        : " transform=\"scale(0.01)\"";
        // A symbol of one path is that path, named.
        const Drawing::Elements &drawn = symbol.drawing.elements;
        if (drawn.size() == 1 && !std::holds_alternative<Drawing::Placement>(drawn.first()))
            definitions += elements(symbol.drawing, numbers, named);
        else
            definitions += "<g " + named + ">\n" + elements(symbol.drawing, numbers) + "</g>\n";
    }
}

QByteArray Body::idFor(const QString &name)
{
    // An XML name: letters, digits, '-' and '_', led by a letter.
    QByteArray base;
    for (const QChar c : name) {
        if ((c.isLetterOrNumber() || c == u'_') && c.unicode() < 128)
            base += char(c.unicode());
        else
            base += '-';
    }
    if (base.isEmpty() || !std::isalpha(static_cast<unsigned char>(base.at(0))))
        base.prepend('s');
    QByteArray id = base;
    for (int n = 2; taken.contains(id); ++n)
        id = base + '-' + QByteArray::number(n);
    taken.insert(id);
    return IdPrefixMark + id;
}

void Body::appendPlaced(QByteArray &out, const Drawing::Placement &placement,
                        const QTransform &within, const Numbers &numbers) const
{
    const QTransform transform = placement.transform * within;
    if (!onlyPlaces(*placement.symbol)) {
        appendPlacement(out, ids.value(placement.symbol.get()), transform, numbers);
        return;
    }
    for (const Drawing::Element &element : placement.symbol->drawing.elements)
        appendPlaced(out, std::get<Drawing::Placement>(element), transform, numbers);
}

QByteArray Body::elements(const Drawing &drawing, const Numbers &numbers,
                          const QByteArray &named) const
{
    QByteArray out;
    const qsizetype count = drawing.elements.size();
    // The stroke's attributes of each shape: neighbours that share them share a group that
    // gives them.
    QList<QByteArray> strokes(count);
    for (qsizetype i = 0; i < count; ++i) {
        const auto *shape = std::get_if<Drawing::Shape>(&drawing.elements.at(i));
        if (shape)
            strokes[i] = strokeAttributes(shape->stroke, numbers);
    }
    QByteArray grouped;
    for (qsizetype i = 0; i < count; ++i) {
        const Drawing::Element &element = drawing.elements.at(i);
        if (!grouped.isEmpty() && strokes.at(i) != grouped) {
            out += "</g>\n";
            grouped.clear();
        }
        if (const auto *shape = std::get_if<Drawing::Shape>(&element)) {
            if (grouped.isEmpty() && !strokes.at(i).isEmpty() && i + 1 < count &&
                strokes.at(i + 1) == strokes.at(i)) {
                grouped = strokes.at(i);
                out += "<g" + grouped + ">\n";
            }
            appendShape(out, *shape, numbers, grouped.isEmpty() ? strokes.at(i) : QByteArray(),
                        named);
        } else if (const auto *placement = std::get_if<Drawing::Placement>(&element)) {
            appendPlaced(out, *placement, QTransform(), numbers);
        } else if (const auto *text = std::get_if<Drawing::Text>(&element)) {
            // No font is embedded: the text's glyphs are outlines.
            QPainterPath outlines;
            for (qsizetype g = 0; g < text->glyphs.size(); ++g) {
                outlines.addPath(
                    text->font.pathForGlyph(text->glyphs.at(g)).translated(text->positions.at(g)));
            }
            outlines.setFillRule(Qt::WindingFill);
            appendShape(out, {text->transform.map(outlines), text->colour, QPen(Qt::NoPen)},
                        numbers, QByteArray(), named);
        }
    }
    if (!grouped.isEmpty())
        out += "</g>\n";
    return out;
}

QByteArray escaped(const QString &text) { return text.toHtmlEscaped().toUtf8(); }

} // namespace

bool SvgWriter::write(const Drawing &drawing)
{
    const Body body(drawing);
    QByteArray definitions = body.definitions;
    QByteArray elements = body.elements(drawing, Numbers(Numbers::Hundredths, false));
    // The ids of a file begin with a prefix of its own, from what it draws, so that diagrams put
    // inline in one page, where an id names the first element of that id in the whole page,
    // each find their own symbols.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(definitions);
    hash.addData(elements);
    const QByteArray prefix = 'd' + hash.result().toHex().left(IdPrefixDigits) + '-';
    definitions.replace(IdPrefixMark, prefix);
    elements.replace(IdPrefixMark, prefix);
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                     "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                     "fill-rule=\"evenodd\"";
    appendAttribute(out, "width", QByteArray::number(size.width(), 'g', 6) + "mm");
    appendAttribute(out, "height", QByteArray::number(size.height(), 'g', 6) + "mm");
    QByteArray box;
    for (const qreal value : {viewBox.x(), viewBox.y(), viewBox.width(), viewBox.height()})
        box += (box.isEmpty() ? "" : " ") + NumberFormat::text(value);
    appendAttribute(out, "viewBox", box);
    out += ">\n<title>" + escaped(title) + "</title>\n<desc>" + escaped(description) + "</desc>\n";
    if (!definitions.isEmpty())
        out += "<defs>\n" + definitions + "</defs>\n";
    out += elements + "</svg>\n";
    return device->write(out) == out.size();
}
