// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The clipboard: the board copied as a picture and as FEN, and a position pasted from FEN;
// their keys, and the board's context menu that lists them.

#include "mainwindow.h"

#include <QAction>
#include <QClipboard>
#include <QGraphicsPixmapItem>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QShortcut>

#include "board.h"
#include "chessboardscene.h"
#include "fen.h"

namespace {

// One clipboard command: its text, its keys (the first is shown in the menu), and its slot.
struct ClipboardCommand
{
    const char *text;
    QList<QKeySequence> keys;
    void (MainWindow::*slot)();
};

// In the order of the board's context menu.
const QList<ClipboardCommand> &clipboardCommands()
{
    static const QList<ClipboardCommand> commands = {
        {QT_TRANSLATE_NOOP("MainWindow", "Copy Picture"),
         QKeySequence::keyBindings(QKeySequence::Copy), &MainWindow::actCopyPicture},
        {QT_TRANSLATE_NOOP("MainWindow", "Copy Position as FEN"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
         &MainWindow::actCopyPosition},
        {QT_TRANSLATE_NOOP("MainWindow", "Paste Position"),
         QKeySequence::keyBindings(QKeySequence::Paste), &MainWindow::actPastePosition},
    };
    return commands;
}

// How much of a clipboard's text a message shows.
constexpr qsizetype shownCharacters = 60;

// The start of a text on one line, shortened.
QString startOf(const QString &text)
{
    QString start = text.left(shownCharacters);
    for (QChar &c : start) {
        if (!c.isPrint())
            c = u' ';
    }
    return text.size() > shownCharacters ? start + u'…' : start;
}

} // namespace

void MainWindow::setUpClipboardCommands()
{
    // Window shortcuts, which work wherever the focus is in the window: the form's actions and
    // menus stay as they are.
    for (const ClipboardCommand &command : clipboardCommands()) {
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
    for (const ClipboardCommand &command : clipboardCommands()) {
        QAction *action = menu.addAction(tr(command.text), this, command.slot);
        action->setShortcut(command.keys.first());
        action->setShortcutVisibleInContextMenu(true);
        if (command.slot == &MainWindow::actPastePosition)
            action->setEnabled(textToPaste);
    }
    // The view reports the position in its viewport's coordinates.
    menu.exec(graphicsView->viewport()->mapToGlobal(position));
}

void MainWindow::actCopyPicture()
{
    QGuiApplication::clipboard()->setImage(takePicture().toImage());
}

void MainWindow::actCopyPosition()
{
    QGuiApplication::clipboard()->setText(Fen::write(placement()));
}

void MainWindow::actPastePosition()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const QString text = data && data->hasText() ? data->text() : QString();
    const Fen::Reading reading = Fen::read(text);
    if (!reading.placement) {
        QString holds;
        if (!text.trimmed().isEmpty())
            holds = tr("It holds \"%1\": %2.").arg(startOf(text.trimmed()), reading.problem);
        else if (data && data->hasImage())
            holds = tr("It holds a picture.");
        else if (data && data->hasText())
            holds = tr("It holds only white space.");
        else
            holds = tr("It holds no text.");
        // Plain text: the clipboard's text is shown as it is, never as markup.
        QMessageBox box(QMessageBox::Warning, tr("Paste Position"),
                        tr("The clipboard holds no chess position in FEN.") + u'\n' + holds,
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }

    // The board New board makes, with the pieces put on it as from the palette.
    actNewBoard();
    for (quint32 id = 0; id < Board::TileCount; ++id) {
        if (const std::optional<quint32> piece = reading.placement->at(id))
            putPiece(id, *piece);
    }
}

QPixmap MainWindow::takePicture()
{
    // No selection outline in the picture; the selection is not restored afterwards.
    scene->clearSelection();
    return graphicsView->grab();
}

Fen::Placement MainWindow::placement() const
{
    Fen::Placement pieces(Board::TileCount);
    for (quint32 id = 0; id < Board::TileCount; ++id) {
        // A deleted piece leaves a blank item on its square: the square is empty.
        const Tile &tile = tiles.at(id);
        if (tile.pieceItem && !tile.pieceItem->pixmap().isNull())
            pieces[id] = tile.pieceType;
    }
    return pieces;
}
