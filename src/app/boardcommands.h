// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef BOARDCOMMANDS_H
#define BOARDCOMMANDS_H

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>
#include <vector>

class MainWindow;
class QAction;
class QMenu;

// Where each entry stands in the board's context menu, in its order: the menu's layout, kept in
// one place, while each command's entry sits in the file of its concern.
enum class BoardMenuPlace {
    CopyPicture,
    ExportDiagram,
    CopyPositionAsFen,
    CopyPositionAsPgn,
    CopyGameAsPgn,
    PastePosition,
    WhiteToMove,
    BlackToMove,
    ShowSideToMove,
    Game, // the submenu of the game commands below
    BackOneMove,
    ForwardOneMove,
    StartOfGame,
    EndOfGame,
    GoToMove,
    PreviousGame, // of the file open, as its list shows it
    NextGame,
    GameList,
    Files, // the submenu of files of games and diagrams below
    Open,
    SaveDiagramAs,
    SaveGameAs,
    AddToCollection,
    ExportWorksheet,
    ShowLastMove,
    MarkSquare, // the submenu of the four colours, made for the square the menu is opened on
    ClearMarks,
    FlipBoard,
    Style, // the submenu of the diagram's style, made with the choices in force
};

// The menus that the board's commands stand in.
enum class BoardMenu { Board, Game, MarkSquare, Files, Style };

// A command beyond the form's: its entry of the table that makes its action, its keys and its
// place in the board's menu.
struct BoardCommand
{
    using Slot = void (MainWindow::*)();
    using State = bool (*)(const MainWindow &window);

    BoardMenuPlace place;
    const char *text; // for QT_TRANSLATE_NOOP's "MainWindow" context
    Slot slot; // none for an entry that opens a submenu
    QList<QKeySequence> keys = {}; // window keys, the first shown in the menu
    bool separated = false; // a separator before it
    BoardMenu menu = BoardMenu::Board; // the menu it stands in
    BoardMenu opens = BoardMenu::Board; // for an entry without a slot, the submenu it opens
    State checked = nullptr; // a checkable command: whether it is checked
    bool exclusive = false; // one of neighbours of which one is checked
    State enabled = nullptr; // when the command works at all, from its keys as from the menu
    State offered = nullptr; // when the menu offers it; its keys work all the same
};

// The commands of each of the window's concerns, each defined in the file of its concern.
namespace WindowCommands {
QList<BoardCommand> clipboard();
QList<BoardCommand> diagramExport();
QList<BoardCommand> files();
QList<BoardCommand> games();
QList<BoardCommand> position();
QList<BoardCommand> stepping();
QList<BoardCommand> style();
QList<BoardCommand> marks();
QList<BoardCommand> view();
} // namespace WindowCommands

// The one table of the commands beyond the form's: an action for each, whose keys are the
// window's shortcuts, which the board's context menu lists, and whose states the table keeps.
//
// The actions are the table's own, not the window's children: the window's children are the
// form's twenty actions. They are added to the window, which gives their keys the window's reach
// wherever the focus is in it.
class BoardCommands : public QObject
{
    Q_OBJECT

public:
    BoardCommands(MainWindow *window, QList<BoardCommand> commands);
    ~BoardCommands() override;

    // Sets whether each command works, as its `enabled` state says now.
    void refresh();
    // The window's own submenus, made as the menu opens: `make` adds the submenu `which` to
    // the menu it is given.
    using MadeMenus = std::function<void(BoardMenu which, QMenu *into)>;

    // Fills `menu` with the commands of `which`, their states as they are now, and the
    // submenus they open; the Mark Square and Style submenus are the window's own.
    void fill(QMenu *menu, BoardMenu which, const MadeMenus &made);
    // After the menu: a command that the menu did not offer works from its keys again.
    void menuClosed();

private:
    struct Entry
    {
        BoardCommand command;
        QAction *action = nullptr;
    };

    MainWindow *window;
    std::vector<Entry> entries;
};

#endif // BOARDCOMMANDS_H
