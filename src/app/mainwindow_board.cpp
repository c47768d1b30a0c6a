// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the board, recording the selection, and dispatching the Delete key.

#include "app/mainwindow.h"

#include <QDebug>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>

#include "board/board.h"
#include "board/chessboardscene.h"

using namespace Board;

void MainWindow::actNewBoard()
{
    // Forget the old board's pieces before clear() destroys their items, so that no record is
    // ever left pointing at a destroyed item.
    for (Tile &tile : tiles)
        tile = Tile();
    for (QList<TileArrows> &column : arrows) {
        for (TileArrows &square : column)
            square = TileArrows();
    }

    // A new position: White to move, nothing more. The disc, if shown, goes with the scene
    // and is made again.
    boardModel.fields = Chess::Fields();
    sideToMoveDisc = nullptr;
    // A new position has no marks, and is no game's.
    leaveGame();
    boardModel.marks().clear();
    markPreview = nullptr;
    // A piece being dragged goes with the board.
    liftedPiece = nullptr;

    // Destroying a selected item makes the scene report a selection change, and
    // selectionChanged() then clears the selection records.
    scene->clear();

    buildSquares();
    buildLabels();
    // Built as always, then styled: the default style leaves the board as built.
    if (diagramStyle != DiagramStyle())
        applyDiagramStyle();
    placeSideToMoveDisc();
}

void MainWindow::buildSquares()
{
    // In tile-ID order: row by row, each from file a to file h.
    for (quint32 row = 0; row < Rows; ++row) {
        for (quint32 column = 0; column < Columns; ++column) {
            const QBrush brush((column + row) % 2 == 0 ? LightSquare : DarkSquare);
            auto *tile =
                new QGraphicsRectItem(TileSize * column, TileSize * row, TileSize, TileSize);
            tile->setPen(hairlinePen());
            tile->setBrush(brush);
            tile->setData(KeyTileId, tileId(column, row));
            tile->setData(KeyColumn, column);
            tile->setData(KeyRow, row);
            tile->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable);
            scene->addItem(tile);
        }
    }
}

void MainWindow::buildLabels()
{
    // Rank digits left and right of each row, from 8 down to 1; then file letters above and
    // below each column.
    const auto addLabel = [this](const QString &text, qreal x, qreal y) {
        auto *label = new QGraphicsTextItem(text);
        label->setPos(x, y);
        standUpright(label);
        scene->addItem(label);
    };
    for (quint32 row = 0; row < Rows; ++row) {
        const QString rank = QString::number(Rows - row);
        addLabel(rank, LeftLabelX, TileSize * row + LeftLabelDy);
        addLabel(rank, RightLabelX, TileSize * row + RightLabelDy);
    }
    const QStringList files = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (quint32 column = 0; column < Columns; ++column) {
        addLabel(files.at(column), TileSize * column + FileLabelDx, TopLabelY);
        addLabel(files.at(column), TileSize * column + FileLabelDx, BottomLabelY);
    }
}

void MainWindow::actResetBoard() { actNewBoard(); }

void MainWindow::selectionChanged()
{
    qDebug("Selection changed");
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    sTile = nullptr;
    sPiece = nullptr;
    sArrow = nullptr;

    // Board items are told apart by their item type alone. Only the first recognised item
    // is recorded, so at most one record is ever set.
    for (QGraphicsItem *item : selected) {
        switch (item->type()) {
        case QGraphicsRectItem::Type:
            sTile = static_cast<QGraphicsRectItem *>(item);
            qDebug("Selected Tile ID %u", item->data(KeyTileId).toUInt());
            return;
        case QGraphicsPixmapItem::Type:
            qDebug("Piece selected.");
            sPiece = static_cast<QGraphicsPixmapItem *>(item);
            return;
        case QGraphicsPolygonItem::Type:
            qDebug("Arrow selected");
            sArrow = static_cast<QGraphicsPolygonItem *>(item);
            return;
        default:
            break;
        }
    }
}

void MainWindow::deleteSelected()
{
    qDebug("deleteSelected() called");
    // One item per Delete press, and a selected piece goes first.
    if (sPiece)
        blankSelectedPiece();
    else if (sArrow)
        removeSelectedArrow();
}
