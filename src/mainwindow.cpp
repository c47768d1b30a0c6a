#include "mainwindow.h"

#include <QKeySequence>
#include <QMessageBox>

#include <cstdlib>

#include "boardconstants.h"
#include "chessboardscene.h"

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setupUi(this);

    // Commands, in menu order; a shortcut is set just before its action is connected.
    connect(actionNew_board, &QAction::triggered, this, &MainWindow::actNewBoard);
    connect(actionLoad_Board, &QAction::triggered, this, &MainWindow::actLoadBoard);
    connect(actionSave_Board, &QAction::triggered, this, &MainWindow::actSaveBoard);
    connect(actionReset, &QAction::triggered, this, &MainWindow::actResetBoard);
    connect(actionOptions, &QAction::triggered, this, &MainWindow::actOptions);
    connect(actionQuit, &QAction::triggered, this, &MainWindow::actQuit);
    connect(actionSave_Screenshot, &QAction::triggered, this, &MainWindow::actSaveScreenshot);
    connect(actionAuto_Record, &QAction::triggered, this, &MainWindow::actAutoRecord);
    actionUndo->setShortcut(QKeySequence::Undo);
    connect(actionUndo, &QAction::triggered, this, &MainWindow::actUndo);
    actionRedo->setShortcut(QKeySequence::Redo);
    connect(actionRedo, &QAction::triggered, this, &MainWindow::actRedo);
    actionAdd_Arrow_Left->setShortcut(Qt::Key_Left);
    connect(actionAdd_Arrow_Left, &QAction::triggered, this, &MainWindow::addArrowLeft);
    actionAdd_Arrow_Right->setShortcut(Qt::Key_Right);
    connect(actionAdd_Arrow_Right, &QAction::triggered, this, &MainWindow::addArrowRight);
    actionAdd_Arrow_Up->setShortcut(Qt::Key_Up);
    connect(actionAdd_Arrow_Up, &QAction::triggered, this, &MainWindow::addArrowUp);
    actionAdd_Arrow_Down->setShortcut(Qt::Key_Down);
    connect(actionAdd_Arrow_Down, &QAction::triggered, this, &MainWindow::addArrowDown);
    // The diagonals share the Left and Right keys: Shift points up, Ctrl points down.
    actionAdd_Up_Left->setShortcut(Qt::SHIFT | Qt::Key_Left);
    connect(actionAdd_Up_Left, &QAction::triggered, this, &MainWindow::addArrowUpLeft);
    actionAdd_Up_Right->setShortcut(Qt::SHIFT | Qt::Key_Right);
    connect(actionAdd_Up_Right, &QAction::triggered, this, &MainWindow::addArrowUpRight);
    actionAdd_Down_Left->setShortcut(Qt::CTRL | Qt::Key_Left);
    connect(actionAdd_Down_Left, &QAction::triggered, this, &MainWindow::addArrowDownLeft);
    actionAdd_Down_Right->setShortcut(Qt::CTRL | Qt::Key_Right);
    connect(actionAdd_Down_Right, &QAction::triggered, this, &MainWindow::addArrowDownRight);
    connect(actionManual, &QAction::triggered, this, &MainWindow::actManual);
    connect(actionAbout, &QAction::triggered, this, &MainWindow::actAbout);

    sTile = nullptr;
    sPiece = nullptr;
    sArrow = nullptr;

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

    actNewBoard();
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
    QMessageBox::about(this, tr("About"),
                       tr("Morvanta Editor\n"
                          "\n"
                          "A small editor for chess diagrams, built on Qt.\n"
                          "Piece artwork drawn from the DejaVu Sans chess glyphs."));
}
