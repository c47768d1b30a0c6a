// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The board view: the side it is seen from (Flip Board), and the table of the commands beyond
// the menus, with their window keys and the board's context menu that lists them.

#include "app/mainwindow.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsTextItem>
#include <QMenu>

#include "app/boardcommands.h"
#include "app/filemodel.h"
#include "board/board.h"
#include "board/chessboardscene.h"
#include "board/styledboard.h"

QList<BoardCommand> WindowCommands::view()
{
    // F, as chess programs on the web have it.
    return {
        {BoardMenuPlace::FlipBoard,
         QT_TRANSLATE_NOOP("MainWindow", "Flip Board"),
         &MainWindow::actFlipBoard,
         {QKeySequence(Qt::Key_F)},
         true},
    };
}

void MainWindow::setUpBoardCommands()
{
    // The form's actions and menus stay as they are; these commands' keys work wherever the
    // focus is in the window. A game's keys work only while a game is shown: until then Home,
    // End and the page keys go where they always went.
    commands = std::make_unique<BoardCommands>(
        this,
        WindowCommands::clipboard() + WindowCommands::diagramExport() + WindowCommands::games() +
            WindowCommands::position() + WindowCommands::stepping() + WindowCommands::marks() +
            WindowCommands::view() + WindowCommands::files() + WindowCommands::style());
    // A right click on the board opens the menu on its release, through the gestures that mark
    // the board (setUpMarks()); from the keyboard, the view asks for it, for the selected square.
    graphicsView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(graphicsView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (!sTile) {
            showBoardMenu(graphicsView->viewport()->mapToGlobal(at), std::nullopt);
            return;
        }
        const quint32 square = sTile->data(Board::KeyTileId).toUInt();
        const QPoint middle = graphicsView->mapFromScene(sTile->rect().center());
        showBoardMenu(graphicsView->viewport()->mapToGlobal(middle), square);
    });
}

void MainWindow::showBoardMenu(const QPoint &globalPosition, std::optional<quint32> square)
{
    QMenu menu(this);
    commands->fill(&menu, BoardMenu::Board, [&](BoardMenu which, QMenu *into) {
        if (which == BoardMenu::MarkSquare)
            addMarkSquareMenu(into, square);
        else
            addStyleMenu(into);
    });
    menu.exec(globalPosition);
    commands->menuClosed();
}

void MainWindow::actFlipBoard()
{
    boardModel.bottom = otherSide(boardModel.bottom);
    graphicsView->setTransform(orientation().view());
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items)
        standUpright(item);
    // Labels that stand left of and below the board as it is seen change sides with it.
    if (diagramStyle.coordinates != DiagramStyle::Coordinates::Outside)
        StyledBoard::placeLabels(scene, diagramStyle.coordinates, orientation());
    placeSideToMoveDisc();
}

void MainWindow::standUpright(QGraphicsItem *item) const
{
    // Each is turned around the middle of what it draws, so that it keeps its place: a piece on
    // its square, a label beside its rank or file. A piece's transform acts on board units, after
    // the scale that fits its image to them. A label's box is turned within its whole units, so
    // that its text lands on the pixel grid as it does from White's side.
    switch (item->type()) {
    case QGraphicsPixmapItem::Type:
    case Board::LiftedPieceType:
        item->setTransform(orientation().upright(QPointF(Board::PieceSize, Board::PieceSize) / 2));
        break;
    case QGraphicsTextItem::Type: {
        const QSizeF box = item->boundingRect().size();
        item->setTransform(
            orientation().upright(QPointF(qRound(box.width()), qRound(box.height())) / 2));
        break;
    }
    default:
        break;
    }
}
