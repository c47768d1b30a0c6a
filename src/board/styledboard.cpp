// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/styledboard.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QtMath>

#include "board/board.h"
#include "board/boardorientation.h"
#include "board/diagram.h"
#include "board/frameitem.h"
#include "board/hatching.h"

using namespace Board;
using namespace StyledBoard;

namespace {

// Where a label belongs: a rank's digit left or right of the board, a file's letter above or
// below it, as the scene lays it out. A label inside the board is one of those seen from the side
// the board is seen from, so it is still on its own half of the scene.
enum class Edge { Left, Right, Top, Bottom };

struct Label
{
    QGraphicsTextItem *item;
    Edge edge;
    int index; // the rank's row, or the file's column, from a8
};

Label labelOf(QGraphicsTextItem *item)
{
    const QString text = item->toPlainText();
    const QPointF at = item->pos();
    if (text.front().isDigit()) {
        const int row = int(Rows) - text.toInt();
        return {item, at.x() < SceneSize / 2 ? Edge::Left : Edge::Right, row};
    }
    const int column = text.front().unicode() - u'a';
    return {item, at.y() < SceneSize / 2 ? Edge::Top : Edge::Bottom, column};
}

// Where the board's construction puts the label.
QPointF homeOf(const Label &label)
{
    switch (label.edge) {
    case Edge::Left:
        return {LeftLabelX, TileSize * label.index + LeftLabelDy};
    case Edge::Right:
        return {RightLabelX, TileSize * label.index + RightLabelDy};
    case Edge::Top:
        return {TileSize * label.index + FileLabelDx, TopLabelY};
    case Edge::Bottom:
        return {TileSize * label.index + FileLabelDx, BottomLabelY};
    }
    return {};
}

// The label at the top left corner of its rank's edge square, or at the bottom right corner of
// its file's, as the board is seen. Its box is turned around its middle to stand upright, so
// where its glyphs land is worked out from the middle of what it draws.
QPointF insideOf(const Label &label, const BoardOrientation &orientation)
{
    const QRectF glyphs = labelOutlines(label.item).boundingRect();
    const bool white = orientation.bottom() == Side::White;
    // The square's row or column as it is seen, from the top left.
    const int seen = white ? label.index : int(Rows) - 1 - label.index;
    const QPointF half(glyphs.width() / 2, glyphs.height() / 2);
    const QPointF middleSeen = label.edge == Edge::Left || label.edge == Edge::Right
        ? QPointF(InsideLabelInset, TileSize * seen + InsideLabelInset) + half
        : QPointF(TileSize * (seen + 1) - InsideLabelInset, SceneSize - InsideLabelInset) - half;
    const QPointF middle = orientation.onBoard(middleSeen);
    if (white)
        return middle - glyphs.center();
    const QSizeF box = label.item->boundingRect().size();
    const QPointF boxMiddle(qRound(box.width()) / 2.0, qRound(box.height()) / 2.0);
    return middle - 2 * boxMiddle + glyphs.center();
}

} // namespace

namespace StyledBoard {

void colourSquares(QGraphicsScene *scene, const DiagramStyle::BoardTheme &theme,
                   qreal pixelsPerUnit)
{
    QPen outline = hairlinePen();
    outline.setColor(theme.outline);
    const QBrush light {QColor(theme.light)};
    const QBrush dark = theme.hatched ? Hatching::brush(pixelsPerUnit, QColor(theme.dark))
                                      : QBrush(QColor(theme.dark));
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if (item->type() != QGraphicsRectItem::Type)
            continue;
        auto *square = static_cast<QGraphicsRectItem *>(item);
        const quint32 column = square->data(KeyColumn).toUInt();
        const quint32 row = square->data(KeyRow).toUInt();
        square->setBrush((column + row) % 2 == 0 ? light : dark);
        square->setPen(outline);
    }
}

void placeLabels(QGraphicsScene *scene, DiagramStyle::Coordinates coordinates,
                 const BoardOrientation &orientation)
{
    using Coordinates = DiagramStyle::Coordinates;
    const bool white = orientation.bottom() == Side::White;
    // The edges left of and below the board as it is seen.
    const Edge left = white ? Edge::Left : Edge::Right;
    const Edge below = white ? Edge::Bottom : Edge::Top;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if (item->type() != QGraphicsTextItem::Type)
            continue;
        const Label label = labelOf(static_cast<QGraphicsTextItem *>(item));
        const bool seenLeftOrBelow = label.edge == left || label.edge == below;
        const bool inside = coordinates == Coordinates::Inside && seenLeftOrBelow;
        item->setPos(inside ? insideOf(label, orientation) : homeOf(label));
        item->setZValue(inside ? InsideLabelZValue : 0);
        item->setVisible(coordinates == Coordinates::Outside ||
                         (coordinates != Coordinates::None && seenLeftOrBelow));
        // A label inside a square leaves a click on it to the square.
        item->setAcceptedMouseButtons(inside ? Qt::NoButton : Qt::AllButtons);
    }
}

void frame(QGraphicsScene *scene, bool framed, const DiagramStyle::BoardTheme &theme)
{
    FrameItem *shown = nullptr;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if (item->type() == FrameType)
            shown = static_cast<FrameItem *>(item);
    }
    if (!framed) {
        delete shown;
        return;
    }
    if (!shown) {
        shown = new FrameItem(SceneSize, FrameGap, FrameWidth);
        scene->addItem(shown);
    }
    shown->setBrush(QColor(theme.outline));
}

} // namespace StyledBoard
