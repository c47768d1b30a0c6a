// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "diagram.h"

#include <QGlyphRun>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QStyleOptionGraphicsItem>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <memory>

#include "board.h"

namespace {

// The even margin around all that is drawn, in units.
constexpr qreal Margin = 6;
// The board's eight files on a printed page.
constexpr qreal BoardWidthMm = 80;
// A PDF's coordinates: fine enough that nothing drawn moves by rounding.
constexpr int PdfResolution = 1200;
// An SVG's units are CSS pixels, 96 to the inch, as the view's units are at 100%.
constexpr int SvgResolution = 96;

} // namespace

namespace {

// A glyph's outline, as the font gives it. The labels are few glyphs of one font, drawn again for
// every diagram, and a glyph's outline costs its hinting program's run each time: each is kept
// once read.
QPainterPath glyphOutline(const QRawFont &font, quint32 glyph)
{
    static QHash<QString, QPainterPath> outlines;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(font.familyName(), font.styleName())
                            .arg(font.pixelSize())
                            .arg(int(font.hintingPreference()))
                            .arg(glyph);
    auto found = outlines.constFind(key);
    if (found == outlines.cend())
        found = outlines.insert(key, font.pathForGlyph(glyph));
    return *found;
}

} // namespace

QPainterPath labelOutlines(const QGraphicsTextItem *label)
{
    // Line by line: a document's block layouts keep no text of their own, so a whole layout
    // lists no glyphs.
    QPainterPath outlines;
    const QTextDocument *document = label->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QList<QGlyphRun> runs = layout->lineAt(i).glyphRuns();
            for (const QGlyphRun &run : runs) {
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype g = 0; g < glyphs.size(); ++g) {
                    outlines.addPath(glyphOutline(font, glyphs.at(g))
                                         .translated(layout->position() + positions.at(g)));
                }
            }
        }
    }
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
    for (QGraphicsItem *item : items) {
        if (!item->isVisible())
            continue;
        painter->save();
        painter->setTransform(item->sceneTransform() * view * base);
        paintItem(painter, item);
        painter->restore();
    }
    painter->restore();
}

void Diagram::paintItem(QPainter *painter, QGraphicsItem *item)
{
    switch (item->type()) {
    case QGraphicsPixmapItem::Type:
        paintPiece(painter, static_cast<QGraphicsPixmapItem *>(item));
        return;
    case QGraphicsTextItem::Type: {
        const auto *label = static_cast<QGraphicsTextItem *>(item);
        painter->fillPath(labelOutlines(label), label->defaultTextColor());
        return;
    }
    default: {
        // As the view draws it, but never selected.
        QStyleOptionGraphicsItem option;
        option.state = QStyle::State_None;
        option.exposedRect = item->boundingRect();
        option.rect = option.exposedRect.toAlignedRect();
        item->paint(painter, &option, nullptr);
        return;
    }
    }
}

void Diagram::paintPiece(QPainter *painter, QGraphicsPixmapItem *piece)
{
    const QString file = outlines(piece);
    if (file.isEmpty())
        return;
    // The outlines fill the box the piece's image covers on the board.
    if (QSvgRenderer *renderer = outlinesOf(file))
        renderer->render(painter, piece->boundingRect());
}

QSvgRenderer *Diagram::outlinesOf(const QString &file)
{
    // Read once for the program's life: the outlines are the program's own resources, the same
    // for every diagram, and reading them costs more than drawing them.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    std::shared_ptr<QSvgRenderer> &renderer = renderers[file];
    if (!renderer)
        renderer = std::make_shared<QSvgRenderer>(file);
    return renderer->isValid() ? renderer.get() : nullptr;
}

bool Diagram::writeSvg(QIODevice *device)
{
    QSvgGenerator svg;
    svg.setOutputDevice(device);
    svg.setResolution(SvgResolution);
    svg.setSize(box.size().toSize());
    // In the view's own units: the board's corner, as the view shows it, is at (0, 0).
    svg.setViewBox(box);
    svg.setTitle(QStringLiteral("Chess diagram"));
    svg.setDescription(QStringLiteral("Made with Morvanta"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    render(&painter, box);
    return painter.end();
}

bool Diagram::writePdf(QIODevice *device)
{
    QPdfWriter pdf(device);
    pdf.setResolution(PdfResolution);
    pdf.setCreator(QStringLiteral("Morvanta"));
    pdf.setTitle(QStringLiteral("Chess diagram"));
    pdf.setPageSize(
        QPageSize(printSize(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page(0, 0, pdf.width(), pdf.height());
    painter.fillRect(page, Qt::white);
    render(&painter, page);
    return painter.end();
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
