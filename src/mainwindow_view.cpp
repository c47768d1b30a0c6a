// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The board view: the side it is seen from (Flip Board), and the commands beyond the menus,
// with their window keys and the board's context menu that lists them.

#include "mainwindow.h"

#include <QAction>
#include <QClipboard>
#include <QGraphicsPixmapItem>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>

#include "board.h"
#include "chessboardscene.h"

namespace {

// One command of the board's context menu: its text, its keys (the first is shown in the menu),
// its slot, and whether a separator stands before it.
struct BoardCommand
{
    const char *text;
    QList<QKeySequence> keys;
    void (MainWindow::*slot)();
    bool separated;
};

// In the order of the board's context menu.
const QList<BoardCommand> &boardCommands()
{
    static const QList<BoardCommand> commands = {
        {QT_TRANSLATE_NOOP("MainWindow", "Copy Picture"),
         QKeySequence::keyBindings(QKeySequence::Copy), &MainWindow::actCopyPicture, false},
        {QT_TRANSLATE_NOOP("MainWindow", "Copy Position as FEN"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
         &MainWindow::actCopyPosition,
         false},
        {QT_TRANSLATE_NOOP("MainWindow", "Paste Position"),
         QKeySequence::keyBindings(QKeySequence::Paste), &MainWindow::actPastePosition, false},
        // F, as chess programs on the web have it.
        {QT_TRANSLATE_NOOP("MainWindow", "Flip Board"),
         {QKeySequence(Qt::Key_F)},
         &MainWindow::actFlipBoard,
         true},
    };
    return commands;
}

} // namespace

void MainWindow::setUpBoardCommands()
{
    // Window shortcuts, which work wherever the focus is in the window: the form's actions and
    // menus stay as they are.
    for (const BoardCommand &command : boardCommands()) {
        auto *shortcut = new QShortcut(this);
        shortcut->setKeys(command.keys);
        connect(shortcut, &QShortcut::activated, this, command.slot);
    }
    // A right click on the board goes to the scene first, as any click does, and then opens the
    // menu.
    graphicsView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(graphicsView, &QWidget::customContextMenuRequested, this, &MainWindow::showBoardMenu);
}

void MainWindow::showBoardMenu(const QPoint &position)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const bool textToPaste = data && data->hasText();
    QMenu menu(this);
    for (const BoardCommand &command : boardCommands()) {
        if (command.separated)
            menu.addSeparator();
        QAction *action = menu.addAction(tr(command.text), this, command.slot);
        action->setShortcut(command.keys.first());
        action->setShortcutVisibleInContextMenu(true);
        if (command.slot == &MainWindow::actPastePosition)
            action->setEnabled(textToPaste);
    }
    // The view reports the position in its viewport's coordinates.
    menu.exec(graphicsView->viewport()->mapToGlobal(position));
}

void MainWindow::actFlipBoard()
{
    orientation.turn();
    graphicsView->setTransform(orientation.view());
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items)
        standUpright(item);
}

void MainWindow::standUpright(QGraphicsItem *item) const
{
    // Each is turned around the middle of what it draws, so that it keeps its place: a piece on
    // its square, a label beside its rank or file. A piece's transform acts on board units, after
    // the scale that fits its image to them. A label's box is turned within its whole units, so
    // that its text lands on the pixel grid as it does from White's side.
    switch (item->type()) {
    case QGraphicsPixmapItem::Type:
        item->setTransform(orientation.upright(QPointF(Board::PieceSize, Board::PieceSize) / 2));
        break;
    case QGraphicsTextItem::Type: {
        const QSizeF box = item->boundingRect().size();
        item->setTransform(
            orientation.upright(QPointF(qRound(box.width()), qRound(box.height())) / 2));
        break;
    }
    default:
        break;
    }
}
