// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A game shown a move at a time: the Game submenu's commands and the mouse wheel step through
// the main line of a game pasted, dropped or opened; each position shows with the marks of its
// move, and the status bar says where the game is. An edit of the pieces or of the position's
// fields leaves the game; Copy Game as PGN copies it with the marks as they are.

#include "app/mainwindow.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGraphicsPixmapItem>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/boardcommands.h"
#include "app/filemodel.h"
#include "board/boardgestures.h"
#include "board/chessboardscene.h"
#include "board/markitem.h"
#include "chess/entries.h"

using namespace Board;

void MainWindow::setUpStepping(BoardGestures *gestures)
{
    connect(gestures, &BoardGestures::wheelTurned, this, [this](int notches) {
        if (showsGame())
            stepTo(boardModel.shownGame()->ply() + notches);
    });
}

bool MainWindow::showsGame() const { return boardModel.shownGame().has_value(); }

void MainWindow::showGameOf(const Chess::Entry &entry)
{
    // A game without moves is a position, as a FEN is.
    if (!entry.game || entry.game->moves.isEmpty())
        return;
    boardModel.showGame(*entry.game);
    commands->refresh();
    Ui::MainWindow::statusBar->showMessage(gameStatus());
    placeLastMove(boardModel.shownGame()->lastMove());
}

void MainWindow::leaveGame()
{
    if (!showsGame())
        return;
    boardModel.leaveGame();
    files->shownTitle.clear();
    commands->refresh();
    Ui::MainWindow::statusBar->clearMessage();
    placeLastMove(std::nullopt);
}

void MainWindow::stepTo(int ply)
{
    // At either end nothing happens, quietly.
    const int clamped = qBound(0, ply, boardModel.shownGame()->plyCount());
    if (clamped == boardModel.shownGame()->ply() || !boardModel.showPly(clamped))
        return;
    showShownPosition();
    Ui::MainWindow::statusBar->showMessage(gameStatus());
}

void MainWindow::showShownPosition()
{
    // Only the squares whose piece changes are touched: a step redraws a move, not the board.
    const Chess::Position &position = boardModel.shownGame()->position();
    for (quint32 id = 0; id < TileCount; ++id) {
        const Tile &tile = tiles.at(id);
        const bool occupied = tile.pieceItem && !tile.pieceItem->pixmap().isNull();
        const Chess::Piece shown = occupied ? Chess::Piece(tile.pieceType) : Chess::NoPiece;
        const Chess::Piece wanted = position.at(squareOf(id));
        if (wanted == shown)
            continue;
        if (wanted == Chess::NoPiece)
            blankPiece(id);
        else
            putPiece(id, wanted);
    }
    redrawMarks();
    placeSideToMoveDisc();
    placeLastMove(boardModel.shownGame()->lastMove());
}

void MainWindow::actShowLastMove()
{
    boardModel.showsLastMove = !boardModel.showsLastMove;
    placeLastMove(showsGame() ? boardModel.shownGame()->lastMove() : std::nullopt);
}

void MainWindow::placeLastMove(std::optional<Chess::Move> move)
{
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if (item->type() == LastMoveType)
            delete item;
    }
    if (!boardModel.showsLastMove || !move)
        return;
    // A castling's are the king's two squares, as its move is the king's.
    for (const Chess::Square square : {move->from, move->to})
        scene->addItem(MarkItem::lastMoveSquare(tileIdOf(square)));
}

void MainWindow::actBackOneMove()
{
    if (showsGame())
        stepTo(boardModel.shownGame()->ply() - 1);
}

void MainWindow::actForwardOneMove()
{
    if (showsGame())
        stepTo(boardModel.shownGame()->ply() + 1);
}

void MainWindow::actStartOfGame()
{
    if (showsGame())
        stepTo(0);
}

void MainWindow::actEndOfGame()
{
    if (showsGame())
        stepTo(boardModel.shownGame()->plyCount());
}

void MainWindow::actGoToMove()
{
    if (!showsGame())
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Go to Move"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(tr("Move (23, 23..., start, end or ply:45):"), &dialog));
    auto *name = new QLineEdit(&dialog);
    layout->addWidget(name);
    auto *problem = new QLabel(&dialog);
    problem->setTextFormat(Qt::PlainText);
    problem->hide();
    layout->addWidget(problem);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    std::optional<int> chosen;
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const Chess::GameModel &game = *boardModel.shownGame();
        const Chess::GameModel::NamedHalfMove target = game.plyNamed(name->text());
        if (target.ply) {
            chosen = target.ply;
            dialog.accept();
            return;
        }
        // Said in the dialog, which stays open for another try.
        problem->setText(target.named
                             ? tr("The game has %1 half-moves; %2 is not one of them.")
                                   .arg(game.plyCount())
                                   .arg(name->text().trimmed())
                             : tr("\"%1\" is no move: give 23, 23..., start, end or ply:45.")
                                   .arg(name->text().trimmed()));
        problem->show();
        name->selectAll();
        name->setFocus();
    });
    if (dialog.exec() == QDialog::Accepted && chosen)
        stepTo(*chosen);
}

void MainWindow::actCopyGameAsPgn()
{
    if (!showsGame())
        return;
    const QString pgn = Chess::Pgn::writeGame(boardModel.shownGame()->game());
    auto *data = new QMimeData;
    data->setText(pgn);
    data->setData(PgnMimeType, pgn.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
}

namespace {

bool gameShown(const MainWindow &window) { return window.showsGame(); }

// A command of the Game submenu, which works while a game is shown.
BoardCommand gameCommand(BoardMenuPlace place, const char *text, BoardCommand::Slot slot,
                         const QKeySequence &key)
{
    return {place,   text,  slot,     {key}, false, BoardMenu::Game, BoardMenu::Board,
            nullptr, false, gameShown};
}

} // namespace

QList<BoardCommand> WindowCommands::stepping()
{
    return {
        {BoardMenuPlace::CopyGameAsPgn,
         QT_TRANSLATE_NOOP("MainWindow", "Copy Game as PGN"),
         &MainWindow::actCopyGameAsPgn,
         {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G)},
         false,
         BoardMenu::Board,
         BoardMenu::Board,
         nullptr,
         false,
         gameShown},
        {BoardMenuPlace::Game,
         QT_TRANSLATE_NOOP("MainWindow", "Game"),
         nullptr,
         {},
         true,
         BoardMenu::Board,
         BoardMenu::Game},
        gameCommand(BoardMenuPlace::BackOneMove, QT_TRANSLATE_NOOP("MainWindow", "Back One Move"),
                    &MainWindow::actBackOneMove, Qt::Key_PageUp),
        gameCommand(BoardMenuPlace::ForwardOneMove,
                    QT_TRANSLATE_NOOP("MainWindow", "Forward One Move"),
                    &MainWindow::actForwardOneMove, Qt::Key_PageDown),
        gameCommand(BoardMenuPlace::StartOfGame, QT_TRANSLATE_NOOP("MainWindow", "Start of Game"),
                    &MainWindow::actStartOfGame, Qt::Key_Home),
        gameCommand(BoardMenuPlace::EndOfGame, QT_TRANSLATE_NOOP("MainWindow", "End of Game"),
                    &MainWindow::actEndOfGame, Qt::Key_End),
        gameCommand(BoardMenuPlace::GoToMove, QT_TRANSLATE_NOOP("MainWindow", "Go to Move..."),
                    &MainWindow::actGoToMove, Qt::CTRL | Qt::Key_G),
        {BoardMenuPlace::ShowLastMove,
         QT_TRANSLATE_NOOP("MainWindow", "Show Last Move"),
         &MainWindow::actShowLastMove,
         {},
         false,
         BoardMenu::Board,
         BoardMenu::Board,
         [](const MainWindow &window) { return window.showsLastMove(); }},
    };
}
