// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef MAINWINDOW_H
#define MAINWINDOW_H

// The editor's one window. Its members are defined by concern, in mainwindow_*.cpp; the tree in
// docs/development.md says which file holds which.

#include <QDir>
#include <QGraphicsPolygonItem>
#include <QList>
#include <QMainWindow>
#include <QPolygonF>
#include <QStringList>

#include <memory>
#include <optional>

#include "board/board.h"
#include "board/boardorientation.h"
#include "board/diagram.h"
#include "board/diagramstyle.h"
#include "chess/boardmodel.h"
#include "chess/position.h"
#include "ui_mainwindow.h"

namespace Chess {
struct Entry;
}
struct FileModel;
class BoardCommands;
class BoardGestures;
class ChessBoardScene;
class GameListModel;
class LiftedPieceItem;
class QGraphicsEllipseItem;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QListWidgetItem;
class QMenu;

namespace Vision {
struct BoardReading;
struct PictureReading;
} // namespace Vision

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
    void actCopyPicture();
    void actCopyPosition();
    void actCopyPositionAsPgn();
    void actPastePosition();
    void actFlipBoard();
    void actWhiteToMove();
    void actBlackToMove();
    void actShowSideToMove();
    void actClearMarks();
    void actExportDiagram();
    void actBackOneMove();
    void actForwardOneMove();
    void actStartOfGame();
    void actEndOfGame();
    void actGoToMove();
    void actCopyGameAsPgn();
    void actShowLastMove();
    void actOpen();
    void actGameList();
    void actPreviousGame();
    void actNextGame();
    void actSaveDiagramAs();
    void actSaveGameAs();
    void actAddToCollection();
    void actExportWorksheet();

public:
    // Shows a game or position of a .pgn, .fen or .epd file, the first unless `entry` names
    // another (counted from 1), as a paste would; says why not in a message box when it cannot.
    bool openFile(const QString &fileName, int entry = 1);

    // The diagram of a game or a position as the window draws it, for the command line: shown as
    // a paste shows it, seen from `side` unless it has a side of its own, with the side-to-move
    // disc when `mover`.
    // With `lastMove`, its two squares are tinted, as Show Last Move tints them.
    Diagram diagramOf(const Chess::Entry &entry, Side side, bool mover,
                      std::optional<Chess::Move> lastMove = std::nullopt);

    // The type under which chess programs exchange PGN.
    static inline const QString PgnMimeType = QStringLiteral("application/x-chess-pgn");

    // For the board's menu, which shows them checked.
    Side sideToMove() const { return boardModel.fields.sideToMove; }
    bool showsSideToMove() const { return boardModel.showsMover; }
    bool hasMarks() const;
    // Whether a game is shown, a move at a time.
    bool showsGame() const;
    bool showsLastMove() const { return boardModel.showsLastMove; }
    // The file of games open, and what of it is shown.
    const FileModel &fileModel() const { return *files; }
    FileModel &fileModel();
    // The look of the board and of every diagram drawn of it.
    const DiagramStyle &currentStyle() const { return diagramStyle; }
    void setDiagramStyle(const DiagramStyle &style);

private:
    void connectCommands();
    void showUnimplemented();
    void buildSquares();
    void buildLabels();
    void fillPalette();
    void putPiece(quint32 id, quint32 pieceType);
    void showPiece(QGraphicsPixmapItem *piece, const QString &path) const;
    void refreshPieceImages();
    void buildArrowTemplate();
    void addArrow(ArrowDirection onScreen);
    void blankSelectedPiece();
    void blankPiece(quint32 id);
    void removeSelectedArrow();
    QPixmap takePicture();
    Diagram diagram() const;
    QByteArray diagramSvg() const;
    void setUpBoardCommands();
    void showBoardMenu(const QPoint &globalPosition, std::optional<quint32> square);
    void setUpMarks(BoardGestures *gestures);
    void setUpDragging(BoardGestures *gestures);
    void liftPiece(quint32 from, const QPointF &at);
    void putBackLiftedPiece();
    void dropPiece(quint32 from, std::optional<quint32> to);
    void selectOnly(QGraphicsItem *item);
    QTransform sceneToPixels() const;
    QGraphicsRectItem *tileItem(quint32 square) const;
    void markSquare(quint32 square, MarkColour colour);
    void drawMark(int kind, quint32 from, quint32 to);
    void refreshMarks();
    void showMarkPreview(quint32 from, std::optional<quint32> to, Qt::KeyboardModifiers modifiers);
    void addMarkSquareMenu(QMenu *menu, std::optional<quint32> square);
    void addStyleMenu(QMenu *menu);
    void applyDiagramStyle();
    void colourSquares();
    void standUpright(QGraphicsItem *item) const;
    // The side the board is seen from, for the view, the pieces and labels, and the arrow keys.
    BoardOrientation orientation() const { return BoardOrientation(boardModel.bottom); }
    Chess::Position position() const;
    void setSideToMove(Side side);
    void positionEdited();
    void placeSideToMoveDisc();
    // Where text to show a diagram from came from, for what a message about it says.
    enum class TextSource { Clipboard, Drop };
    bool showText(const QString &text, TextSource source);
    void warnOfCutText(const QString &title, const QString &warning);
    // Where a picture to read a board from came from, for what a message about it says.
    enum class PictureSource { Clipboard, Drop, File };
    // Shows the board of the picture that `entry` names, counted from 1, or says why not. The
    // boards of a picture of several are listed as a file's games are; with `entry` 0 the user
    // chooses one from the game list.
    bool showPicture(const Vision::PictureReading &reading, PictureSource source,
                     const QString &fileName = QString(), int entry = 1);
    void listPicture(const Vision::PictureReading &reading, const QString &name);
    void warnOfNoBoard(const Vision::PictureReading &reading, PictureSource source,
                       const QString &fileName);
    void setUpDiagram(const Chess::Entry &entry);
    void setUpGameDrops(BoardGestures *gestures);
    void setUpStepping(BoardGestures *gestures);
    void showGameOf(const Chess::Entry &entry);
    void leaveGame();
    void stepTo(int ply);
    void showShownPosition();
    void placeLastMove(std::optional<Chess::Move> move);
    void redrawMarks();
    // The marks, with the arrow-key arrows as green arrows.
    Marks marksWithArrowKeyArrows() const;
    bool openList(const QString &fileName);
    bool takeList(std::unique_ptr<GameListModel> list,
                  const QList<Vision::BoardReading> &pictureBoards);
    bool showEntry(int row);
    QString entryTitle(int row) const;
    // The status bar's words for the game shown, with the file's game it is, if it is one.
    QString gameStatus() const;
    void stepThroughFile(int step);
    std::optional<QString> askForPgnFile(const QString &title, const QString &start);
    void savePgn(const QString &title, const QString &pgn);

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
    // What the board shows beyond its pieces: the position's fields, the marks, the side it is
    // seen from, whether it shows who moves, and a game shown a move at a time.
    Chess::BoardModel boardModel;
    // The side-to-move disc, on the scene only while the board shows who moves.
    QGraphicsEllipseItem *sideToMoveDisc = nullptr;
    // The arrow that follows a drag while it lasts.
    QGraphicsItem *markPreview = nullptr;
    // The piece a drag carries, and the square it was lifted from.
    LiftedPieceItem *liftedPiece = nullptr;
    quint32 liftedFrom = 0;
    // The commands beyond the form's: their actions, keys and states, and the board's menu.
    std::unique_ptr<BoardCommands> commands;
    // The file of games open, the collection, and the folder of both.
    std::unique_ptr<FileModel> files;
    // The pieces, board, coordinates and frame that the board and its diagrams are drawn with.
    DiagramStyle diagramStyle;
    // Where the last export went, and the width of the last PNG exported.
    QDir exportDir;
    std::optional<int> exportWidth; // none before the first PNG
};

#endif // MAINWINDOW_H
