// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The position beyond its pieces: who moves, the castling rights, the en passant square and the
// move counters, kept from a pasted FEN and written back by Copy Position as FEN; and the disc
// that shows who moves.

#include "app/mainwindow.h"

#include <QBrush>
#include <QGraphicsEllipseItem>
#include <QGraphicsPixmapItem>

#include "app/boardcommands.h"
#include "board/board.h"
#include "board/chessboardscene.h"

using namespace Board;

void MainWindow::actWhiteToMove() { setSideToMove(Side::White); }

void MainWindow::actBlackToMove() { setSideToMove(Side::Black); }

void MainWindow::actShowSideToMove()
{
    boardModel.showsMover = !boardModel.showsMover;
    placeSideToMoveDisc();
}

void MainWindow::setSideToMove(Side side)
{
    if (boardModel.fields.sideToMove == side)
        return;
    boardModel.fields.sideToMove = side;
    // An en passant square belongs to the side that moved last.
    positionEdited();
    placeSideToMoveDisc();
}

void MainWindow::positionEdited()
{
    // An edit of the pieces or of the fields makes a diagram of the board, no game's.
    leaveGame();
    // Once dropped, a right stays dropped: a king that leaves its square and comes back has
    // moved.
    boardModel.fields = position().fields();
}

Chess::Position MainWindow::position() const
{
    Chess::Position pieces;
    for (quint32 id = 0; id < TileCount; ++id) {
        // A deleted piece leaves a blank item on its square: the square is empty.
        const Tile &tile = tiles.at(id);
        if (tile.pieceItem && !tile.pieceItem->pixmap().isNull())
            pieces.put(squareOf(id), Chess::Piece(tile.pieceType));
    }
    // A pasted FEN whose fields do not fit its pieces is copied with what fits.
    pieces.setFields(boardModel.fields);
    pieces.fit();
    return pieces;
}

void MainWindow::placeSideToMoveDisc()
{
    if (!boardModel.showsMover) {
        delete sideToMoveDisc;
        sideToMoveDisc = nullptr;
        return;
    }
    if (!sideToMoveDisc) {
        constexpr qreal radius = SideDiscDiameter / 2;
        sideToMoveDisc = new QGraphicsEllipseItem(-radius, -radius, 2 * radius, 2 * radius);
        QPen outline = hairlinePen();
        outline.setColor(SideDiscOutline);
        sideToMoveDisc->setPen(outline);
        sideToMoveDisc->setZValue(SideDiscZValue);
        // Neither selectable nor focusable, and a click there goes through it.
        sideToMoveDisc->setAcceptedMouseButtons(Qt::NoButton);
        scene->addItem(sideToMoveDisc);
    }
    const Side mover = boardModel.fields.sideToMove;
    sideToMoveDisc->setBrush(QBrush(mover == Side::White ? Qt::white : Qt::black));
    // At the right-hand end of the mover's side of the view: bottom right when the mover's
    // pieces are at the bottom, top right when they are at the top.
    const qreal y = mover == orientation().bottom() ? SceneSize + SideDiscOffset : -SideDiscOffset;
    sideToMoveDisc->setPos(orientation().onBoard(QPointF(SceneSize + SideDiscOffset, y)));
}

QList<BoardCommand> WindowCommands::position()
{
    const auto whiteMoves = [](const MainWindow &window) {
        return window.sideToMove() == Side::White;
    };
    const auto blackMoves = [](const MainWindow &window) {
        return window.sideToMove() == Side::Black;
    };
    const auto moverShown = [](const MainWindow &window) { return window.showsSideToMove(); };
    return {
        {BoardMenuPlace::WhiteToMove,
         QT_TRANSLATE_NOOP("MainWindow", "White to Move"),
         &MainWindow::actWhiteToMove,
         {},
         true,
         BoardMenu::Board,
         BoardMenu::Board,
         whiteMoves,
         true},
        {BoardMenuPlace::BlackToMove,
         QT_TRANSLATE_NOOP("MainWindow", "Black to Move"),
         &MainWindow::actBlackToMove,
         {},
         false,
         BoardMenu::Board,
         BoardMenu::Board,
         blackMoves,
         true},
        {BoardMenuPlace::ShowSideToMove,
         QT_TRANSLATE_NOOP("MainWindow", "Show Side to Move"),
         &MainWindow::actShowSideToMove,
         {},
         false,
         BoardMenu::Board,
         BoardMenu::Board,
         moverShown},
    };
}
