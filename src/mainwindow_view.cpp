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

#include <functional>

#include "board.h"
#include "chessboardscene.h"

namespace {

// One command of the board's context menu: its text, its keys (the first is shown in the menu),
// its slot, and whether a separator stands before it. A checkable command says whether it is
// checked; commands next to each other that are exclusive form one group, of which one is
// checked. A command may be enabled only at times. An entry may be a submenu of commands of its
// own; the one entry without a slot or commands, Mark Square, is the submenu of the four colours.
struct BoardCommand
{
    const char *text;
    QList<QKeySequence> keys;
    void (MainWindow::*slot)();
    bool separated;
    bool (*checked)(const MainWindow &window) = nullptr;
    bool exclusive = false;
    bool (*enabled)(const MainWindow &window) = nullptr;
    const QList<BoardCommand> *submenu = nullptr;
};

bool gameShown(const MainWindow &window) { return window.showsGame(); }

// The name of the shortcuts of a game's commands.
const QString GameKeys = QStringLiteral("gameKeys");

// The Game submenu: moving through a game shown.
const QList<BoardCommand> &gameCommands()
{
    static const QList<BoardCommand> commands = {
        {QT_TRANSLATE_NOOP("MainWindow", "Back One Move"),
         {QKeySequence(Qt::Key_PageUp)},
         &MainWindow::actBackOneMove,
         false,
         nullptr,
         false,
         gameShown},
        {QT_TRANSLATE_NOOP("MainWindow", "Forward One Move"),
         {QKeySequence(Qt::Key_PageDown)},
         &MainWindow::actForwardOneMove,
         false,
         nullptr,
         false,
         gameShown},
        {QT_TRANSLATE_NOOP("MainWindow", "Start of Game"),
         {QKeySequence(Qt::Key_Home)},
         &MainWindow::actStartOfGame,
         false,
         nullptr,
         false,
         gameShown},
        {QT_TRANSLATE_NOOP("MainWindow", "End of Game"),
         {QKeySequence(Qt::Key_End)},
         &MainWindow::actEndOfGame,
         false,
         nullptr,
         false,
         gameShown},
        {QT_TRANSLATE_NOOP("MainWindow", "Go to Move..."),
         {QKeySequence(Qt::CTRL | Qt::Key_G)},
         &MainWindow::actGoToMove,
         false,
         nullptr,
         false,
         gameShown},
    };
    return commands;
}

bool textToPaste(const MainWindow &)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasFormat(MainWindow::PgnMimeType));
}

// In the order of the board's context menu.
const QList<BoardCommand> &boardCommands()
{
    static const QList<BoardCommand> commands = {
        {QT_TRANSLATE_NOOP("MainWindow", "Copy Picture"),
         QKeySequence::keyBindings(QKeySequence::Copy), &MainWindow::actCopyPicture, false},
        {QT_TRANSLATE_NOOP("MainWindow", "Export Diagram..."),
         {QKeySequence(Qt::CTRL | Qt::Key_E)},
         &MainWindow::actExportDiagram,
         false},
        {QT_TRANSLATE_NOOP("MainWindow", "Copy Position as FEN"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
         &MainWindow::actCopyPosition,
         false},
        {QT_TRANSLATE_NOOP("MainWindow", "Copy Position as PGN"),
         {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)},
         &MainWindow::actCopyPositionAsPgn,
         false},
        {QT_TRANSLATE_NOOP("MainWindow", "Copy Game as PGN"),
         {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G)},
         &MainWindow::actCopyGameAsPgn,
         false,
         nullptr,
         false,
         gameShown},
        {QT_TRANSLATE_NOOP("MainWindow", "Paste Position"),
         QKeySequence::keyBindings(QKeySequence::Paste), &MainWindow::actPastePosition, false,
         nullptr, false, textToPaste},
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
        {QT_TRANSLATE_NOOP("MainWindow", "Game"),
         {},
         nullptr,
         true,
         nullptr,
         false,
         nullptr,
         &gameCommands()},
        {QT_TRANSLATE_NOOP("MainWindow", "Show Last Move"),
         {},
         &MainWindow::actShowLastMove,
         false,
         [](const MainWindow &window) { return window.showsLastMove(); }},
        {QT_TRANSLATE_NOOP("MainWindow", "Mark Square"), {}, nullptr, true},
        {QT_TRANSLATE_NOOP("MainWindow", "Clear Marks"),
         {},
         &MainWindow::actClearMarks,
         false,
         nullptr,
         false,
         [](const MainWindow &window) { return window.hasMarks(); }},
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
    // The keys of a game's commands are taken only while a game is shown: until then Home, End
    // and the page keys go where they always went.
    for (const QList<BoardCommand> *commands : {&boardCommands(), &gameCommands()}) {
        for (const BoardCommand &command : *commands) {
            if (command.keys.isEmpty() || !command.slot)
                continue;
            auto *shortcut = new QShortcut(this);
            shortcut->setKeys(command.keys);
            connect(shortcut, &QShortcut::activated, this, command.slot);
            if (command.enabled == gameShown) {
                shortcut->setObjectName(GameKeys);
                shortcut->setEnabled(false);
            }
        }
    }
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

void MainWindow::takeGameKeys(bool take)
{
    const QList<QShortcut *> shortcuts = findChildren<QShortcut *>(GameKeys);
    for (QShortcut *shortcut : shortcuts)
        shortcut->setEnabled(take);
}

void MainWindow::showBoardMenu(const QPoint &globalPosition, std::optional<quint32> square)
{
    QMenu menu(this);
    // The commands of a menu, and of its submenus in turn.
    std::function<void(QMenu *, const QList<BoardCommand> &)> add =
        [&](QMenu *into, const QList<BoardCommand> &commands) {
            QActionGroup *group = nullptr;
            for (const BoardCommand &command : commands) {
                if (command.separated)
                    into->addSeparator();
                if (command.submenu) {
                    add(into->addMenu(tr(command.text)), *command.submenu);
                    continue;
                }
                if (!command.slot) {
                    addMarkSquareMenu(into, square);
                    continue;
                }
                QAction *action = into->addAction(tr(command.text), this, command.slot);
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
                        group = new QActionGroup(into);
                    group->addAction(action);
                }
                if (command.enabled)
                    action->setEnabled(command.enabled(*this));
            }
        };
    add(&menu, boardCommands());
    menu.exec(globalPosition);
}

void MainWindow::actFlipBoard()
{
    boardModel.bottom = otherSide(boardModel.bottom);
    graphicsView->setTransform(orientation().view());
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
