#ifndef BOARDCONSTANTS_H
#define BOARDCONSTANTS_H

#include <QColor>
#include <QPen>
#include <QtGlobal>

// The board's geometry, colours, stacking and item marks, shared by everything that builds
// or reads board items.
namespace Board {

// Squares ("tiles") are TileSize scene units wide; column 0 is file a, row 0 is rank 8.
constexpr quint32 TileSize = 50;
constexpr quint32 Columns = 8;
constexpr quint32 Rows = 8;
constexpr quint32 TileCount = Columns * Rows;
constexpr qreal SceneSize = TileSize * Columns;

inline quint32 tileId(quint32 column, quint32 row) { return row * Columns + column; }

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

// A 46 by 46 piece image leaves this margin on every side of its square.
constexpr quint32 PieceMargin = 2;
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

} // namespace Board

#endif // BOARDCONSTANTS_H
