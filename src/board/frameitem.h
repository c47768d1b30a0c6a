// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef FRAMEITEM_H
#define FRAMEITEM_H

#include <QGraphicsPathItem>

#include "board/board.h"

// A frame round the whole board: a band a little off the squares' outer edges, filled. It is of
// an item type of its own, takes no clicks and cannot be selected.
class FrameItem : public QGraphicsPathItem
{
public:
    // Round a board `side` units wide, `gap` off its edges and `width` wide.
    FrameItem(qreal side, qreal gap, qreal width);

    int type() const override { return Board::FrameType; }
};

#endif // FRAMEITEM_H
