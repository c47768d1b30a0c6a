// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The piece palette, putting pieces on squares, and deleting them.

#include "app/mainwindow.h"

#include <QDebug>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QIcon>
#include <QListWidgetItem>
#include <QPixmap>

#include "board/board.h"
#include "board/chessboardscene.h"
#include "board/pieceimages.h"

using namespace Board;

void MainWindow::fillPalette()
{
    // The palette row is the piece type everywhere: black first, then white, each from king
    // to pawn.
    pieceNames = {
        QStringLiteral(":/black_king.png"),   QStringLiteral(":/black_queen.png"),
        QStringLiteral(":/black_rook.png"),   QStringLiteral(":/black_knight.png"),
        QStringLiteral(":/black_bishop.png"), QStringLiteral(":/black_pawn.png"),
        QStringLiteral(":/white_king.png"),   QStringLiteral(":/white_queen.png"),
        QStringLiteral(":/white_rook.png"),   QStringLiteral(":/white_knight.png"),
        QStringLiteral(":/white_bishop.png"), QStringLiteral(":/white_pawn.png"),
    };
    const QStringList displayNames = {
        tr("Black King"),   tr("Black Queen"),  tr("Black Rook"),   tr("Black Knight"),
        tr("Black Bishop"), tr("Black Pawn"),   tr("White King"),   tr("White Queen"),
        tr("White Rook"),   tr("White Knight"), tr("White Bishop"), tr("White Pawn"),
    };

    listWidget->clear();
    for (quint32 i = 0; i < quint32(pieceNames.size()); ++i) {
        auto *entry = new QListWidgetItem;
        entry->setData(Qt::UserRole, i);
        entry->setData(Qt::DisplayRole, displayNames.at(i));
        entry->setData(Qt::DecorationRole, QIcon(pieceNames.at(i)));
        listWidget->insertItem(int(i), entry);
    }
}

void MainWindow::itemClicked(QListWidgetItem *item)
{
    qDebug("Size of pieceNames: %lld", qlonglong(pieceNames.size()));
    if (!sTile)
        return;

    const quint32 id = sTile->data(KeyTileId).toUInt();
    bool converted = false;
    const quint32 pieceType = item->data(Qt::UserRole).toUInt(&converted);
    qDebug(converted ? "Item data conversion succeeded" : "Item data conversion failed");
    qDebug("Type: %u", pieceType);
    putPiece(id, pieceType);
    positionEdited();
}

void MainWindow::putPiece(quint32 id, quint32 pieceType)
{
    // The records are indexed afresh after every call that reaches the scene: a scene call can
    // re-enter selectionChanged().
    tiles[id].pieceType = pieceType;
    const QString image = diagramStyle.pieceImage(pieceNames.at(pieceType));

    // A square keeps its piece item for good once it has one (deleting only blanks it), so a
    // new piece on the same square just changes the picture.
    if (QGraphicsPixmapItem *shown = tiles.at(id).pieceItem) {
        showPiece(shown, image);
        return;
    }

    auto *piece = new QGraphicsPixmapItem;
    tiles[id].pieceItem = piece;
    piece->setData(KeyTileId, id);
    piece->setPos(TileSize * (id % Columns) + PieceMargin, TileSize * (id / Columns) + PieceMargin);
    showPiece(piece, image);
    piece->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable);
    piece->setZValue(PieceZValue);
    standUpright(piece);
    scene->addItem(piece);
}

void MainWindow::showPiece(QGraphicsPixmapItem *piece, const QString &path) const
{
    // Drawn for the view's screen: crisp on high-density screens, and the same 46 by 46 units
    // on the board at every pixel ratio.
    QPixmap image = PieceImages::forRatio(path, graphicsView->devicePixelRatioF());
    // Qt makes a pixmap item's shape from its pixmap's mask counted in pixels, whatever the
    // pixmap's own ratio: a high-density pixmap would get a shape larger than its image. So the
    // item holds the image at one unit a pixel and is scaled down to its 46 units: its shape is
    // then the image's mask, as at ratio 1, and the view's ratio undoes the scale, so the
    // artwork still lands pixel for pixel on the screen.
    const qreal pixelsPerUnit = image.devicePixelRatio();
    image.setDevicePixelRatio(1);
    piece->setPixmap(image);
    piece->setScale(1 / pixelsPerUnit);
}

void MainWindow::refreshPieceImages()
{
    for (const Tile &tile : std::as_const(tiles)) {
        // A blanked piece stays blank.
        if (tile.pieceItem && !tile.pieceItem->pixmap().isNull())
            showPiece(tile.pieceItem, diagramStyle.pieceImage(pieceNames.at(tile.pieceType)));
    }
}

void MainWindow::blankSelectedPiece()
{
    qDebug("sPiece selected");
    blankPiece(sPiece->data(KeyTileId).toUInt());
    sPiece = nullptr;
    positionEdited();
}

void MainWindow::blankPiece(quint32 id)
{
    // The item stays on its square, blank, for the next piece put there.
    tiles[id].pieceType = 0;
    tiles.at(id).pieceItem->setPixmap(QPixmap());
}
