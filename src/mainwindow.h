#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QDir>
#include <QGraphicsPolygonItem>
#include <QList>
#include <QMainWindow>
#include <QPolygonF>
#include <QStringList>

#include "ui_mainwindow.h"

class ChessBoardScene;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QListWidgetItem;

// One square of the board: the palette index of the piece last put on it, and the item that
// shows it. The scene owns the item; the record only refers to it.
struct Tile
{
    quint32 pieceType = 0;
    QGraphicsPixmapItem *pieceItem = nullptr;
};

// The eight arrow directions, clockwise from up-left. The code is an arrow's data key 0 and
// the index of its flag in TileArrows.
enum ArrowDirection : int {
    ArrowUpLeft = 0,
    ArrowUp = 1,
    ArrowUpRight = 2,
    ArrowRight = 3,
    ArrowDownRight = 4,
    ArrowDown = 5,
    ArrowDownLeft = 6,
    ArrowLeft = 7,
};
constexpr int ArrowDirectionCount = 8;

// Which directions already carry an arrow on one square; indexed by ArrowDirection.
struct TileArrows
{
    bool present[ArrowDirectionCount] = {};
};

class MainWindow : public QMainWindow, public Ui::MainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

public slots:
    void actNewBoard();
    void actLoadBoard();
    void actSaveBoard();
    void actResetBoard();
    void actOptions();
    void actQuit();
    void actSaveScreenshot();
    void actAutoRecord();
    void actUndo();
    void actRedo();
    void addArrowUp();
    void addArrowDown();
    void addArrowLeft();
    void addArrowRight();
    void addArrowUpLeft();
    void addArrowUpRight();
    void addArrowDownLeft();
    void addArrowDownRight();
    void actManual();
    void actAbout();
    void itemClicked(QListWidgetItem *item);
    void selectionChanged();
    void deleteSelected();

private:
    void showUnimplemented();
    void fillPalette();
    void buildArrowTemplate();
    void addArrow(ArrowDirection direction);
    void blankSelectedPiece();
    void removeSelectedArrow();

    // The tests read the window's records through this one friend.
    friend class MainWindowInspector;

    QDir screenshotDir;
    ChessBoardScene *scene = nullptr;
    QStringList pieceNames;
    QGraphicsRectItem *sTile = nullptr;
    QGraphicsPixmapItem *sPiece = nullptr;
    QGraphicsPolygonItem *sArrow = nullptr;
    QList<Tile> tiles;
    QList<QList<TileArrows>> arrows;
    QPolygonF arrowShape;
    QGraphicsPolygonItem arrowUp;
};

#endif // MAINWINDOW_H
