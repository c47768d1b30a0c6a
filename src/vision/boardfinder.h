// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISION_BOARDFINDER_H
#define VISION_BOARDFINDER_H

#include <QList>
#include <QRectF>

#include "vision/grayimage.h"

namespace Vision {

// Finds the chess boards in a picture: the squares of each, upright, as a rectangle in the
// picture's pixels, in reading order (by rows from the top, each from the left).
//
// A board's squares alternate light and dark, so every line between two files runs the board's
// whole height as one edge, and every line between two ranks its whole width. The finder looks
// for such edges, long and straight, in a pyramid of the picture halved again and again (a
// board is looked for where its squares are 9 to 24 pixels, and the smoothing of each level
// turns a book's hatching into grey); it pairs a group of upright edges of one height with a
// group of level edges of one width, about as long, where each group's lines fall where seven
// lines eight squares apart would, and then places the lines to a fraction of a pixel. When it
// finds no board, it looks again through longer breaks in the edges, as a book's sparse hatching
// makes them; and last, for boards whose edges run on at both ends into the text around them,
// where one way's lines and the edges that run all the way across them make a board, and for
// squares that alternate only away from their corners, as hatching that stops short of them
// leaves them.
// Eight by eight is all it takes: a tablecloth of more squares, or a crossword, is no board.
QList<QRectF> findBoards(const GrayImage &image);

} // namespace Vision

#endif // VISION_BOARDFINDER_H
