// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainwindow.h"

#include <QKeySequence>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include <cstdlib>

#include "app/boardcommands.h"
#include "app/filemodel.h"
#include "app/savefiledialog.h"
#include "board/board.h"
#include "board/boardgestures.h"
#include "board/chessboardscene.h"

namespace {

// One menu command: its form action, its slot, and its shortcut (none when empty).
struct Command
{
    QAction *Ui::MainWindow::*action;
    void (MainWindow::*slot)();
    QKeySequence shortcut;
};

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setupUi(this);
    connectCommands();

    sTile = nullptr;
    sPiece = nullptr;
    sArrow = nullptr;

    // The first screenshot dialog opens in the current folder, except in a folder of installed
    // programs, where the user may not create the file.
    // The first export starts there too.
    files = std::make_unique<FileModel>();
    if (const QString folder = SaveFileDialog::firstFolder(); !folder.isEmpty()) {
        screenshotDir.setPath(folder);
        exportDir.setPath(folder);
        files->folder.setPath(folder);
    }

    tiles = QList<Tile>(Board::TileCount);
    arrows = QList<QList<TileArrows>>(Board::Columns, QList<TileArrows>(Board::Rows));

    fillPalette();
    buildArrowTemplate();

    scene = new ChessBoardScene;
    scene->setSceneRect(0, 0, Board::SceneSize, Board::SceneSize);
    graphicsView->setScene(scene);
    graphicsView->show();

    connect(scene, &QGraphicsScene::selectionChanged, this, &MainWindow::selectionChanged);
    connect(listWidget, &QListWidget::itemClicked, this, &MainWindow::itemClicked);
    connect(scene, &ChessBoardScene::deleteSelected, this, &MainWindow::deleteSelected);
    setUpBoardCommands();
    auto *gestures = new BoardGestures(graphicsView);
    setUpMarks(gestures);
    setUpDragging(gestures);
    setUpGameDrops(gestures);
    setUpStepping(gestures);

    actNewBoard();

    // Pieces and marks follow the window to a screen of another pixel ratio. The native window,
    // which show() would make anyway, is made now so that its screen can be watched.
    winId();
    connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::refreshPieceImages);
    connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::refreshMarks);
    // A hatched square's lines are drawn for the screen's pixels.
    connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::colourSquares);
}

void MainWindow::connectCommands()
{
    // The diagonals share the Left and Right keys: Shift points up, Ctrl points down.
    const Command commands[] = {
        {&Ui::MainWindow::actionNew_board, &MainWindow::actNewBoard, {}},
        {&Ui::MainWindow::actionLoad_Board, &MainWindow::actLoadBoard, {}},
        {&Ui::MainWindow::actionSave_Board, &MainWindow::actSaveBoard, {}},
        {&Ui::MainWindow::actionReset, &MainWindow::actResetBoard, {}},
        {&Ui::MainWindow::actionOptions, &MainWindow::actOptions, {}},
        {&Ui::MainWindow::actionQuit, &MainWindow::actQuit, {}},
        {&Ui::MainWindow::actionSave_Screenshot, &MainWindow::actSaveScreenshot, {}},
        {&Ui::MainWindow::actionAuto_Record, &MainWindow::actAutoRecord, {}},
        {&Ui::MainWindow::actionUndo, &MainWindow::actUndo, QKeySequence::Undo},
        {&Ui::MainWindow::actionRedo, &MainWindow::actRedo, QKeySequence::Redo},
        {&Ui::MainWindow::actionAdd_Arrow_Left, &MainWindow::addArrowLeft, Qt::Key_Left},
        {&Ui::MainWindow::actionAdd_Arrow_Right, &MainWindow::addArrowRight, Qt::Key_Right},
        {&Ui::MainWindow::actionAdd_Arrow_Up, &MainWindow::addArrowUp, Qt::Key_Up},
        {&Ui::MainWindow::actionAdd_Arrow_Down, &MainWindow::addArrowDown, Qt::Key_Down},
        {&Ui::MainWindow::actionAdd_Up_Left, &MainWindow::addArrowUpLeft, Qt::SHIFT | Qt::Key_Left},
        {&Ui::MainWindow::actionAdd_Up_Right, &MainWindow::addArrowUpRight,
         Qt::SHIFT | Qt::Key_Right},
        {&Ui::MainWindow::actionAdd_Down_Left, &MainWindow::addArrowDownLeft,
         Qt::CTRL | Qt::Key_Left},
        {&Ui::MainWindow::actionAdd_Down_Right, &MainWindow::addArrowDownRight,
         Qt::CTRL | Qt::Key_Right},
        {&Ui::MainWindow::actionManual, &MainWindow::actManual, {}},
        {&Ui::MainWindow::actionAbout, &MainWindow::actAbout, {}},
    };
    for (const Command &command : commands) {
        QAction *action = this->*command.action;
        if (!command.shortcut.isEmpty())
            action->setShortcut(command.shortcut);
        connect(action, &QAction::triggered, this, command.slot);
    }
}

MainWindow::~MainWindow()
{
    // The scene has no parent; deleting it destroys every item on the board.
    delete scene;
}

void MainWindow::showUnimplemented()
{
    QMessageBox::information(this, tr("Unimplemented"), tr("Not implemented yet."));
}

void MainWindow::actLoadBoard() { showUnimplemented(); }
void MainWindow::actSaveBoard() { showUnimplemented(); }
void MainWindow::actOptions() { showUnimplemented(); }
void MainWindow::actAutoRecord() { showUnimplemented(); }
void MainWindow::actUndo() { showUnimplemented(); }
void MainWindow::actRedo() { showUnimplemented(); }
void MainWindow::actManual() { showUnimplemented(); }

void MainWindow::actQuit()
{
    // Ends the process on the spot, without unwinding the event loop or destroying the window.
    std::exit(0);
}

void MainWindow::actAbout()
{
    QMessageBox::about(
        this, tr("About"),
        tr("Morvanta Editor\n"
           "\n"
           "Version %1, free software under the GNU General Public License, version 3 or later.\n"
           "Piece artwork drawn from the chess glyphs of DejaVu Sans (Bitstream Vera licence), "
           "FreeSerif (GPL), Symbola (free for any use) and Noto Sans Symbols 2 (SIL Open Font "
           "Licence), and from XBoard's pieces (GPL).")
            .arg(QStringLiteral(MORVANTA_VERSION)));
}
