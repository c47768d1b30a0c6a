// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arrows: the shape, the direction table, the eight commands, and deleting an arrow.

#include "app/mainwindow.h"

#include <QDebug>
#include <QGraphicsRectItem>

#include "board/board.h"
#include "board/chessboardscene.h"

using namespace Board;

namespace {

// Board edges beyond which an arrow would point off the board.
enum Edge : unsigned {
    LeftColumn = 1u << 0,
    TopRow = 1u << 1,
    RightColumn = 1u << 2,
    BottomRow = 1u << 3,
};

struct ArrowRoute
{
    ArrowDirection direction;
    quint32 anchorX; // where the arrow stands on its square's border, from the square's
    quint32 anchorY; // top-left corner
    qreal rotation; // clockwise on screen, from the up-pointing shape
    unsigned refusedOn; // the square lies on one of these edges: no arrow
};

// Indexed by direction code.
constexpr ArrowRoute routes[ArrowDirectionCount] = {
    {ArrowUpLeft, 0, 0, -45, LeftColumn | TopRow},
    {ArrowUp, TileSize / 2, 0, 0, TopRow},
    {ArrowUpRight, TileSize, 0, 45, RightColumn | TopRow},
    {ArrowRight, TileSize, TileSize / 2, 90, RightColumn},
    {ArrowDownRight, TileSize, TileSize, 135, RightColumn | BottomRow},
    {ArrowDown, TileSize / 2, TileSize, 180, BottomRow},
    {ArrowDownLeft, 0, TileSize, -135, LeftColumn | BottomRow},
    {ArrowLeft, 0, TileSize / 2, -90, LeftColumn},
};

constexpr bool routesFollowCodes()
{
    for (int code = 0; code < ArrowDirectionCount; ++code) {
        if (routes[code].direction != code)
            return false;
    }
    return true;
}
static_assert(routesFollowCodes(), "the route table is indexed by direction code");

unsigned edgesOf(quint32 column, quint32 row)
{
    unsigned edges = 0;
    if (column == 0)
        edges |= LeftColumn;
    if (column == Columns - 1)
        edges |= RightColumn;
    if (row == 0)
        edges |= TopRow;
    if (row == Rows - 1)
        edges |= BottomRow;
    return edges;
}

} // namespace

void MainWindow::buildArrowTemplate()
{
    // Points up, with the origin in the middle of the head's base: placed on a square's border,
    // the head reaches into the neighbouring square and the shaft stays on its own.
    arrowShape << QPointF(0, -10) << QPointF(7, 0) << QPointF(2.5, 0) << QPointF(2.5, 10)
               << QPointF(-2.5, 10) << QPointF(-2.5, 0) << QPointF(-7, 0);
    arrowUp.setPolygon(arrowShape);
}

void MainWindow::addArrow(ArrowDirection onScreen)
{
    if (!sTile)
        return;
    // Only the up command traces what it does, whichever way the board is seen.
    const bool traced = onScreen == ArrowUp;
    if (traced)
        qDebug("Add Up arrow");

    // Each command points the way its key does on the screen; the arrow stores the direction on
    // the board, which a turned view shows the other way round.
    const ArrowDirection direction = orientation().onBoard(onScreen);
    const ArrowRoute &route = routes[direction];
    const quint32 row = sTile->data(KeyRow).toUInt();
    const quint32 column = sTile->data(KeyColumn).toUInt();
    if (edgesOf(column, row) & route.refusedOn)
        return;
    if (arrows.at(column).at(row).present[direction])
        return;
    if (traced)
        qDebug("Adding...");

    auto *arrow = new QGraphicsPolygonItem;
    arrow->setPolygon(arrowUp.polygon());
    arrow->setPos(TileSize * column + route.anchorX, TileSize * row + route.anchorY);
    arrow->setRotation(route.rotation);
    arrow->setData(KeyDirection, int(direction));
    arrow->setData(KeyColumn, sTile->data(KeyColumn));
    arrow->setData(KeyRow, sTile->data(KeyRow));
    arrow->setPen(hairlinePen());
    arrow->setBrush(QBrush(ArrowColour, Qt::SolidPattern));
    arrow->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable);
    scene->addItem(arrow);
    // Looked up again: addItem() can re-enter selectionChanged(), and no reference into the
    // records is kept across it.
    arrows[column][row].present[direction] = true;
}

void MainWindow::addArrowUpLeft() { addArrow(ArrowUpLeft); }
void MainWindow::addArrowUp() { addArrow(ArrowUp); }
void MainWindow::addArrowUpRight() { addArrow(ArrowUpRight); }
void MainWindow::addArrowRight() { addArrow(ArrowRight); }
void MainWindow::addArrowDownRight() { addArrow(ArrowDownRight); }
void MainWindow::addArrowDown() { addArrow(ArrowDown); }
void MainWindow::addArrowDownLeft() { addArrow(ArrowDownLeft); }
void MainWindow::addArrowLeft() { addArrow(ArrowLeft); }

void MainWindow::removeSelectedArrow()
{
    qDebug("sArrow selected");
    // removeItem() of a selected item emits selectionChanged() on the spot, and the handler
    // clears sArrow before removeItem() returns: work from a local copy.
    QGraphicsPolygonItem *arrow = sArrow;
    const quint32 direction = arrow->data(KeyDirection).toUInt();
    const quint32 column = arrow->data(KeyColumn).toUInt();
    const quint32 row = arrow->data(KeyRow).toUInt();
    if (direction < quint32(ArrowDirectionCount))
        arrows[column][row].present[direction] = false;
    scene->removeItem(arrow);
    delete arrow;
    sArrow = nullptr;
}
