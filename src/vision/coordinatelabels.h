// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISION_COORDINATELABELS_H
#define VISION_COORDINATELABELS_H

#include <QList>
#include <QRectF>

#include <optional>

#include "chess/squares.h"
#include "vision/grayimage.h"

namespace Vision {

// What a glyph printed where coordinates go may be: nothing of them (a piece's edge, a mark,
// noise, the page's text), a file's letter, or a rank's figure.
constexpr int LabelClassCount = 1 + 2 * 8;
constexpr int NoLabel = 0;
// The letter of the file `column` (0 for a), and the figure of the rank `rank` (0 for 1).
constexpr int fileLabel(int column) { return 1 + column; }
constexpr int rankLabel(int rank) { return 9 + rank; }

// The places where programs and books print coordinates: in a band outside an edge of the
// board, or in one corner of each square along an edge; eight places to each, one a square.
enum class LabelLine {
    FilesBelow,
    FilesAbove,
    RanksLeft,
    RanksRight,
    FilesBottomRight,
    FilesBottomLeft,
    FilesTopRight,
    FilesTopLeft,
    RanksLeftTop,
    RanksLeftBottom,
    RanksRightTop,
    RanksRightBottom,
};
constexpr int LabelLineCount = int(LabelLine::RanksRightBottom) + 1;

// A glyph found in one of the places: its place, counted along the line from the left for a
// row and from the top for a column; where it is in the picture; and the square its tile is cut
// from, for the classifier of coordinates, a little larger than the glyph and centred on it.
struct LabelGlyph
{
    LabelLine line;
    int index;
    QRectF where;
    QRectF cut;
};

namespace CoordinateLabels {

// Whether a line holds the files' letters, along a row, rather than the ranks' figures.
bool holdsFiles(LabelLine line);
// The label that the place shows when `bottom` is at the bottom of the board.
int labelAt(LabelLine line, int index, Chess::Side bottom);

// The glyphs found in the places around and along the board at `board` in the picture: in each,
// the largest mark that stands apart from its background and is the size of a coordinate.
QList<LabelGlyph> glyphsOf(const GrayImage &image, const QRectF &board);

// The side at the bottom as the board's coordinates say, when they say it clearly: several
// glyphs read as the labels of their places with one side at the bottom, and none as with the
// other. None when the picture shows no coordinates.
std::optional<Chess::Side> sideAtTheBottom(const GrayImage &image, const QRectF &board);

} // namespace CoordinateLabels

} // namespace Vision

#endif // VISION_COORDINATELABELS_H
