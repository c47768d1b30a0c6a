// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef BOARD_H
#define BOARD_H

#include <QColor>
#include <QPen>
#include <QtGlobal>

#include "chess/marks.h"
#include "chess/squares.h"

class QGraphicsPixmapItem;

// The chess core's words that the window speaks as they are.
using Chess::MarkColour;
using Chess::MarkColourCount;
using Chess::Marks;
using Chess::otherSide;
using Chess::Side;

// The board's vocabulary: geometry, colours, stacking and item marks, shared by everything that
// builds or reads board items, and the records the window keeps per square.
namespace Board {

// Column 0 is file a, row 0 is rank 8; a square's tile ID is 8 * row + column, so a8 is 0 and h1
// is 63: the core numbers its squares the same way.
constexpr quint32 Columns = Chess::Columns;
constexpr quint32 Rows = Chess::Rows;
constexpr quint32 TileCount = Chess::SquareCount;

constexpr quint32 tileId(quint32 column, quint32 row) { return row * Columns + column; }

// The one place where the window's tile IDs and the core's squares meet.
constexpr Chess::Square squareOf(quint32 tileId) { return Chess::Square(tileId); }
constexpr quint32 tileIdOf(Chess::Square square) { return square; }

// The program's own type of drag data: a palette entry's piece type, as decimal text, which the
// palette's drag carries and the board's gestures take.
constexpr const char *PieceMimeType = "application/x-morvanta-piece";

// Squares ("tiles") are TileSize scene units wide.
constexpr quint32 TileSize = 50;
constexpr qreal SceneSize = TileSize * Columns;

// Square colours: a8 (column 0, row 0) is light.
constexpr Qt::GlobalColor LightSquare = Qt::white;
constexpr Qt::GlobalColor DarkSquare = Qt::gray;
constexpr Qt::GlobalColor ArrowColour = Qt::green;

// Outlines of squares and arrows: solid black, one device pixel wide at any scale. Qt 6's
// default pen is one scene unit wide instead, which would grow with the view's scale and widen
// each item's shape by half a unit past its square.
inline QPen hairlinePen()
{
    QPen pen(Qt::SolidLine);
    pen.setWidth(0);
    return pen;
}

// The same lines in a file or a picture of the diagram: as wide, relative to a square, as the
// screen draws them at 100%, one unit of a square's fifty, so that they grow with the diagram
// and print.
constexpr qreal PrintedLineWidth = 1;
inline QPen printedPen(QPen pen)
{
    pen.setWidthF(PrintedLineWidth);
    pen.setCosmetic(false);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// A 46 by 46 piece image leaves this margin on every side of its square.
constexpr quint32 PieceMargin = 2;
constexpr quint32 PieceSize = TileSize - 2 * PieceMargin;
// Pieces stand above arrows; squares and arrows share the default z-value 0, and arrows,
// added later, are drawn above the squares.
constexpr qreal PieceZValue = 10;

// Item data keys. A square carries its tile ID, column and row; a piece carries the tile ID of
// its square; an arrow carries its direction code and its square's column and row.
enum DataKey : int {
    KeyTileId = 0,
    KeyDirection = 0,
    KeyColumn = 1,
    KeyRow = 2,
};

// Where the coordinate labels stand, relative to their row or column. The right-hand rank
// digits sit a little lower than the left-hand ones.
constexpr qreal LeftLabelX = -20;
constexpr qreal LeftLabelDy = 15;
constexpr qreal RightLabelX = SceneSize + 20;
constexpr qreal RightLabelDy = 20;
constexpr qreal FileLabelDx = 20;
constexpr qreal TopLabelY = -25;
constexpr qreal BottomLabelY = SceneSize + 20;

// The side-to-move disc: a disc in the view's margin, beyond a corner of the board, its
// middle this far out from both of the board's edges there. It stands clear of the squares and
// of the labels that the view shows.
constexpr qreal SideDiscDiameter = 14;
constexpr qreal SideDiscOffset = 12;
constexpr qreal SideDiscZValue = PieceZValue;
constexpr Qt::GlobalColor SideDiscOutline = Qt::black;

// Marks that diagram makers draw on the board: coloured squares and arrows between any two
// squares. They are items of types of their own, apart from the squares (3), arrows (5),
// pieces (7) and labels (8) that the selection tells apart. A coloured square lies over its
// square and under the pieces; an arrow mark over the pieces, translucent, so that a piece under
// it is still easily told.
constexpr int MarkSquareType = 65536 + 1; // QGraphicsItem::UserType + 1
constexpr int MarkArrowType = 65536 + 2;
constexpr qreal MarkSquareZValue = 0.5;
constexpr qreal MarkArrowZValue = 20;
constexpr int MarkSquareAlpha = 190; // of 255
constexpr int MarkArrowAlpha = 150;
// An arrow mark runs from the middle of its first square to this far short of the middle of the
// second, so that arrows into one square from different sides keep their heads apart.
constexpr qreal MarkArrowShaftWidth = 10;
constexpr qreal MarkArrowHeadWidth = 26;
constexpr qreal MarkArrowHeadLength = 20;
constexpr qreal MarkArrowShortOfMiddle = 8;

// The two squares of the move that led to a game's position, when Show Last Move is on: a tint
// over the squares and under the marks and pieces, of an item type of its own that takes no
// clicks. Brown, apart from the marks' four colours, and darker than both kinds of square, so
// that it shows on each in grey print too.
constexpr int LastMoveType = 65536 + 4;
constexpr qreal LastMoveZValue = 0.25;
constexpr QRgb LastMoveColour = qRgb(150, 90, 0);
constexpr int LastMoveAlpha = 115; // of 255

// A piece being dragged: drawn over everything on the board, under the pointer, an item of a type
// of its own that takes no clicks.
constexpr int LiftedPieceType = 65536 + 3;
constexpr qreal LiftedPieceZValue = 30;

// The frame round the board, when the diagram's style has one: an item of a type of its own that
// takes no clicks, beside the squares and under everything on them.
constexpr int FrameType = 65536 + 5;
constexpr qreal FrameZValue = 0;

} // namespace Board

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

// The direction that points the other way: half of the eight further round.
constexpr ArrowDirection opposite(ArrowDirection direction)
{
    return ArrowDirection((direction + ArrowDirectionCount / 2) % ArrowDirectionCount);
}

// The square an arrow in each direction points at, one step from its own, in columns and rows;
// indexed by ArrowDirection.
constexpr int ArrowColumnSteps[ArrowDirectionCount] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int ArrowRowSteps[ArrowDirectionCount] = {-1, -1, -1, 0, 1, 1, 1, 0};

namespace Board {
// The marks' colours, indexed by MarkColour. Each is told from the others by its lightness too,
// so that they stay apart when printed in grey, and from the bright green of the arrow-key arrows.
constexpr QRgb MarkColours[MarkColourCount] = {
    qRgb(40, 170, 40), // grey 105
    qRgb(190, 0, 0), // grey 65
    qRgb(255, 230, 20), // grey 205
    qRgb(0, 0, 120), // grey 18
};
} // namespace Board

// Which directions already carry an arrow on one square; indexed by ArrowDirection.
struct TileArrows
{
    bool present[ArrowDirectionCount] = {};
};

#endif // BOARD_H
