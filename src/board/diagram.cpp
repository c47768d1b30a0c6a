// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/diagram.h"

#include <QFileInfo>
#include <QGlyphRun>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <memory>

#include "board/board.h"
#include "board/diagramsymbols.h"
#include "board/hatching.h"
#include "drawing/drawingrecorder.h"

namespace {

// The even margin around all that is drawn, in units.
constexpr qreal Margin = 6;
// The board's eight files on a printed page.
constexpr qreal BoardWidthMm = 80;

} // namespace

namespace {

// Calls `glyph` with each glyph of the label's text, its font and its place in the label.
void forEachGlyph(const QGraphicsTextItem *label,
                  const std::function<void(const QRawFont &, quint32, const QPointF &)> &glyph)
{
    // Line by line: a document's block layouts keep no text of their own, so a whole layout
    // lists no glyphs.
    const QTextDocument *document = label->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QList<QGlyphRun> runs = layout->lineAt(i).glyphRuns();
            for (const QGlyphRun &run : runs) {
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype g = 0; g < glyphs.size(); ++g)
                    glyph(font, glyphs.at(g), layout->position() + positions.at(g));
            }
        }
    }
}

} // namespace

QPainterPath labelOutlines(const QGraphicsTextItem *label)
{
    QPainterPath outlines;
    forEachGlyph(label, [&](const QRawFont &font, quint32 glyph, const QPointF &at) {
        outlines.addPath(DiagramSymbols::shared().glyphOutline(font, glyph).translated(at));
    });
    return outlines;
}

Diagram::Diagram(QGraphicsScene *scene, const QTransform &view, PieceOutlines outlines)
    : scene(scene), view(view), outlines(std::move(outlines))
{
    QRectF drawn = view.mapRect(QRectF(0, 0, Board::SceneSize, Board::SceneSize));
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if (item->isVisible())
            drawn |= itemBounds(item);
    }
    // Whole units, so that the SVG's size and its picture at 100% are whole pixels.
    const QRectF withMargin = drawn.adjusted(-Margin, -Margin, Margin, Margin);
    box = QRectF(QPointF(qFloor(withMargin.left()), qFloor(withMargin.top())),
                 QPointF(qCeil(withMargin.right()), qCeil(withMargin.bottom())));
}

Diagram::~Diagram() = default;

QRectF Diagram::itemBounds(QGraphicsItem *item) const
{
    const QTransform toView = item->sceneTransform() * view;
    // A label's box has room around its text; the diagram holds just the glyphs.
    if (item->type() == QGraphicsTextItem::Type)
        return toView.mapRect(labelOutlines(static_cast<QGraphicsTextItem *>(item)).boundingRect());
    if (item->type() == QGraphicsPixmapItem::Type &&
        outlines(static_cast<QGraphicsPixmapItem *>(item)).isEmpty())
        return {};
    return toView.mapRect(item->boundingRect());
}

QSizeF Diagram::printSize() const { return box.size() * (BoardWidthMm / Board::SceneSize); }

void Diagram::render(QPainter *painter, const QRectF &target)
{
    painter->save();
    painter->translate(target.topLeft());
    painter->scale(target.width() / box.width(), target.height() / box.height());
    painter->translate(-box.topLeft());
    const QTransform base = painter->transform();
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    DrawingRecorder *recorder = DrawingRecorder::of(painter);
    bool labelsPlaced = false;
    for (QGraphicsItem *item : items) {
        if (!item->isVisible())
            continue;
        // In a file, the labels are one symbol, where the first of them stands: the same
        // around every board seen from the same side.
        if (recorder && item->type() == QGraphicsTextItem::Type) {
            if (!labelsPlaced)
                recorder->place(labelsSymbol(items), painter->combinedTransform());
            labelsPlaced = true;
            continue;
        }
        painter->save();
        painter->setTransform(item->sceneTransform() * view * base);
        paintItem(painter, item);
        painter->restore();
    }
    painter->restore();
}

std::shared_ptr<const Drawing::Symbol>
Diagram::labelsSymbol(const QList<QGraphicsItem *> &items) const
{
    QList<std::pair<const QGraphicsTextItem *, QTransform>> labels;
    QList<DiagramSymbols::Label> shown;
    for (const QGraphicsItem *item : items) {
        if (!item->isVisible() || item->type() != QGraphicsTextItem::Type)
            continue;
        const auto *label = static_cast<const QGraphicsTextItem *>(item);
        const QTransform toView = item->sceneTransform() * view;
        labels.append({label, toView});
        shown.append(
            {label->toPlainText(), label->font(), label->defaultTextColor().rgba(), toView});
    }
    return DiagramSymbols::shared().labels(shown, [&] {
        Drawing drawn;
        for (const auto &[label, toView] : std::as_const(labels)) {
            const QColor colour = label->defaultTextColor();
            forEachGlyph(label, [&](const QRawFont &font, quint32 glyph, const QPointF &at) {
                Drawing::Placement placement;
                placement.symbol = DiagramSymbols::shared().glyph(font, glyph, colour);
                placement.transform = QTransform::fromTranslate(at.x(), at.y()) * toView;
                drawn.elements.append(placement);
            });
        }
        return drawn;
    });
}

void Diagram::paintItem(QPainter *painter, QGraphicsItem *item)
{
    switch (item->type()) {
    case QGraphicsPixmapItem::Type:
        paintPiece(painter, static_cast<QGraphicsPixmapItem *>(item));
        return;
    case QGraphicsTextItem::Type:
        paintLabel(painter, static_cast<QGraphicsTextItem *>(item));
        return;
    case QGraphicsRectItem::Type:
    case QGraphicsEllipseItem::Type:
    case QGraphicsPolygonItem::Type:
    case QGraphicsPathItem::Type:
        if (const auto *shape = static_cast<QAbstractGraphicsShapeItem *>(item);
            shape->pen().isCosmetic()) {
            paintShape(painter, shape);
            return;
        }
        break;
    default:
        break;
    }
    // As the view draws it, but never selected.
    QStyleOptionGraphicsItem option;
    option.state = QStyle::State_None;
    option.exposedRect = item->boundingRect();
    option.rect = option.exposedRect.toAlignedRect();
    item->paint(painter, &option, nullptr);
}

void Diagram::paintShape(QPainter *painter, const QAbstractGraphicsShapeItem *item)
{
    // The lines that the screen draws one pixel wide at any scale grow with the diagram.
    painter->setPen(Board::printedPen(item->pen()));
    painter->setBrush(item->brush());
    switch (item->type()) {
    case QGraphicsRectItem::Type: {
        const QRectF square = static_cast<const QGraphicsRectItem *>(item)->rect();
        if (!Hatching::isHatched(item->brush())) {
            painter->drawRect(square);
            break;
        }
        // The screen's picture of the lines is drawn as the lines themselves, over the square
        // filled with their ground and outlined: one shape, as a plain square is.
        painter->setBrush(Hatching::groundOf(item->brush()));
        painter->drawRect(square);
        Hatching::paint(painter, square);
        break;
    }
    case QGraphicsEllipseItem::Type: {
        const auto *ellipse = static_cast<const QGraphicsEllipseItem *>(item);
        if (ellipse->spanAngle() != 0 && qAbs(ellipse->spanAngle()) % (360 * 16) == 0)
            painter->drawEllipse(ellipse->rect());
        else
            painter->drawPie(ellipse->rect(), ellipse->startAngle(), ellipse->spanAngle());
        break;
    }
    case QGraphicsPolygonItem::Type: {
        const auto *polygon = static_cast<const QGraphicsPolygonItem *>(item);
        painter->drawPolygon(polygon->polygon(), polygon->fillRule());
        break;
    }
    case QGraphicsPathItem::Type:
        painter->drawPath(static_cast<const QGraphicsPathItem *>(item)->path());
        break;
    }
}

void Diagram::paintLabel(QPainter *painter, const QGraphicsTextItem *label)
{
    painter->fillPath(labelOutlines(label), label->defaultTextColor());
}

void Diagram::paintPiece(QPainter *painter, QGraphicsPixmapItem *piece)
{
    const QString file = outlines(piece);
    if (file.isEmpty())
        return;
    // The outlines fill the box the piece's image covers on the board.
    const QRectF box = piece->boundingRect();
    // Read once for the program's life: the outlines are the program's own resources, the same
    // for every diagram, and reading them costs more than drawing them.
    QSvgRenderer *renderer = DiagramSymbols::shared().outlines(file);
    if (!renderer)
        return;
    DrawingRecorder *recorder = DrawingRecorder::of(painter);
    if (!recorder) {
        renderer->render(painter, box);
        return;
    }
    // A file holds each piece's outlines once, however many stand on the board.
    const std::shared_ptr<const Drawing::Symbol> symbol =
        DiagramSymbols::shared().piece(file, box.size(), [&] {
            return DrawingRecorder::symbol(
                QFileInfo(file).baseName(), box.size(),
                [&](QPainter *onto) { renderer->render(onto, QRectF(QPointF(), box.size())); });
        });
    recorder->place(
        symbol, QTransform::fromTranslate(box.left(), box.top()) * painter->combinedTransform());
}

Drawing Diagram::recorded(const QSizeF &size, int resolution, const QRectF &target)
{
    DrawingRecorder recorder(size, resolution);
    QPainter painter;
    if (!painter.begin(&recorder))
        return {};
    painter.setRenderHint(QPainter::Antialiasing);
    render(&painter, target);
    painter.end();
    return recorder.takeDrawing();
}

QImage Diagram::image(int width)
{
    const int height = qRound(width * box.height() / box.width());
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return picture;
}
