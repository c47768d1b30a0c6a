// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The diagram's style: its pieces, board, coordinates and frame, chosen from the board's menu
// or the command line, on the board and in every diagram drawn of it.

#include "app/mainwindow.h"

#include <QActionGroup>
#include <QIcon>
#include <QListWidgetItem>
#include <QMenu>

#include "app/boardcommands.h"
#include "board/chessboardscene.h"
#include "board/styledboard.h"

namespace {

// Adds a checkable entry to `group` and `menu`, checked when `checked`, which sets the style that
// `changed` makes of the style in force.
template<typename Change>
void addChoice(QMenu *menu, QActionGroup *group, const QString &text, bool checked, Change changed)
{
    // The menu is also the connection's context, so the choice is disconnected when the menu is
    // destroyed.
    QAction *action = menu->addAction(text, menu, changed);
    action->setCheckable(true);
    // setChecked() does not emit triggered(), so building the menu never applies a style.
    action->setChecked(checked);
    // A QActionGroup is exclusive by default, which makes its entries alternatives; a null group
    // leaves an entry that toggles by itself.
    if (group)
        group->addAction(action);
}

} // namespace

void MainWindow::setDiagramStyle(const DiagramStyle &style)
{
    // Choosing the entry that is already checked ends here, with nothing redrawn.
    if (style == diagramStyle)
        return;
    // Compared before the assignment below, after which the old piece set is no longer known.
    const bool newPieces = style.pieces != diagramStyle.pieces;
    diagramStyle = style;
    applyDiagramStyle();
    if (!newPieces)
        return;
    refreshPieceImages();
    // The palette shows the pieces in use.
    for (int row = 0; row < listWidget->count(); ++row) {
        QListWidgetItem *entry = listWidget->item(row);
        // The entry's user data is its piece type, an index into pieceNames; only the icon is
        // replaced, so the entry still stands for the same piece.
        const quint32 type = entry->data(Qt::UserRole).toUInt();
        entry->setData(Qt::DecorationRole, QIcon(diagramStyle.pieceImage(pieceNames.at(type))));
    }
}

// Redoes squares, labels and frame from diagramStyle, whichever of them changed, so the new style
// must be stored before the call.
void MainWindow::applyDiagramStyle()
{
    colourSquares();
    StyledBoard::placeLabels(scene, diagramStyle.coordinates, orientation());
    StyledBoard::frame(scene, diagramStyle.frame, diagramStyle.boardTheme());
}

void MainWindow::colourSquares()
{
    StyledBoard::colourSquares(scene, diagramStyle.boardTheme(), graphicsView->devicePixelRatioF());
}

// showBoardMenu() fills a new menu each time, so the check marks are set once, from the style at
// that moment, and need no updating.
void MainWindow::addStyleMenu(QMenu *menu)
{
    QMenu *style = menu->addMenu(tr("Style"));
    const DiagramStyle now = diagramStyle;
    QMenu *pieces = style->addMenu(tr("Pieces"));
    auto *group = new QActionGroup(pieces);
    const QList<DiagramStyle::PieceSet> &sets = DiagramStyle::pieceSets();
    for (int i = 0; i < sets.size(); ++i) {
        // The index is captured by value, as the loop is over when the entry is chosen. The style
        // is copied then and one field changed, so the other choices stay as they are.
        addChoice(pieces, group, sets.at(i).title, i == now.pieces, [this, i] {
            DiagramStyle changed = diagramStyle;
            changed.pieces = i;
            setDiagramStyle(changed);
        });
    }
    QMenu *board = style->addMenu(tr("Board"));
    group = new QActionGroup(board);
    const QList<DiagramStyle::BoardTheme> &themes = DiagramStyle::boardThemes();
    for (int i = 0; i < themes.size(); ++i) {
        addChoice(board, group, themes.at(i).title, i == now.board, [this, i] {
            DiagramStyle changed = diagramStyle;
            changed.board = i;
            setDiagramStyle(changed);
        });
    }
    QMenu *coordinates = style->addMenu(tr("Coordinates"));
    group = new QActionGroup(coordinates);
    // The names serve only for their count: each index is cast to the enum, whose values must
    // therefore run from 0 without gaps.
    for (int i = 0; i < DiagramStyle::coordinatesNames().size(); ++i) {
        const auto where = DiagramStyle::Coordinates(i);
        addChoice(coordinates, group, DiagramStyle::coordinatesTitle(where),
                  where == now.coordinates, [this, where] {
                      DiagramStyle changed = diagramStyle;
                      changed.coordinates = where;
                      setDiagramStyle(changed);
                  });
    }
    style->addSeparator();
    addChoice(style, nullptr, tr("Frame"), now.frame, [this] {
        DiagramStyle changed = diagramStyle;
        changed.frame = !changed.frame;
        setDiagramStyle(changed);
    });
}

QList<BoardCommand> WindowCommands::style()
{
    // No slot, as the entry opens a submenu: the callback in showBoardMenu() has addStyleMenu()
    // fill it.
    return {
        {BoardMenuPlace::Style,
         QT_TRANSLATE_NOOP("MainWindow", "Style"),
         nullptr,
         {},
         false,
         BoardMenu::Board,
         BoardMenu::Style},
    };
}
