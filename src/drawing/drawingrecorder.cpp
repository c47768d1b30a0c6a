// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawing/drawingrecorder.h"

#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTextLayout>
#include <QtMath>

#include <climits>

namespace {

// How evenly a transform scales: by the one factor it scales every direction by, or by none
// (a negative factor) where it stretches, shears or projects. Artwork drawn in one program and
// scaled in another often scales its two directions a hair apart; a stroke's width differs by as
// little, far below what a screen or a printer shows, and is kept as a stroke, as wide as the
// transform's mean scale.
qreal evenScale(const QTransform &transform)
{
    if (transform.type() == QTransform::TxProject)
        return -1;
    const qreal across = transform.m11() * transform.m11() + transform.m12() * transform.m12();
    const qreal down = transform.m21() * transform.m21() + transform.m22() * transform.m22();
    const qreal skew = transform.m11() * transform.m21() + transform.m12() * transform.m22();
    // Of the squared factors: 2% of a scale.
    constexpr qreal Tolerance = 0.04;
    if (qAbs(across - down) > Tolerance * across || qAbs(skew) > Tolerance * across)
        return -1;
    return qSqrt(qAbs(transform.determinant()));
}

QColor withOpacity(QColor colour, qreal opacity)
{
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

// The characters of `text`, each one code point.
QStringList charactersOf(const QString &text)
{
    QStringList characters;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        characters << text.mid(i, length);
        i += length;
    }
    return characters;
}

// The font's one glyph for `character`, or none (0).
quint32 glyphOf(const QRawFont &font, const QString &character)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(character);
    return glyphs.size() == 1 ? glyphs.first() : 0;
}

} // namespace

// Keeps each drawing call as an element of the recorder's drawing, in device coordinates.
class RecordingEngine : public QPaintEngine
{
public:
    explicit RecordingEngine(DrawingRecorder *device)
        : QPaintEngine(AllFeatures), device(device) { }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &) override { }

    void drawPath(const QPainterPath &path) override { record(path, true); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawImage(const QRectF &, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    { }
    void drawTextItem(const QPointF &origin, const QTextItem &item) override;

private:
    void record(const QPainterPath &path, bool filled);
    bool recordLaidOut(const QPointF &origin, const QTextItem &item, const QColor &colour);
    void add(const Drawing::Shape &shape) { device->recorded.add(shape); }
    void add(const Drawing::Text &text) { device->recorded.elements << text; }

    DrawingRecorder *device;
};

void RecordingEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    if (count < 2)
        return;
    QPainterPath path(points[0]);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i]);
    if (mode != PolylineMode)
        path.closeSubpath();
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    record(path, mode != PolylineMode);
}

void RecordingEngine::record(const QPainterPath &path, bool filled)
{
    const QPainter *p = painter();
    const QTransform transform = p->combinedTransform();
    const qreal opacity = p->opacity();
    Drawing::Shape shape {transform.map(path), Qt::transparent, QPen(Qt::NoPen)};
    if (filled && p->brush().style() == Qt::SolidPattern)
        shape.fill = withOpacity(p->brush().color(), opacity);

    QPen pen = p->pen();
    if (pen.style() != Qt::NoPen && pen.brush().style() == Qt::SolidPattern) {
        pen.setColor(withOpacity(pen.color(), opacity));
        const bool cosmetic = pen.isCosmetic();
        const qreal scale = cosmetic ? 1 : evenScale(transform);
        if (cosmetic)
            pen.setWidthF(pen.widthF() > 0 ? pen.widthF() : 1);
        pen.setCosmetic(false);
        if (scale > 0 && pen.style() == Qt::SolidLine) {
            pen.setWidthF(pen.widthF() * scale);
            shape.stroke = pen;
        } else {
            // Kept as the stroke's own outline, filled.
            const QPainterPathStroker stroker(pen);
            const QPainterPath outline = cosmetic ? stroker.createStroke(shape.path)
                                                  : transform.map(stroker.createStroke(path));
            if (shape.fill.alpha() > 0)
                add(shape);
            add(Drawing::Shape {outline, pen.color(), QPen(Qt::NoPen)});
            return;
        }
    }
    if (shape.fill.alpha() > 0 || shape.stroke.style() != Qt::NoPen)
        add(shape);
}

bool RecordingEngine::recordLaidOut(const QPointF &origin, const QTextItem &item,
                                    const QColor &colour)
{
    // As Qt lays the text out, in the fonts it falls back on for characters the font lacks, run
    // by run, so long as each glyph stands for one character of the text.
    const QString text = item.text();
    QTextLayout layout(text, item.font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return false;
    QList<Drawing::Text> runs;
    const QList<QGlyphRun> laidOut = line.glyphRuns();
    for (const QGlyphRun &glyphRun : laidOut) {
        const QRawFont font = glyphRun.rawFont();
        QHash<quint32, QString> characters;
        for (const QString &character : charactersOf(text)) {
            if (const quint32 glyph = glyphOf(font, character))
                characters.insert(glyph, character);
        }
        Drawing::Text run {font,   glyphRun.glyphIndexes(),       {}, {},
                           colour, painter()->combinedTransform()};
        for (const quint32 glyph : std::as_const(run.glyphs)) {
            if (!characters.contains(glyph))
                return false;
            run.characters << characters.value(glyph);
        }
        const QList<QPointF> positions = glyphRun.positions();
        for (const QPointF &at : positions)
            run.positions << origin + at - QPointF(0, line.ascent());
        runs << run;
    }
    for (const Drawing::Text &run : std::as_const(runs))
        add(run);
    return !runs.isEmpty();
}

void RecordingEngine::drawTextItem(const QPointF &origin, const QTextItem &item)
{
    // One glyph for each character, advancing by the font's own widths, so that each glyph
    // stands for the character it shows.
    const QPainter *p = painter();
    const QRawFont font = QRawFont::fromFont(item.font());
    const QString text = item.text();
    Drawing::Text run {
        font, {}, {}, {}, withOpacity(p->pen().color(), p->opacity()), p->combinedTransform()};
    bool shown = font.isValid();
    for (const QString &character : charactersOf(text)) {
        const quint32 glyph = glyphOf(font, character);
        shown = shown && glyph != 0;
        if (!shown)
            break;
        run.glyphs << glyph;
        run.characters << character;
    }
    if (!shown && recordLaidOut(origin, item, run.colour))
        return;
    if (!shown) {
        // Glyphs that stand for no one character each: the outlines of the text, as Qt draws
        // it.
        QPainterPath outlines;
        outlines.addText(origin, item.font(), text);
        const Drawing::Shape shape {p->combinedTransform().map(outlines), run.colour,
                                    QPen(Qt::NoPen)};
        add(shape);
        return;
    }
    const QList<QPointF> advances = font.advancesForGlyphIndexes(
        run.glyphs, QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
    QPointF at = origin;
    for (const QPointF &advance : advances) {
        run.positions << at;
        at += advance;
    }
    add(run);
}

DrawingRecorder::DrawingRecorder(const QSizeF &size, int resolution)
    : size(size), resolution(resolution), engine(std::make_unique<RecordingEngine>(this))
{ }

DrawingRecorder::~DrawingRecorder() = default;

QPaintEngine *DrawingRecorder::paintEngine() const { return engine.get(); }

void DrawingRecorder::place(const std::shared_ptr<const Drawing::Symbol> &symbol,
                            const QTransform &transform)
{
    recorded.elements << Drawing::Placement {symbol, transform};
}

DrawingRecorder *DrawingRecorder::of(QPainter *painter)
{
    return dynamic_cast<DrawingRecorder *>(painter->device());
}

std::shared_ptr<const Drawing::Symbol>
DrawingRecorder::symbol(const QString &name, const QSizeF &size,
                        const std::function<void(QPainter *)> &draw)
{
    constexpr int Resolution = 96;
    DrawingRecorder device(size, Resolution);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(&painter);
    painter.end();
    return std::make_shared<const Drawing::Symbol>(Drawing::Symbol {name, device.takeDrawing()});
}

int DrawingRecorder::metric(PaintDeviceMetric metric) const
{
    constexpr qreal MillimetresPerInch = 25.4;
    switch (metric) {
    case PdmWidth:
        return qCeil(size.width());
    case PdmHeight:
        return qCeil(size.height());
    case PdmWidthMM:
        return qRound(size.width() * MillimetresPerInch / resolution);
    case PdmHeightMM:
        return qRound(size.height() * MillimetresPerInch / resolution);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return resolution;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}
