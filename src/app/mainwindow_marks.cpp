// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Marks: coloured squares and arrows between any two squares, made with the mouse or from the
// board's menu, and drawn over the board.

#include "app/mainwindow.h"

#include <QActionGroup>
#include <QGraphicsRectItem>
#include <QMenu>

#include "app/boardcommands.h"
#include "board/board.h"
#include "board/boardgestures.h"
#include "board/chessboardscene.h"
#include "board/markitem.h"

using namespace Board;

namespace {

// The submenu's entries, by MarkColour; with the keys that give the colour with the mouse.
const char *const colourNames[MarkColourCount] = {
    QT_TRANSLATE_NOOP("MainWindow", "Green"),
    QT_TRANSLATE_NOOP("MainWindow", "Red"),
    QT_TRANSLATE_NOOP("MainWindow", "Yellow"),
    QT_TRANSLATE_NOOP("MainWindow", "Blue"),
};
// Indexed by MarkColour like colourNames, so both arrays must keep the same order. These strings
// are only label text: the mouse colour itself comes from BoardGestures::markColourFor(), and a
// change to that mapping has to be repeated here.
const char *const colourKeys[MarkColourCount] = {"Alt+Click", "Shift+Alt+Click", "Ctrl+Alt+Click",
                                                 "Ctrl+Shift+Alt+Click"};

} // namespace

void MainWindow::setUpMarks(BoardGestures *gestures)
{
    connect(gestures, &BoardGestures::dragging, this, &MainWindow::showMarkPreview);
    connect(gestures, &BoardGestures::arrowDrawn, this,
            [this](quint32 from, quint32 to, Qt::KeyboardModifiers modifiers) {
                // The marks change first, because drawMark() takes the colour, or the lack of one,
                // from them.
                boardModel.marks().toggleArrow(squareOf(from), squareOf(to),
                                               BoardGestures::markColourFor(modifiers));
                drawMark(MarkArrowType, from, to);
            });
    connect(gestures, &BoardGestures::squareClicked, this,
            [this](quint32 square, Qt::KeyboardModifiers modifiers) {
                markSquare(square, BoardGestures::markColourFor(modifiers));
            });
    connect(gestures, &BoardGestures::menuRequested, this, &MainWindow::showBoardMenu);
}

void MainWindow::markSquare(quint32 square, MarkColour colour)
{
    boardModel.marks().toggleSquare(squareOf(square), colour);
    drawMark(MarkSquareType, square, square);
}

// Empties the marks and then takes their items off the board; deleting a QGraphicsItem also
// removes it from its scene. The preview is spared because markPreview would otherwise be left
// dangling, and showMarkPreview() deletes through it.
void MainWindow::actClearMarks()
{
    boardModel.marks().clear();
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if ((item->type() == MarkSquareType || item->type() == MarkArrowType) &&
            item != markPreview)
            delete item;
    }
}

// Brings the one item for this mark in line with boardModel, so call it after the marks have
// changed. A square mark passes the same tile as from and to.
void MainWindow::drawMark(int kind, quint32 from, quint32 to)
{
    // The mark's item goes, and comes back as the marks now have it: in its colour, or not at
    // all.
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        // A preview can run between the same two squares as a finished arrow, so it is told apart
        // by its pointer. The type check comes before the cast, since the scene also holds items
        // that are not MarkItems.
        if (item->type() == kind && item != markPreview) {
            const auto *mark = static_cast<const MarkItem *>(item);
            if (mark->from() == from && mark->to() == to)
                delete item;
        }
    }
    if (kind == MarkSquareType) {
        if (const std::optional<MarkColour> colour = boardModel.marks().square(squareOf(from)))
            scene->addItem(MarkItem::square(from, *colour));
    } else if (const std::optional<MarkColour> colour =
                   boardModel.marks().arrow(squareOf(from), squareOf(to))) {
        MarkItem *arrow = MarkItem::arrow(from, to, *colour);
        arrow->keepDrawingFor(graphicsView->devicePixelRatioF());
        scene->addItem(arrow);
    }
}

// Rebuilds the mark items from boardModel without changing the marks themselves. Old items are
// cleared first, as drawMark() removes only the item of the mark it is given and would leave those
// whose marks are gone.
void MainWindow::redrawMarks()
{
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if ((item->type() == MarkSquareType || item->type() == MarkArrowType) &&
            item != markPreview)
            delete item;
    }
    const Marks &marks = boardModel.marks();
    for (auto mark = marks.squares().cbegin(); mark != marks.squares().cend(); ++mark)
        drawMark(MarkSquareType, tileIdOf(mark.key()), tileIdOf(mark.key()));
    for (auto mark = marks.arrows().cbegin(); mark != marks.arrows().cend(); ++mark)
        drawMark(MarkArrowType, tileIdOf(mark.key().first), tileIdOf(mark.key().second));
}

// Hands the view's current pixel ratio to arrows already on the board, as drawMark() does for new
// ones. Square marks are given no ratio there, so they are passed over here.
void MainWindow::refreshMarks()
{
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if (item->type() == MarkArrowType)
            static_cast<MarkItem *>(item)->keepDrawingFor(graphicsView->devicePixelRatioF());
    }
}

void MainWindow::showMarkPreview(quint32 from, std::optional<quint32> to,
                                 Qt::KeyboardModifiers modifiers)
{
    delete markPreview;
    // Cleared before the early return: with no target square the preview just ends, and the next
    // call would otherwise delete the same item twice.
    markPreview = nullptr;
    if (!to)
        return;
    markPreview = MarkItem::arrow(from, *to, BoardGestures::markColourFor(modifiers));
    scene->addItem(markPreview);
}

void MainWindow::addMarkSquareMenu(QMenu *menu, std::optional<quint32> square)
{
    QMenu *colours = menu->addMenu(tr("Mark Square"));
    // Without a square the submenu still appears, but disabled and empty.
    colours->setEnabled(square.has_value());
    if (!square)
        return;
    // The square's colour is checked; choosing it again takes the colour off.
    const std::optional<MarkColour> current = boardModel.marks().square(squareOf(*square));
    auto *group = new QActionGroup(colours);
    // ExclusiveOptional lets the checked entry be unchecked; a plain exclusive group would keep it
    // checked.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int colour = 0; colour < MarkColourCount; ++colour) {
        QAction *action = colours->addAction(
            tr(colourNames[colour]) + u'\t' + QLatin1String(colourKeys[colour]), this,
            [this, square, colour] { markSquare(*square, MarkColour(colour)); });
        action->setCheckable(true);
        // On a red square only entry 1, Red, is checked. On an unmarked one the empty optional
        // equals no colour, so none is.
        action->setChecked(current == MarkColour(colour));
        group->addAction(action);
    }
}

// Asks the marks and not the scene, so an arrow still being dragged does not count.
bool MainWindow::hasMarks() const { return !boardModel.marks().isEmpty(); }

// Mark Square has no method of its own, since each colour in its submenu carries its own action.
QList<BoardCommand> WindowCommands::marks()
{
    return {
        {BoardMenuPlace::MarkSquare,
         QT_TRANSLATE_NOOP("MainWindow", "Mark Square"),
         nullptr,
         {},
         true,
         BoardMenu::Board,
         BoardMenu::MarkSquare},
        {BoardMenuPlace::ClearMarks,
         QT_TRANSLATE_NOOP("MainWindow", "Clear Marks"),
         &MainWindow::actClearMarks,
         {},
         false,
         BoardMenu::Board,
         BoardMenu::Board,
         nullptr,
         false,
         nullptr,
         [](const MainWindow &window) { return window.hasMarks(); }},
    };
}
