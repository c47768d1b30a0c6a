// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Setting up a position by dragging: a piece moved to another square or taken off the board, and
// a piece dragged from the palette onto a square.

#include "app/mainwindow.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QSignalBlocker>

#include "board/board.h"
#include "board/boardgestures.h"
#include "board/chessboardscene.h"
#include "board/liftedpieceitem.h"
#include "board/palettedrag.h"
#include "board/pieceimages.h"

using namespace Board;

void MainWindow::setUpDragging(BoardGestures *gestures)
{
    gestures->setHoldsPiece([this](quint32 square) {
        const QGraphicsPixmapItem *piece = tiles.at(square).pieceItem;
        return piece && !piece->pixmap().isNull();
    });
    connect(gestures, &BoardGestures::pieceLifted, this, &MainWindow::liftPiece);
    connect(gestures, &BoardGestures::pieceCarried, this, [this](const QPointF &at) {
        if (liftedPiece)
            liftedPiece->carryTo(at, sceneToPixels());
    });
    connect(gestures, &BoardGestures::pieceDropped, this, &MainWindow::dropPiece);
    connect(gestures, &BoardGestures::pieceDragCancelled, this, [this] { putBackLiftedPiece(); });
    connect(gestures, &BoardGestures::palettePieceDropped, this,
            [this](quint32 square, quint32 type) {
                // As if the square had been clicked, then the palette's entry.
                if (type >= quint32(listWidget->count()))
                    return;
                if (QGraphicsRectItem *tile = tileItem(square))
                    selectOnly(tile);
                itemClicked(listWidget->item(int(type)));
            });
    new PaletteDrag(listWidget, [this](quint32 type) {
        return PieceImages::forRatio(diagramStyle.pieceImage(pieceNames.at(type)),
                                     listWidget->devicePixelRatioF());
    });
}

void MainWindow::liftPiece(quint32 from, const QPointF &at)
{
    putBackLiftedPiece();
    QGraphicsPixmapItem *piece = tiles.at(from).pieceItem;
    if (!piece)
        return;
    liftedFrom = from;
    const qreal ratio = graphicsView->devicePixelRatioF();
    liftedPiece = new LiftedPieceItem(
        PieceImages::forRatio(diagramStyle.pieceImage(pieceNames.at(tiles.at(from).pieceType)),
                              ratio),
        ratio);
    standUpright(liftedPiece);
    liftedPiece->carryTo(at, sceneToPixels());
    scene->addItem(liftedPiece);
    // Its square shows empty while the piece is carried. Unlike hiding it, this keeps the piece
    // selected as the press left it.
    piece->setOpacity(0);
}

void MainWindow::putBackLiftedPiece()
{
    if (!liftedPiece)
        return;
    delete liftedPiece;
    liftedPiece = nullptr;
    if (QGraphicsPixmapItem *piece = tiles.at(liftedFrom).pieceItem)
        piece->setOpacity(1);
}

void MainWindow::dropPiece(quint32 from, std::optional<quint32> to)
{
    // A new position pasted during the drag took the lifted piece along.
    if (!liftedPiece || from != liftedFrom)
        return;
    putBackLiftedPiece();
    if (to == from)
        return;
    const quint32 pieceType = tiles.at(from).pieceType;
    const QGraphicsPixmapItem *moved = tiles.at(from).pieceItem;
    // The square it leaves keeps its item, blank, as Delete leaves it.
    blankPiece(from);
    if (!to) {
        // Taken off the board, as Delete takes a selected piece.
        if (sPiece == moved)
            sPiece = nullptr;
        positionEdited();
        return;
    }
    putPiece(*to, pieceType);
    positionEdited();
    // Selected as a click on it selects it.
    selectOnly(tiles.at(*to).pieceItem);
}

QTransform MainWindow::sceneToPixels() const
{
    const qreal ratio = graphicsView->devicePixelRatioF();
    return graphicsView->viewportTransform() * QTransform::fromScale(ratio, ratio);
}

void MainWindow::selectOnly(QGraphicsItem *item)
{
    if (item->isSelected() && scene->selectedItems().size() == 1)
        return;
    // One selection change, as a click makes.
    {
        const QSignalBlocker quiet(scene);
        scene->clearSelection();
    }
    item->setSelected(true);
}

QGraphicsRectItem *MainWindow::tileItem(quint32 square) const
{
    const QPointF middle(TileSize * (square % Columns) + TileSize / 2,
                         TileSize * (square / Columns) + TileSize / 2);
    const QList<QGraphicsItem *> items = scene->items(middle);
    for (QGraphicsItem *item : items) {
        if (item->type() == QGraphicsRectItem::Type && item->data(KeyTileId).toUInt() == square)
            return static_cast<QGraphicsRectItem *>(item);
    }
    return nullptr;
}
