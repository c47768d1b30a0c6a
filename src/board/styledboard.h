// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef STYLEDBOARD_H
#define STYLEDBOARD_H

#include "board/diagramstyle.h"

class BoardOrientation;
class QGraphicsScene;

// A diagram style laid on a board's scene: the squares' colours and outlines, where the
// coordinate labels stand and which show, and the frame. The items stay those the board is built
// of: squares, labels and their order are kept, labels are only moved or hidden, and the frame is
// an item of a type of its own that takes no clicks.
//
// The default style leaves every item as the board's construction made it.
namespace StyledBoard {

// The z-value of labels inside the squares: over the squares' tints and marks, under the pieces.
constexpr qreal InsideLabelZValue = 0.75;
// How far a label inside a square stands from the square's edges, in units.
constexpr qreal InsideLabelInset = 2;
// The frame's width, and its gap from the squares, in units of a square's fifty.
constexpr qreal FrameWidth = 2;
constexpr qreal FrameGap = 1;

// Colours the squares, for a screen of `pixelsPerUnit`, on which a hatched square's lines are
// drawn.
void colourSquares(QGraphicsScene *scene, const DiagramStyle::BoardTheme &theme,
                   qreal pixelsPerUnit);
// Places and shows the labels, for the board seen from `orientation`.
void placeLabels(QGraphicsScene *scene, DiagramStyle::Coordinates coordinates,
                 const BoardOrientation &orientation);
// Adds, colours or takes away the frame.
void frame(QGraphicsScene *scene, bool framed, const DiagramStyle::BoardTheme &theme);

} // namespace StyledBoard

#endif // STYLEDBOARD_H
