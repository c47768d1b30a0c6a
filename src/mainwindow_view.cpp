// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The board view: the side it is seen from (Flip Board), and the commands beyond the menus,
// with their window keys and the board's context menu that lists them.

#include "mainwindow.h"

#include <QAction>
#include <QActionGroup>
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
// its slot, and whether a separator stands before it. A checkable command says whether it is
// checked; commands next to each other that are exclusive form one group, of which one is
// checked.
struct BoardCommand
{
    const char *text;
    QList<QKeySequence> keys;
    void (MainWindow::*slot)();
    bool separated;
    bool (*checked)(const MainWindow &window) = nullptr;
    bool exclusive = false;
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
        {QT_TRANSLATE_NOOP("MainWindow", "White to Move"),
         {},
         &MainWindow::actWhiteToMove,
         true,
         [](const MainWindow &window) { return window.sideToMove() == Side::White; },
         true},
        {QT_TRANSLATE_NOOP("MainWindow", "Black to Move"),
         {},
         &MainWindow::actBlackToMove,
         false,
         [](const MainWindow &window) { return window.sideToMove() == Side::Black; },
         true},
        {QT_TRANSLATE_NOOP("MainWindow", "Show Side to Move"),
         {},
         &MainWindow::actShowSideToMove,
         false,
         [](const MainWindow &window) { return window.showsSideToMove(); }},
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
        if (command.keys.isEmpty())
            continue;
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
    QActionGroup *group = nullptr;
    for (const BoardCommand &command : boardCommands()) {
        if (command.separated)
            menu.addSeparator();
        QAction *action = menu.addAction(tr(command.text), this, command.slot);
        if (!command.keys.isEmpty()) {
            action->setShortcut(command.keys.first());
            action->setShortcutVisibleInContextMenu(true);
        }
        if (command.checked) {
            action->setCheckable(true);
            action->setChecked(command.checked(*this));
        }
        if (!command.exclusive) {
            group = nullptr;
        } else {
            if (!group)
                group = new QActionGroup(&menu);
            group->addAction(action);
        }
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
    placeSideToMoveMarker();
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
